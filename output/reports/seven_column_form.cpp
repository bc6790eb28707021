/*
 * Builds the page layout of a seven-column estimate report: a portrait page whose header repeats a
 * row of column numbers, an approval band, the table headings, an estimate group with a totals
 * footer, a section group with a section-total footer, and a line band of seven cells. The
 * column-number rows and the line band all take their vertical rules from kDividers, which is what
 * keeps the headings, numbers and cells in the same columns. Values are supplied as lambdas. Those
 * that capture `v` by reference need the ReportValues to outlive the returned layout.
 */
#include "output/reports/seven_column_form.h"

#include "data/thread_data.h"
#include "platform/core/image_loader.h"

#include <QDir>

namespace estimate_report {

namespace {

using namespace ui::report;

// The x positions of the six rules between the seven columns. They are shared by both
// column-number rows and by the line band.
const std::vector<int> kDividers = {479, 1323, 4354, 5427, 6073, 6646};
// kRight is 52 + 7813 = 7865. It is the table's right edge, where the last column, the heading
// rules and the footer totals end.
constexpr int kRowX = 52, kRowWidth = 7813, kRight = kRowX + kRowWidth;

// Reads any field type that has value() as a Decimal, through the generic parameter.
Decimal dec(const auto& field) { return field.value(); }

Controls headings()
{
    // the two prices: a cell each, a rule splitting its heading from its "Всего"
    Controls c = leadingHeadings(kRowX, kRight);
    // The vertical rule at 6646 divides column 6 from column 7 over the full heading height.
    c.push_back(verticalRule(6646, kHeadingsTop, kHeadingsBottom - kHeadingsTop));
    // The horizontal rule runs from column 6's left edge to the table's edge, 7865 - 6073 = 1792
    // wide.
    c.push_back(rule(6073, kHeadingsSplit, kRight - 6073));
    // The upper cells end at kHeadingsSplit, above the rule; the two "Всего" cells end at
    // kHeadingsBottom, below it.
    const HeadingCell cells[] = {
        // the narrowest column: one line there is clear of its rules only in a smaller type
        {6073, 6646, 730, kHeadingsSplit, "Стоим. ед.", font(7)},
        {6646, kRight, 720, kHeadingsSplit, "Общая стоим."},
        {6073, 6646, 920, kHeadingsBottom, "Всего"},
        {6646, kRight, 920, kHeadingsBottom, "Всего"},
    };
    for (const HeadingCell& cell : cells) c.push_back(heading(cell));
    return c;
}

}  // namespace

// The logo is read from logo.bmp in the working directory as it stands when the lambda runs, not
// when the control is made.
Control logo(int x, int y, int width, int height)
{
    return image(x, y, width, height, [] { return loadImage(QDir::current().filePath(QStringLiteral("logo.bmp"))); });
}

ReportLayout sevenColumnLayout(const ReportValues& v, const SevenColumnForm& form)
{
    ReportLayout l;
    l.orientation = QPageLayout::Portrait;
    l.lineArea = QRect(188, 563, 7958, 10490);
    // The page header band holds only the column-number row, at the band's top, so each page
    // starts with the column numbers.
    l.pageHeader = FixedBand{167, 375, 7896, Band{198, columnNumberRow(kRowX, 0, kRowWidth, 186, kDividers), {}}};
    l.pageFooter = pageFooter(177, 11094, 8000, 7031, 52);

    // Two approval blocks, left and right, in one band 750 high.
    Band approvalHeader{750, {}, {}};
    append(approvalHeader, approval(QStringLiteral("С О Г Л А С О В А Н О"), 729, 52, 594, 448, 552, 521));
    append(approvalHeader, approval(QStringLiteral("У Т В Е Р Ж Д А Ю"), 5219, 10, 4948, 448, 4917, 510));

    Controls columns = headings();
    // The numbered row goes at y 1063, under the heading cells.
    append(columns, columnNumberRow(kRowX, 1063, kRowWidth, 186, kDividers));

    // the sum of the line totals, in column 7
    const auto totalSum = [&] {
        // Each call builds a new control, so the estimate footer and the section footer each get
        // their own. Both read v.amounts.total and place it between 6646 and kRight.
        return inColumn(sum(form.totalSumX, 52, QStringLiteral("n-15.2"), [&v] { return v.amounts.total; }), 6646, kRight);
    };
    // the footers' rules span the table, as its frame does
    Band footer{form.footerHeight,
                {rule(kRowX, 0, kRowWidth), label(177, 31, QStringLiteral("ИТОГО ПО РАЗДЕЛАМ:"), font(9, true)),
                 totalSum()},
                {}};
    append(footer, form.footerNotes);
    // The section footer shows the section's number from the current GRO() record, beside the same
    // total control.
    Band sectionFooter{240,
                       {rule(kRowX, 0, kRowWidth), label(208, 10, QStringLiteral("Итого по разделу №")),
                        field(form.sectionNumberX, form.sectionNumberY, QStringLiteral("n_3"),
                              [] { return Decimal(int(GRO().NUMINSMETA)); }),
                        totalSum()},
                       font(0, true)};

    l.groups = {estimateGroup({approvalHeader, Band{kHeadingsTop, form.title, {}}, headingsBand(columns, form.titleHeight)},
                              footer),
                sectionGroup(sectionHeader(form.sectionNamePicture, form.sectionNameWidth), sectionFooter)};
    // Each cell is x, a numeric getter, a picture, a text getter and a width. The numeric cells
    // run to the next divider or to kRight, for example 479 - 83 = 396 for the counter. The text
    // cells have fixed widths.
    l.line = lineBand(kRowX, kDividers, {
        {83, [&v] { return Decimal(v.lineCounter); }, "n_6", {}, 479 - 83},
        {479, {}, nullptr, [] { return NSB().NRAS.toQString(); }, 760},
        {1271, {}, nullptr, [] { return NSB().NAME.toQString(); }, 3031},
        {4479, {}, nullptr, [] { return NSB().EDIZM.toQString(); }, 885},
        {5396, [&v] { return v.quantity; }, "n-10.2", {}, 6073 - 5396},
        {6042, [] { return dec(NSB().CENA_OB); }, "n9.2", {}, 6646 - 6042},
        {form.totalX, [&v] { return v.amounts.total; }, "n-10.2", {}, kRight - form.totalX},
    });
    return l;
}

}  // namespace estimate_report
