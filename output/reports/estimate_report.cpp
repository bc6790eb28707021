/*
 * Runs a printed estimate form and holds the layout pieces the forms share. runForm sets the
 * thread's procedure name, opens WrksInSmt with its related files, and hands FormRun's open and
 * step to runProcess. open computes the totals chain into the report values first. Each step reads
 * one line, sets its quantity and amounts, and prints it. finish closes the engine and yields the
 * pages for preview. The remaining functions build controls, bands and groups in report units,
 * keeping texts clear of the table's rules.
 */
#include "output/reports/estimate_report.h"

#include "data/globals.h"
#include "data/thread_data.h"
#include "output/reports/estimate_lines.h"
#include "platform/ui/report/measurer.h"
#include "platform/ui/report/report_engine.h"
#include "platform/ui/report/report_process.h"

#include <algorithm>

namespace estimate_report {

using namespace ui::report;

namespace {

// How far a text of the table stands at least from a rule beside it.
constexpr int kClearOfRules = 30;

}  // namespace

// Members are built in declaration order, and the engine is constructed from layout and measurer,
// so those two must stay declared above it.
struct FormRun::Parts {
    Parts(const FormSpec& form, const ReportValues& values, std::int32_t estimate)
        : layout(form.layout(values)), engine(layout, measurer), lines(estimate)
    {
    }
    ReportLayout layout;
    FontMeasurer measurer;
    ReportEngine engine;
    EstimateLines lines;
};

FormRun::FormRun(const FormSpec& form, std::int32_t estimate)
    : estimate_(estimate), mode_(form.mode), parts_(std::make_unique<Parts>(form, values_, estimate))
{
    lastSection_ = parts_->lines.lastSection();
}

FormRun::~FormRun() = default;

bool FormRun::open() { return CalcSmetaTotals(mode_, estimate_, values_.totals); }

Step FormRun::step()
{
    if (!parts_->lines.next()) return parts_->lines.failed() ? Step::Failed : Step::Done;
    // every line read is counted, so a line without act keeps its number free
    ++values_.lineCounter;
    const WrksInSmtRecord& line = NSB();
    if (mode_ == TotalsMode::Act) {
        // In act mode a line whose act quantity is zero is not printed; More still lets the
        // process read the next line.
        if (line.ONAKT.value().isZero()) return Step::More;
        values_.quantity = line.ONAKT.value();
        values_.amounts = actAmounts(line);
    } else {
        values_.quantity = line.CHELCH.value();
        values_.amounts = storedAmounts(line);
    }
    // values_ is set before printLine so that the line band's closures read this line's figures.
    parts_->engine.printLine();
    return Step::More;
}

const PageModel& FormRun::finish()
{
    parts_->engine.finish();
    return parts_->engine.pages();
}

void runForm(const FormSpec& form)
{
    // set-up: the name to the error reporter, the request taken
    ThreadState& thread = ThreadState::current();
    const QString previousName = thread.procedureName;
    thread.procedureName = form.procedureName;
    // Both are cleared before the run; the response becomes 1 or 2 only after the process ends.
    ProcRequest() = 0;
    ProcResponse() = 0;
    Relate(FileId::WrksInSmt).Open();

    FormRun run(form, NumSmeta);
    ProcessOptions options;
    options.procedureName = form.procedureName;
    options.progressText = form.progressText;
    // Progress goes by the current line's section number against keyHigh, the estimate's highest
    // section.
    options.keyValue = [] { return double(NSB().GRINSMETA); };  // the section of the line taken
    options.keyHigh = run.lastSection();
    // the report opens with the totals, so every band printed afterwards sees them finished
    const ProcessResult result = runProcess(options, [&run] { return run.open(); }, [&run] { return run.step(); });
    // Pages are finished and shown only on completion, and an empty page model opens no preview.
    if (result == ProcessResult::Completed) {
        const PageModel& pages = run.finish();
        if (!pages.pages.empty()) showPreview(pages, form.preview);
    }
    ProcResponse() = result == ProcessResult::Completed ? 1 : 2;

    // tear-down
    Relate(FileId::WrksInSmt).Close();
    thread.procedureName = previousName;
}

void append(Controls& to, const Controls& controls) { to.insert(to.end(), controls.begin(), controls.end()); }

Controls columnNumberRow(int x, int y, int width, int height, const std::vector<int>& dividers)
{
    // edges wraps the dividers with x and x + width, so n dividers give n + 1 cells labelled 1 to
    // n + 1; twelve dividers give 1 to 13.
    Controls out{box(x, y, width, height, dividers)};
    std::vector<int> edges{x};
    edges.insert(edges.end(), dividers.begin(), dividers.end());
    edges.push_back(x + width);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        Control number = label(edges[i], y + 20, QString::number(i + 1));
        number.width = edges[i + 1] - edges[i];
        number.align = Align::Center;
        out.push_back(number);
    }
    return out;
}

Control heading(const HeadingCell& cell)
{
    const QString s = QString::fromUtf8(cell.text);
    // The text is inset by kClearOfRules on both sides: a cell from 479 to 1323 gives x 509 and
    // width 784.
    Control c = text(cell.left + kClearOfRules, cell.y, cell.right - cell.left - 2 * kClearOfRules, [s] { return s; },
                     cell.font);
    // a wrapped heading has the cell's room below it: it pushes nothing down
    c.height = cell.bottom - cell.y;
    c.align = Align::Center;
    return c;
}

Controls leadingHeadings(int left, int right)
{
    Controls c{rule(left, kHeadingsTop, right - left)};
    for (int x : {left, 479, 1323, 4354, 5427, 6073, right})
        c.push_back(verticalRule(x, kHeadingsTop, kHeadingsBottom - kHeadingsTop));
    const HeadingCell cells[] = {
        {left, 479, 740, kHeadingsBottom, "№ п.п."},
        {479, 1323, 740, kHeadingsBottom, "Шифр ед. Расц."},
        {1323, 4354, 800, kHeadingsBottom, "Наименование работы"},
        {4354, 5427, 740, kHeadingsBottom, "Ед. Измерения"},
        {5427, 6073, 800, kHeadingsBottom, "Кол-во"},
    };
    for (const HeadingCell& cell : cells) c.push_back(heading(cell));
    return c;
}

Band sectionHeader(const QString& namePicture, int nameWidth)
{
    Control name = field(1104, 21, namePicture, [] { return GRO().NAME.toQString(); }, font(9, true));
    name.width = nameWidth;
    return Band{188,
                {label(198, 21, QStringLiteral("Раздел №")),
                 field(802, 21, QStringLiteral("n_3"), [] { return Decimal(int(GRO().NUMINSMETA)); }), name},
                {}};
}

FixedBand pageFooter(int x, int y, int width, int numberX, int numberY)
{
    return FixedBand{x, y, width,
                     Band{219,
                          {pageNumber(numberX, numberY, QStringLiteral("pСтр <<<#p")),
                           label(0, 170, QStringLiteral("Отпечатано программой «Толвекс Смета»"), font(3))},
                          {}}};
}

Controls approval(const QString& title, int titleX, int titleY, int lineX, int lineY, int dateX, int dateY)
{
    // the day and the month are written in by hand
    const QString dateLine = QStringLiteral("\"____\"") + QString(23, u'_');
    return {label(titleX, titleY, title, font(10, true)), rule(lineX, lineY, 1781), label(dateX, dateY, dateLine)};
}

Band headingsBand(Controls headings, int height)
{
    // Moving every control up by kHeadingsTop makes the band begin where the headings begin, and a
    // height of height minus 698 keeps the same bottom.
    for (Control& c : headings) c.y -= kHeadingsTop;
    return Band{height - kHeadingsTop, std::move(headings), {}};
}

Controls stacked(Controls texts, int below)
{
    constexpr int kGapAboveHeadings = 31;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Texts at y 100 and 300 with below 698 get heights 200 and 367 (698 - 31 - 300).
        if (texts[i].height > 0) continue;
        const int next = i + 1 < texts.size() ? texts[i + 1].y : below - kGapAboveHeadings;
        texts[i].height = next - texts[i].y;
    }
    return texts;
}

Control inColumn(Control number, int columnLeft, int columnRight)
{
    constexpr int kInsetFromRightRule = 42;
    // Column 8427 to 8979 with x 8344 gives x 8457 (8427 + 30) and width 480 (8979 - 42 - 8457).
    number.x = std::max(number.x, columnLeft + kClearOfRules);
    number.width = columnRight - kInsetFromRightRule - number.x;
    return number;
}

Band lineBand(int left, const std::vector<int>& dividers, const std::vector<LineColumn>& columns)
{
    Band band{188, {}, {}};
    for (const LineColumn& c : columns) {
        if (!c.number) {
            band.controls.push_back(text(c.x, 0, c.width, c.text));
            continue;
        }
        const int right = c.x + c.width;
        int columnLeft = left;
        // The column's left edge is the last divider left of its right end, or `left` when there
        // is none; for the quantity column ending at 6073 it is 5427.
        for (const int d : dividers)
            if (d < right) columnLeft = std::max(columnLeft, d);
        band.controls.push_back(inColumn(field(c.x, 0, QString::fromLatin1(c.picture), c.number), columnLeft, right));
    }
    return band;
}

Group estimateGroup(std::vector<Band> headers, Band footer)
{
    return Group{[] { return std::int64_t(NSB().CODER); }, std::move(headers), {std::move(footer)}};
}

Group sectionGroup(Band header, Band footer)
{
    return Group{[] { return std::int64_t(NSB().GRINSMETA); }, {std::move(header)}, {std::move(footer)}};
}

}  // namespace estimate_report
