/*
 * Builds the landscape layout of the 11-column estimate form: the column headings, a numbered
 * column row that the page header repeats, the line band, the section and estimate footers with
 * the four amount sums, and the page footer. The form passes in its own title, notes, unit and
 * quantity positions and section-name picture. The line band takes quantities and amounts from
 * `v`, which the run fills for each line, and takes unit prices straight from the current NSB
 * record. Every closure captures `v` by reference, so `v` must outlive the layout.
 */
#include "output/reports/eleven_column_form.h"

#include "data/thread_data.h"

#include <iterator>

namespace estimate_report {

namespace {

using namespace ui::report;

// The x of each vertical rule of the table: 12 dividers give the 13 numbered columns from kRowX to
// kRight (42 + 10708 = 10750).
const std::vector<int> kDividers = {479, 1323, 4354, 5427, 6073, 6646, 7177, 7792, 8427, 8979, 9625, 10208};
constexpr int kRowX = 42, kRowWidth = 10708, kRight = kRowX + kRowWidth;

Decimal dec(const auto& field) { return field.value(); }

// The four amounts summed per section and for the whole form.
Controls amountSums(const ReportValues& v, int totalX, int y)
{
    // inColumn ends each sum inside the same column as the line amounts it totals, so the figures
    // line up. The caller passes y, which is 21 in the section footer and 31 in the estimate
    // footer.
    return {inColumn(sum(totalX, y, QStringLiteral("n-15.2"), [&v] { return v.amounts.total; }), 8427, 8979),
            inColumn(sum(8979, y, QStringLiteral("n-15.2"), [&v] { return v.amounts.wages; }), 8979, 9625),
            inColumn(sum(9615, y, QStringLiteral("n-15.2"), [&v] { return v.amounts.machines; }), 9625, 10208),
            inColumn(sum(10302, y, QStringLiteral("n-14.2"), [&v] { return v.amounts.machinistWages; }), 10208, kRight)};
}

Controls headings()
{
    // the unit price and the line total: four columns each under a heading of its own
    Controls c = leadingHeadings(kRowX, kRight);
    c.push_back(verticalRule(8427, kHeadingsTop, kHeadingsBottom - kHeadingsTop));
    c.push_back(rule(6073, kHeadingsSplit, kRight - 6073));
    c.push_back(heading({6073, 8427, 720, kHeadingsSplit, "Стоимость единицы, руб"}));
    c.push_back(heading({8427, kRight, 720, kHeadingsSplit, "Общая стоим., руб"}));
    for (int x : {6646, 7177, 7792, 8979, 9625, 10208})
        c.push_back(verticalRule(x, kHeadingsSplit, kHeadingsBottom - kHeadingsSplit));
    // Nine edges make eight cells, which take the four parts in turn through i % 4: Всего, З/Пл.,
    // Э/маш., З/П маш. under the unit price, and the same four under the line total.
    const int edges[] = {6073, 6646, 7177, 7792, 8427, 8979, 9625, 10208, kRight};
    const char* const parts[] = {"Всего", "З/Пл.", "Э/маш.", "З/П маш."};
    for (std::size_t i = 0; i + 1 < std::size(edges); ++i)
        c.push_back(heading({edges[i], edges[i + 1], 920, kHeadingsBottom, parts[i % 4]}));
    return c;
}

}  // namespace

ReportLayout elevenColumnLayout(const ReportValues& v, const ElevenColumnForm& form)
{
    ReportLayout l;
    l.orientation = QPageLayout::Landscape;
    l.lineArea = QRect(198, 563, 11000, 6938);
    // The page header repeats the column number row at y 10 instead of the 1063 it has under the
    // headings.
    l.pageHeader = FixedBand{198, 375, 11000, Band{198, columnNumberRow(kRowX, 10, kRowWidth, 167, kDividers), {}}};
    l.pageFooter = pageFooter(167, 7510, 11000, 10198, 31);

    Controls columns = headings();
    append(columns, columnNumberRow(kRowX, 1063, kRowWidth, 167, kDividers));

    // the footers' rules span the table, as its frame does
    Band footer{form.footerHeight,
                {rule(kRowX, 0, kRowWidth), label(177, 31, QStringLiteral("ИТОГО ПО РАЗДЕЛАМ:"), font(9, true))},
                {}};
    append(footer, amountSums(v, form.totalSumX, 31));
    append(footer, form.footerNotes);

    // The section number reads NUMINSMETA from GRO(), as sectionHeader does.
    Band sectionFooter{240,
                       {rule(kRowX, 0, kRowWidth), label(208, 21, QStringLiteral("Итого по разделу №")),
                        field(1448, 21, QStringLiteral("n_3"), [] { return Decimal(int(GRO().NUMINSMETA)); })},
                       font(0, true)};
    append(sectionFooter, amountSums(v, form.totalSumX, 21));

    l.groups = {estimateGroup({Band{kHeadingsTop, form.title, {}}, headingsBand(columns, 1250)}, footer),
                sectionGroup(sectionHeader(form.sectionNamePicture, form.sectionNameWidth), sectionFooter)};
    // Each number column's width runs to the next divider, for example the quantity column to 6073
    // and the total to 8979. lineBand uses that right end to find the column and place the figure
    // inside it.
    l.line = lineBand(kRowX, kDividers, {
        {83, [&v] { return Decimal(v.lineCounter); }, "n_6", {}, 479 - 83},
        {479, {}, nullptr, [] { return NSB().NRAS.toQString(); }, 760},
        {1271, {}, nullptr, [] { return NSB().NAME.toQString(); }, 3031},
        {form.unitX, {}, nullptr, [] { return NSB().EDIZM.toQString(); }, form.unitWidth},
        {form.quantityX, [&v] { return v.quantity; }, "n-10.2", {}, 6073 - form.quantityX},
        {5969, [] { return dec(NSB().CENA_OB); }, "n9.2", {}, 6646 - 5969},
        {6563, [] { return dec(NSB().CENA_TZ); }, "n9.2", {}, 7177 - 6563},
        {7156, [] { return dec(NSB().EKSPLM); }, "n9.2", {}, 7792 - 7156},
        {7750, [] { return dec(NSB().ZARPLM); }, "n9.2", {}, 8427 - 7750},
        {8344, [&v] { return v.amounts.total; }, "n-10.2", {}, 8979 - 8344},
        {8979, [&v] { return v.amounts.wages; }, "n-10.2", {}, 9625 - 8979},
        {9615, [&v] { return v.amounts.machines; }, "n-10.2", {}, 10208 - 9615},
        {10302, [&v] { return v.amounts.machinistWages; }, "n-10.2", {}, kRight - 10302},
    });
    return l;
}

}  // namespace estimate_report
