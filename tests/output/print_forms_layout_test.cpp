// The four printed forms with long texts (a name, object and basis of several lines each, a
// memo of 12 lines and 70 work lines), and with the widest figures their pictures show. No text
// of any page stands over another, nothing is lost at the page breaks, and every figure of the
// table stands clear inside its column.

#include "app/frame/procedures.h"
#include "data/globals.h"
#include "platform/ui/report/measurer.h"
#include "platform/ui/report/report_preview.h"
#include "platform/ui/windows/procedures.h"
#include "tests/support/act_estimate.h"
#include "tests/support/report_pages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace ui::report;

const char* const kForms[] = {"PrintSmeta", "Print7graph", "PrintAktGraph", "PrintAkt7graph"};

class FormsFixture : public test::ActEstimateFixture {
protected:
    FormsFixture()
    {
        registerProgramProcedures();
        InitProgramGlobals();
        setPreviewInterceptor([this](const PageModel& m) { preview = m; });
    }
    ~FormsFixture() override { setPreviewInterceptor(nullptr); }

    void print(const char* procedure)
    {
        preview.reset();
        NumSmeta = 5;
        const ui::ThreadId t = ui::startProcedure(QString::fromLatin1(procedure));
        ASSERT_NE(t, 0);
        ASSERT_TRUE(test::waitEnded(t, 30000));
    }

    // Where a text's ink can reach: its measured run without the blanks at its ends, placed as
    // it is aligned in its box, or condensed from the box's left edge into the box when the text
    // (a left-aligned one up to its last character that shows) is wider.
    QRectF inked(const Page& page, const Item& i)
    {
        const ResolvedFont& font = preview->font(i);
        const QString text = page.text(i);
        const QRect rect = i.rect();
        const QString trimmed = text.trimmed();
        const double leading = measurer.textWidth(font, text.left(text.indexOf(trimmed)));
        const double ink = measurer.textWidth(font, trimmed);
        const double advance = i.alignment() == Qt::AlignLeft ? leading + ink : measurer.textWidth(font, text);
        if (advance > rect.width()) {
            const double condensed = rect.width() / advance;
            return QRectF(rect.x() + leading * condensed, rect.y(), ink * condensed, rect.height());
        }
        double left = rect.x();
        if (i.alignment() == Qt::AlignRight) left += rect.width() - advance;
        if (i.alignment() == Qt::AlignHCenter) left += (rect.width() - advance) / 2;
        return QRectF(left + leading, rect.y(), ink, rect.height());
    }

    // The texts of the page that show something, with where their ink can reach.
    std::vector<std::pair<QRectF, QString>> inkedTexts(const Page& page)
    {
        std::vector<std::pair<QRectF, QString>> texts;
        for (const Item& i : page.items)
            if (i.kind == Item::Text && !page.text(i).trimmed().isEmpty())
                texts.emplace_back(inked(page, i), page.text(i).trimmed());
        return texts;
    }

    // No two texts of a row come nearer each other than kClear.
    static void expectApart(const std::vector<std::pair<QRectF, QString>>& texts)
    {
        for (std::size_t a = 0; a < texts.size(); ++a)
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                const auto& [ia, ta] = texts[a];
                const auto& [ib, tb] = texts[b];
                if (ia.bottom() <= ib.top() || ib.bottom() <= ia.top()) continue;
                EXPECT_TRUE(ia.right() + kClear <= ib.left() || ib.right() + kClear <= ia.left())
                    << "|" << ta.toStdString() << "| touches |" << tb.toStdString() << "|";
            }
    }

    // How far apart texts stand at least, and a figure from a rule.
    static constexpr int kClear = 20;

    std::optional<PageModel> preview;
    FontMeasurer measurer;
};

class PrintFormsLayoutTest : public FormsFixture {
protected:
    PrintFormsLayoutTest()
    {
        FirmName = "ООО Строительная компания";
        FirmAddress = "г. Город, ул. Длинная улица, дом 1, корпус 2, офис 3";
        FirmPhone = "123-45-67, 765-43-21, 111-22-33";
        std::vector<Work> works;
        for (int i = 0; i < 70; ++i)
            works.push_back({1 + i / 35, i % 5 == 4 ? "0" : "1.5", "3", "1234.56", "234.5", "123.4", "12.3",
                             QStringLiteral("Устройство покрытия %1 ").arg(i + 1).repeated(1 + i % 4)});
        addActEstimate(works, [](HeadersRecord& h) {
            h.NAME = QStringLiteral("Капитальный ремонт кровли здания школы ").repeated(5);
            h.NAMEOBJECT = QStringLiteral("Здание общеобразовательной школы №3 ").repeated(5);
            h.OSNOV = QStringLiteral("Дефектная ведомость и техническое задание ").repeated(2);
            QStringList memo;
            for (int i = 1; i <= 12; ++i) memo << QStringLiteral("Примечание, строка %1").arg(i);
            h.Primechanie = memo.join(QStringLiteral("\r\n"));
        });
    }
};

TEST_F(PrintFormsLayoutTest, NoTextStandsOverAnotherAndEveryLineAndMemoLinePrintsOnce)
{
    for (const char* form : kForms) {
        print(form);
        ASSERT_TRUE(preview) << form << (messages.shown().empty() ? std::string() : messages.shown()[0].text.toStdString());
        const bool act = QByteArray(form).contains("Akt");
        const int left = preview->orientation == QPageLayout::Landscape ? 198 : 188;
        QStringList numbers;
        for (std::size_t p = 0; p < preview->pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const Page& page = preview->pages[p];
            numbers += test::column(page, left + 83);
            expectApart(inkedTexts(page));
        }
        // lines without act quantity (every fifth) are not printed by the acts
        QStringList expected;
        for (int n = 1; n <= 70; ++n)
            if (!act || n % 5 != 0) expected << QString::number(n);
        EXPECT_EQ(numbers, expected) << form;

        const QString pdf = test::pdfText(*preview, dir.file(QStringLiteral("%1.pdf").arg(QString::fromLatin1(form))));
        const bool hasMemo = QByteArray(form) != "PrintAkt7graph";
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("Примечание, строка %1(?!\\d)").arg(i))), hasMemo ? 1 : 0)
                << form << " " << i;
        EXPECT_EQ(pdf.count(QStringLiteral("ИТОГО ПО РАЗДЕЛАМ:")), 1) << form;
    }
}

// The table of the forms: its heading cells with a rule between every two side by side and
// their texts clear of the rules and inside the headings, and the rules across it (above the
// sums of the footers) no wider than the table, on every page.
TEST_F(PrintFormsLayoutTest, HeadingsStandClearInsideTheirCellsAndRulesStayWithinTheTable)
{
    constexpr int kClearOfRule = 25;
    const auto crosses = [](const QRect& rule, const QRectF& text) {
        return rule.top() < text.bottom() && text.top() < rule.bottom();
    };
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        print(form);
        ASSERT_TRUE(preview);
        // the first page's column-number rows: the page header's, then the headings' own
        const Page& first = preview->pages[0];
        std::vector<QRect> frames, vertical;
        for (const Item& i : first.items) {
            if (i.kind == Item::Frame) frames.push_back(i.rect());
            if (i.kind == Item::Line && i.width == 0) vertical.push_back(i.rect());
        }
        ASSERT_EQ(frames.size(), 2u);
        const QRect table = frames[1];
        const int headingsTop = table.top() - (1063 - 698);
        std::vector<std::pair<QRectF, QString>> headings;
        for (const Item& i : first.items)
            if (i.kind == Item::Text && i.y > headingsTop && i.y < table.top() && !first.text(i).trimmed().isEmpty())
                headings.emplace_back(inked(first, i), first.text(i).trimmed());
        ASSERT_GE(headings.size(), 9u);
        for (const auto& [ink, text] : headings) {
            EXPECT_LE(ink.bottom(), table.top()) << text.toStdString();
            for (const QRect& rule : vertical) {
                if (!crosses(rule, ink)) continue;
                EXPECT_TRUE(rule.x() <= ink.left() - kClearOfRule || rule.x() >= ink.right() + kClearOfRule)
                    << text.toStdString() << " at the rule at " << rule.x();
            }
        }
        for (const auto& [a, textA] : headings)
            for (const auto& [b, textB] : headings) {
                if (a.right() > b.left() || !crosses(a.toRect(), b)) continue;
                const bool ruled = std::any_of(vertical.begin(), vertical.end(), [&](const QRect& rule) {
                    return rule.x() > a.right() && rule.x() < b.left() && crosses(rule, a) && crosses(rule, b);
                });
                EXPECT_TRUE(ruled) << "no rule between " << textA.toStdString() << " and " << textB.toStdString();
            }
        for (std::size_t p = 0; p < preview->pages.size(); ++p)
            for (const Item& i : preview->pages[p].items) {
                if (i.kind != Item::Line || i.height != 0) continue;
                EXPECT_TRUE(i.x >= table.left() && i.x + i.width <= table.left() + table.width())
                    << "page " << p + 1 << ": the rule at y " << i.y << " from " << i.x << " to " << i.x + i.width;
            }
    }
}

// The widest figures each amount column's picture shows, positive and negative, and beyond
// them the widest values the fields hold, which their pictures show grown past their width.
class WidestFiguresTest : public FormsFixture {
protected:
    WidestFiguresTest()
    {
        addActEstimate({
            // amounts 999,999.99, prices 90,909.09
            {1, "11", "11", "90909.09", "90909.09", "90909.09", "90909.09"},
            // quantity and amounts -99,999.99
            {1, "-99999.99", "-99999.99", "1", "1", "1", "1"},
            // prices 99,999.99; amounts 999,998,900.00, the act's 9,999,998,000.00
            {1, "99999.99", "9999.99", "99999.99", "99999.99", "99999.99", "99999.99"},
            // prices -99,999.99; amounts -999,998,900.00, the act's -9,999,998,000.00
            {2, "99999.99", "9999.99", "-99999.99", "-99999.99", "-99999.99", "-99999.99"},
            // quantity 99,999.99
            {2, "99999.99", "99999.99", "0.01", "0.01", "0.01", "0.01"},
        });
    }

    static bool isFigure(const QString& text)
    {
        static const QRegularExpression figure(QStringLiteral("^-?\\d{1,3}(,\\d{3})*(\\.\\d+)?$"));
        return figure.match(text).hasMatch();
    }
};

// Every figure of the table (the lines and the footers' sums, on every page) stands inside its
// column, clear of the rules above it (the column-number rows' and the headings'), no text of a
// row touches another, and the PDF holds every figure whole.
TEST_F(WidestFiguresTest, EveryFigureStandsClearInsideItsColumnAndPrintsWhole)
{
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        print(form);
        ASSERT_TRUE(preview);
        QStringList figures;
        for (std::size_t p = 0; p < preview->pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const Page& page = preview->pages[p];
            // the table's rows start below the last column-number row of the page (on the first
            // page the headings' own)
            std::vector<int> rules;
            int rowsTop = 0;
            for (const Item& i : page.items) {
                if (i.kind == Item::Frame) {
                    rules.insert(rules.end(), {i.x, i.x + i.width});
                    rowsTop = i.y + i.height;
                }
                if (i.kind == Item::Line && i.width == 0) rules.push_back(i.x);
            }
            ASSERT_GT(rowsTop, 0);

            const auto texts = inkedTexts(page);
            for (const auto& [ink, text] : texts) {
                if (ink.top() < rowsTop || !isFigure(text)) continue;
                figures << text;
                for (const int rule : rules)
                    EXPECT_TRUE(rule <= ink.left() - kClear || rule >= ink.right() + kClear)
                        << text.toStdString() << " from " << ink.left() << " to " << ink.right() << " at the rule at " << rule;
            }
            expectApart(texts);
        }
        // the widest of "n-10.2" and "n9.2"; the values grown past them, and the section sum of
        // the second section, as wide as "n-15.2" shows (the act's grown past it)
        const bool act = QByteArray(form).contains("Akt");
        for (const char* widest : {"999,999.99", "-99,999.99", "99,999.99"})
            EXPECT_TRUE(figures.contains(QString::fromLatin1(widest))) << widest;
        for (const char* grown : act ? std::vector<const char*>{"9,999,998,000.00", "-9,999,998,000.00", "-9,999,997,000.00"}
                                     : std::vector<const char*>{"999,998,900.00", "-999,998,900.00", "-999,997,900.00"})
            EXPECT_TRUE(figures.contains(QString::fromLatin1(grown))) << grown;

        const QString pdf = test::pdfText(*preview, dir.file(QStringLiteral("%1.pdf").arg(QString::fromLatin1(form))));
        for (const QString& figure : figures) EXPECT_TRUE(pdf.contains(figure)) << figure.toStdString();
    }
}

}  // namespace
