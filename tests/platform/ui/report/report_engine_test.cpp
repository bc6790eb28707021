/*
 * Drives ReportEngine over a fixed ReportLayout, feeding one Record per printLine and then finish
 * and takePages, and checks what lands on each page. The fixture's layout has a page header at 500
 * and a footer at 2100, a line area from 1000 to 2000, two nested groups (estimate, then section)
 * with headers and summing footers, and a line band. FixedCellMeasurer gives every character the
 * same cell. The ReportEngineFonts tests measure with real fonts and read the pages back from a
 * PDF and a painted image. The TextWrap test checks wrapText on its own.
 */
#include "platform/ui/report/report_engine.h"
#include "platform/ui/report/report_painter.h"
#include "platform/ui/report/text_wrap.h"
#include "tests/support/fixed_cell_measurer.h"
#include "tests/support/report_pages.h"
#include "tests/support/temp_workdir.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ui::report;

// At 8 points a cell is 80 wide and a line 160 high.
struct Record {
    // Each control's lambda reads these fields from current, so run must set current before each
    // printLine.
    int estimate, section;
    const char* amount;
    // The default name is printed on every line; texts() filters it out to keep the expectations
    // short.
    QString name = QStringLiteral("работа");
};

class ReportEngineTest : public ::testing::Test {
protected:
    ReportEngineTest()
    {
        // The lines may use y from 1000 to 2000; the header sits at 500 and the footer at 2100,
        // outside that area.
        layout.lineArea = QRect(100, 1000, 4000, 1000);
        layout.pageHeader = FixedBand{100, 500, 4000, Band{200, {label(0, 0, QStringLiteral("HDR"))}, {}}};
        // This picture prints as "Стр    1", "Стр    2" and so on, as the expectations show.
        layout.pageFooter = FixedBand{100, 2100, 4000, Band{200, {pageNumber(0, 0, QStringLiteral("pСтр <<<#p"))}, {}}};
        // The amount is parsed afresh from the current record at each call; the dereference relies
        // on every test giving a parsable amount.
        const auto amount = [this] { return *Decimal::parse(current.amount); };
        const auto section = [this] { return Decimal(current.section); };
        // A group breaks when its key value changes between two printed lines.
        Group estimate;
        estimate.key = [this] { return current.estimate; };
        estimate.headers = {Band{200, {label(0, 0, QStringLiteral("EST"))}, {}}};
        estimate.footers = {Band{200, {label(0, 0, QStringLiteral("E")), sum(1000, 0, QStringLiteral("n9.2"), amount)}, {}}};
        Group sections;
        sections.key = [this] { return current.section; };
        sections.headers = {Band{200, {label(0, 0, QStringLiteral("S")), field(200, 0, QStringLiteral("n_3"), section)}, {}}};
        sections.footers = {Band{200,
                                 {label(0, 0, QStringLiteral("F")), field(200, 0, QStringLiteral("n_3"), section),
                                  sum(1000, 0, QStringLiteral("n9.2"), amount)},
                                 {}}};
        // The estimate group comes first, so it encloses the section group, whose footer prints
        // first at a break.
        layout.groups = {estimate, sections};
        layout.line = Band{200,
                           {field(1000, 0, QStringLiteral("n9.2"), amount), text(2000, 0, 800, [this] { return current.name; })},
                           {}};
    }

    PageModel run(const std::vector<Record>& records)
    {
        ReportEngine engine(layout, measurer);
        for (const Record& r : records) {
            current = r;
            engine.printLine();
        }
        // finish closes the open groups, printing their footers, before the pages are taken.
        engine.finish();
        return engine.takePages();
    }

    static QStringList texts(const Page& page)
    {
        QStringList out;
        for (const Item& i : page.items)
            if (i.kind == Item::Text && page.text(i).trimmed() != QStringLiteral("работа")) out << page.text(i).trimmed();
        return out;
    }
    static const Item* find(const Page& page, const QString& text)
    {
        for (const Item& i : page.items)
            if (i.kind == Item::Text && page.text(i).trimmed() == text) return &i;
        return nullptr;
    }

    ReportLayout layout;
    test::FixedCellMeasurer measurer;
    Record current{};
};

TEST_F(ReportEngineTest, GroupsBreakFromTheInnermostOutWithTheFinishedGroupsValuesAndSumsRestart)
{
    // With 2000 of height everything fits on one page.
    layout.lineArea.setHeight(2000);
    // the driver prints no line of section 2: it opens nothing
    const PageModel m = run({{1, 1, "10"}, {1, 1, "20"}, {1, 3, "5"}});
    ASSERT_EQ(m.pages.size(), 1u);
    EXPECT_EQ(texts(m.pages[0]), (QStringList{"HDR", "EST", "S", "1", "10.00", "20.00", "F", "1", "30.00", "S", "3",
                                              "5.00", "F", "3", "5.00", "E", "35.00", "Стр    1"}));
}

TEST_F(ReportEngineTest, NothingPrintedGivesNoPage)
{
    EXPECT_TRUE(run({}).pages.empty());
}

TEST_F(ReportEngineTest, StackedGrowingTextsPushByTheirSummedGrowthSideBySideTextsDoNot)
{
    // 10 characters a line: "a" grows by 2 lines, "b" under it by 1, "s" beside them by 1
    const auto words = [](const char* s) { return [s] { return QString::fromUtf8(s); }; };
    // At 10 characters a line, "a" wraps to 3 lines, growing by 320; "b" wraps to 2, growing by
    // 160. "b" is moved down by a's 320 to 1880, and "under both" by 480 to 2200. In the other
    // column, "under s" is moved only by s's 160, to 1720. "apart" is under no growing text and
    // stays at 1720.
    layout.line = Band{480,
                       {text(0, 0, 800, words("a1 a1 a1 a2 a2 a2 a3")), text(0, 160, 800, words("b1 b1 b1 b2")),
                        label(0, 320, QStringLiteral("under both")), text(1000, 0, 800, words("s1 s1 s1 s2")),
                        label(1000, 160, QStringLiteral("under s")), label(2000, 320, QStringLiteral("apart"))},
                       {}};
    layout.lineArea.setHeight(2000);
    // Only one record is printed here: the expectations are about where the texts of this one band
    // are placed.
    const PageModel m = run({{1, 1, "1"}});
    // the line band starts after the estimate and section headers at 1000 + 200 + 200
    EXPECT_EQ(dump(m.pages[0]).split(u'\n').mid(4, 10).join(u'\n').toStdString(),
              std::string("T 100 1400 800 160 |a1 a1 a1|\n"
                          "T 100 1560 800 160 |a2 a2 a2|\n"
                          "T 100 1720 800 160 |a3|\n"
                          "T 100 1880 800 160 |b1 b1 b1|\n"
                          "T 100 2040 800 160 |b2|\n"
                          "T 100 2200 800 160 |under both|\n"
                          "T 1100 1400 800 160 |s1 s1 s1|\n"
                          "T 1100 1560 800 160 |s2|\n"
                          "T 1100 1720 560 160 |under s|\n"
                          "T 2100 1720 400 160 |apart|"));
    // the band ends at its declared 480 moved by the 480 its texts grew: the footer follows
    EXPECT_EQ(find(m.pages[0], QStringLiteral("F"))->rect().y(), 1400 + 960);
}

// Page 2 repeats the page header but not the group headers. Its lines start at the top of the
// area, and the sums cover all five amounts: 15.
TEST_F(ReportEngineTest, ABandThatDoesNotFitGoesToTheNextPageWithItsHeaderAndNumber)
{
    // 1000 high: two headers and three lines (1000), the fourth line goes over
    const PageModel m = run({{1, 1, "1"}, {1, 1, "2"}, {1, 1, "3"}, {1, 1, "4"}, {1, 1, "5"}});
    ASSERT_EQ(m.pages.size(), 2u);
    EXPECT_EQ(texts(m.pages[0]), (QStringList{"HDR", "EST", "S", "1", "1.00", "2.00", "3.00", "Стр    1"}));
    EXPECT_EQ(texts(m.pages[1]), (QStringList{"HDR", "4.00", "5.00", "F", "1", "15.00", "E", "15.00", "Стр    2"}));
    EXPECT_EQ(find(m.pages[1], QStringLiteral("4.00"))->rect().y(), 1000);
    EXPECT_EQ(find(m.pages[1], QStringLiteral("Стр    2"))->rect().y(), 2100);
}

// The texts of the pages that start with `prefix`, page by page.
static std::vector<QStringList> linesOf(const PageModel& m, const QString& prefix)
{
    std::vector<QStringList> out;
    for (const Page& p : m.pages) {
        out.emplace_back();
        for (const Item& i : p.items)
            if (i.kind == Item::Text && p.text(i).startsWith(prefix)) out.back() << p.text(i);
    }
    return out;
}

TEST_F(ReportEngineTest, ABandTallerThanTheAreaGoesOnOverThePagesCutBetweenLines)
{
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QStringLiteral("line%1").arg(i);
    const QString tall = lines.join(QStringLiteral("\r\n"));
    // The tall name is 12 lines of 160, which is 1920 in all, taller than the 1000 area.
    const PageModel m = run({{1, 1, "1"}, {1, 1, "2", tall}, {1, 1, "3"}});
    ASSERT_EQ(m.pages.size(), 4u);
    // page 1 has no room left for it; on page 2 it is cut below the last whole line
    EXPECT_EQ(linesOf(m, QStringLiteral("line")),
              (std::vector<QStringList>{{}, {"line0", "line1", "line2", "line3", "line4", "line5"},
                                        {"line6", "line7", "line8", "line9", "line10", "line11"}, {}}));
    for (const Page& p : m.pages)
        for (const Item& i : p.items)
            if (i.rect().y() >= 1000 && i.rect().y() < 2100) {
                // No item in the line area may reach below its bottom at 2000.
                EXPECT_LE(i.rect().y() + i.rect().height(), 2000) << p.text(i).toStdString();
            }
    EXPECT_EQ(find(m.pages[1], QStringLiteral("2.00"))->rect().y(), 1000);
    EXPECT_EQ(find(m.pages[2], QStringLiteral("line6"))->rect().y(), 1000);
    EXPECT_EQ(find(m.pages[2], QStringLiteral("HDR"))->rect().y(), 500);
    EXPECT_EQ(find(m.pages[2], QStringLiteral("Стр    3"))->rect().y(), 2100);
    EXPECT_EQ(find(m.pages[3], QStringLiteral("3.00"))->rect().y(), 1000);
}

TEST_F(ReportEngineTest, AFooterMemoNearThePageBottomGoesOnOnTheNextPageWithEveryLineOnce)
{
    QStringList expected;
    for (int i = 1; i <= 12; ++i) expected << QStringLiteral("memo%1").arg(i);
    const QString memo = expected.join(QStringLiteral("\r\n"));
    // The area now ends at 2500, and the page footer moves to 2600 to stay below it.
    layout.lineArea.setHeight(1500);
    layout.pageFooter->y = 2600;
    // A memo and a signature are added to the estimate footer. The signature sits 200 below the
    // memo's top, which leaves a 40 gap under the memo's first 160-high line.
    layout.groups[0].footers[0].controls.push_back(text(0, 160, 3000, [memo] { return memo; }));
    layout.groups[0].footers[0].controls.push_back(label(0, 360, QStringLiteral("SIGN")));
    const PageModel m = run({{1, 1, "1"}, {1, 1, "2"}, {1, 1, "3"}, {1, 1, "4"}});
    ASSERT_EQ(m.pages.size(), 3u);
    QStringList all;
    for (const QStringList& page : linesOf(m, QStringLiteral("memo"))) all += page;
    EXPECT_EQ(all, expected);
    // the footer did not fit under the lines: it starts the next page, and its signature
    // follows the memo's last line
    EXPECT_EQ(find(m.pages[1], QStringLiteral("E"))->rect().y(), 1000);
    const Item* sign = find(m.pages[2], QStringLiteral("SIGN"));
    ASSERT_NE(sign, nullptr);
    // When the memo grows, the 40 gap is kept after its last line.
    EXPECT_EQ(sign->rect().y(), find(m.pages[2], QStringLiteral("memo12"))->rect().y() + 160 + 40);
    EXPECT_NE(find(m.pages[2], QStringLiteral("Стр    3")), nullptr);
}

TEST_F(ReportEngineTest, AControlWithoutWidthIsAsWideAsItsPictureAndNumbersAlignRight)
{
    // The amount needs more digits than the n9.2 picture holds.
    const PageModel m = run({{1, 1, "12345678901.5"}});
    const Item* amount = find(m.pages[0], QStringLiteral("12,345,678,901.50"));
    ASSERT_NE(amount, nullptr);  // wider than its picture: every digit shown
    // With no width given, the control is as wide as its picture, 9 cells of 80, placed at 100 +
    // 1000 and aligned right.
    EXPECT_EQ(amount->rect().x(), 1100);
    EXPECT_EQ(amount->rect().width(), 9 * 80);
    EXPECT_EQ(amount->alignment(), Qt::AlignRight);
}

TEST_F(ReportEngineTest, APictureIsPlacedInItsBoxAndAnEmptyOneDrawsNothing)
{
    QImage logo(20, 10, QImage::Format_RGB32);
    for (const bool present : {true, false}) {
        layout.line.controls = {image(50, 0, 500, 300, [&] { return present ? logo : QImage(); })};
        const PageModel m = run({{1, 1, "1"}});
        int pictures = 0;
        for (const Item& i : m.pages[0].items) {
            if (i.kind != Item::Picture) continue;
            ++pictures;
            // The picture keeps its declared box, moved by the area's x of 100 and by the two
            // headers to y 1400.
            EXPECT_EQ(i.rect(), QRect(150, 1400, 500, 300));
        }
        // An empty image adds no item at all.
        EXPECT_EQ(pictures, present ? 1 : 0);
    }
}

TEST(ReportEngineFonts, GrownTextsReadBackFromThePdfEachOnItsOwnLineInOrderAndOnce)
{
    // the fonts' own metrics: stacked texts, and a footer memo cut over two pages
    test::TempWorkDir dir;
    FontMeasurer measurer;
    const auto lines = [](const QString& prefix, int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) out << QStringLiteral("%1 %2").arg(prefix).arg(i);
        return out;
    };
    int record = 0;
    ReportLayout layout;
    layout.lineArea = QRect(500, 500, 7000, 1500);
    layout.pageFooter = FixedBand{500, 2100, 7000, Band{200, {pageNumber(0, 0, QStringLiteral("pСтр <<<#p"))}, {}}};
    const auto joined = [&](const char* what, int n) {
        // record is captured by reference, so each printLine prints the texts of the current
        // record number.
        return [&, what, n] { return lines(QStringLiteral("%1 %2").arg(QString::fromUtf8(what)).arg(record), n).join(QStringLiteral("\r\n")); };
    };
    layout.line = Band{500,
                       {text(0, 0, 3000, joined("Наименование", 3)), text(0, 150, 3000, joined("Объект", 2)),
                        label(0, 300, QStringLiteral("Основание"))},
                       {}};
    const QStringList memo = lines(QStringLiteral("Примечание"), 12);
    layout.groups = {Group{[] { return std::int64_t(1); },
                           {},
                           {Band{300,
                                 {text(0, 0, 3000, [&] { return memo.join(QStringLiteral("\r\n")); }),
                                  label(0, 200, QStringLiteral("Подпись"))},
                                 {}}}}};
    ReportEngine engine(layout, measurer);
    // record reaches 1 and 2 while printing; each line prints its own numbered texts.
    for (record = 1; record <= 2; ++record) engine.printLine();
    engine.finish();
    const PageModel& m = engine.pages();
    ASSERT_EQ(m.pages.size(), 4u);
    QStringList expected;
    for (int r = 1; r <= 2; ++r)
        expected << lines(QStringLiteral("Наименование %1").arg(r), 3) << lines(QStringLiteral("Объект %1").arg(r), 2)
                 << QStringLiteral("Основание");
    expected << memo << QStringLiteral("Подпись");
    QStringList read;
    // Lines are compared with their spacing collapsed, and page numbers are dropped, so only order
    // and count matter.
    for (const QString& l : test::pdfText(m, dir.file(QStringLiteral("grown.pdf"))).split(u'\n'))
        if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(QStringLiteral("Стр"))) read << l.simplified();
    EXPECT_EQ(read, expected);
}

TEST(ReportEngineFonts, ATextWiderThanItsBoxIsCondensedIntoItWholeAndOneThatFitsIsNot)
{
    // the fonts' own metrics, painted at 500 dots an inch: 2 thousandths of an inch a dot
    test::TempWorkDir dir;
    FontMeasurer measurer;
    const auto shown = [](const char* value) { return [value] { return *Decimal::parse(value); }; };
    const struct {
        Control control;
        QString text;
        bool condensed;
    } cases[] = {
        {field(200, 0, QStringLiteral("n-10.2"), shown("-999999999.99")), QStringLiteral("-999,999,999.99"), true},
        {field(1200, 0, QStringLiteral("n-10.2"), shown("1.5")), QStringLiteral("1.50"), false},
        // a left-aligned text up to its last character that shows
        {label(2200, 0, QStringLiteral("Наименование работы   ")), QStringLiteral("Наименование работы"), true},
        {label(3200, 0, QStringLiteral("Итого   ")), QStringLiteral("Итого"), false},
    };
    ReportLayout layout;
    layout.lineArea = QRect(0, 0, 5000, 1000);
    layout.line.height = 200;
    for (const auto& c : cases) {
        layout.line.controls.push_back(c.control);
        // Every case gets a box 600 wide.
        layout.line.controls.back().width = 600;
    }
    ReportEngine engine(layout, measurer);
    engine.printLine();
    engine.finish();
    const PageModel& m = engine.pages();
    ASSERT_EQ(m.pages.size(), 1u);

    QImage image(2500, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // At 500 dots an inch a coordinate of 2 becomes one dot, so a box of 600 spans 300 dots.
    paintPage(painter, m, m.pages[0], 500);
    painter.end();
    // the columns of dots the texts inked within [from, to)
    const auto ink = [&](int from, int to) {
        // These start values mean "no ink found": left above right.
        int left = to, right = from - 1;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    const QString pdf = test::pdfText(m, dir.file(QStringLiteral("condensed.pdf")));
    // The font the natural width is measured with.
    const ResolvedFont font{QStringLiteral("Arial Cyr"), 8, false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The box's edges in dots: for x = 200 they are 100 and 400.
        const int box = c.control.x / 2, end = (c.control.x + 600) / 2;
        // nothing of it outside its box, up to the dot antialiasing touches
        const auto [left, right] = ink(box - 100, end + 100);
        EXPECT_GE(left, box - 1);
        EXPECT_LE(right, end + 1);
        const double natural = measurer.textWidth(font, c.text) / 2;
        if (c.condensed) {
            EXPECT_GT(natural, end - box);
            // A condensed text must fill at least nine tenths of its box.
            EXPECT_GE(right - left, (end - box) * 9 / 10);  // it fills its box, not cut short
        } else {
            // A text that fits keeps its natural width, within a tenth.
            EXPECT_NEAR(right - left, natural, natural / 10);
        }
        // Condensing must not change the text the PDF holds.
        EXPECT_TRUE(pdf.contains(c.text)) << pdf.toStdString();
    }
}

TEST(TextWrap, BreaksAtBlanksKeepsInnerRunsAndBreaksLongWords)
{
    test::FixedCellMeasurer m;
    const ResolvedFont f{QStringLiteral("Arial Cyr"), 8, false};  // 80 a character
    const struct {
        QString text;
        int chars;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("ИТОГО     12.00   "), 20, {QStringLiteral("ИТОГО     12.00")}},
        {QStringLiteral("one two three"), 7, {QStringLiteral("one two"), QStringLiteral("three")}},
        {QStringLiteral("abcdefghij"), 4, {QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}},
        {QStringLiteral("a\r\n\r\n  b  \r\nc"), 10, {QStringLiteral("a"), QString(), QStringLiteral("  b"), QStringLiteral("c")}},
    };
    for (const auto& c : cases) {
        QStringList lines;
        // The width allowed is a whole number of 80-wide cells.
        for (const WrappedLine& l : wrapText(c.text, c.chars * 80, f, m)) {
            lines << l.text;
            // Each line's width is the width of its own text: here its length times 80.
            EXPECT_EQ(l.width, l.text.size() * 80) << l.text.toStdString();  // measured once, with the line
        }
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
    }
}

}  // namespace
