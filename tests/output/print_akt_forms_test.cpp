/*
 * Tests the printed act forms. The fixture registers the program's procedures and a preview
 * interceptor, so each form started by name on its own thread hands its page model to `preview`
 * instead of opening a preview window. Each test fills an act estimate, prints, then checks the
 * captured pages by the x of their columns, the page text, the PDF text and the TOTALSUM that
 * printing leaves in HEADERS.TPS for estimate 5. The destructor clears the interceptor, so later
 * code gets real previews again.
 */
#include "app/frame/procedures.h"
#include "data/globals.h"
#include "platform/ui/report/page_view.h"
#include "platform/ui/report/report_preview.h"
#include "platform/ui/windows/procedures.h"
#include "tests/support/act_estimate.h"
#include "tests/support/program_settings.h"
#include "tests/support/raw_sqlite.h"
#include "tests/support/report_pages.h"


#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

using namespace ui::report;

class PrintAktFormsTest : public test::ActEstimateFixture {
protected:
    PrintAktFormsTest()
    {
        registerProgramProcedures();
        InitProgramGlobals();
        // Only the last model is kept, and print() resets it first, so a run that prints nothing
        // leaves `preview` empty.
        setPreviewInterceptor([this](const PageModel& m) { preview = m; });
    }
    // Cleared here so the interceptor's `this` cannot outlive the fixture.
    ~PrintAktFormsTest() override { setPreviewInterceptor(nullptr); }

    // Starts the form on a new thread by name, as the act window does, and waits for it.
    void print(const char* procedure)
    {
        preview.reset();
        // The forms read the estimate number from NumSmeta; 5 is the record storedTotal reads.
        NumSmeta = 5;
        const ui::ThreadId t = ui::startProcedure(QString::fromLatin1(procedure));
        // A thread id of 0 means the procedure was not started. The ASSERTs only leave print(), so
        // callers still check `preview` themselves.
        ASSERT_NE(t, 0);
        ASSERT_TRUE(test::waitEnded(t, 30000));
    }
    std::string storedTotal()
    {
        // Read straight from the file's table rather than through the program's globals. An empty
        // string means there is no record 5.
        auto v = RawConnection("HEADERS.TPS").column("SELECT TOTALSUM FROM records WHERE NUMBER = 5");
        return v.empty() ? std::string() : v[0];
    }
    // Texts found at x on the first page only; used with the number column's x and other columns'
    // x.
    QStringList column(int x) const { return test::column(preview->pages[0], x); }
    QString allText() const { return test::allText(*preview); }

    std::optional<PageModel> preview;
};

TEST_F(PrintAktFormsTest, PrintAktGraphPrintsTheLinesWithActAndStoresTheActTotal)
{
    addActEstimate();
    print("PrintAktGraph");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->orientation, QPageLayout::Landscape);
    // line 2 has no act: neither printed nor summed
    EXPECT_EQ(column(198 + 83), QStringList{"1"});
    // the act quantity's box starts clear of column 5's left rule (its x lies before the rule),
    // as its heading does
    EXPECT_EQ(column(198 + 5427 + 30), (QStringList{QStringLiteral("Кол-во"), "2.50"}));
    const QString text = allText();
    EXPECT_FALSE(text.contains(QStringLiteral("Засыпка")));
    EXPECT_EQ(text.count(QStringLiteral("250.00")), 3);  // the line, its section and the act
    EXPECT_TRUE(text.contains(QStringLiteral("109.73")));  // overheads 109.725
    EXPECT_TRUE(text.contains(QStringLiteral("482.02")));
    EXPECT_TRUE(text.contains(QStringLiteral("А К Т   к смете №")));
    EXPECT_FALSE(text.contains(QStringLiteral("В сумме")));
    // The stored total is the printed 482.02 without its point.
    EXPECT_EQ(storedTotal(), "48202");
    EXPECT_EQ(messages.shown().size(), 0u);

    const QString pdf = test::pdfText(*preview, dir.file(QStringLiteral("akt11.pdf")));
    for (const char* s : {"ИТОГО ПО РАЗДЕЛАМ:", "ПРЕДСТАВИТЕЛЬ ЗАКАЗЧИКА:",
                          "ПРЕДСТАВИТЕЛЬ ПОДРЯДЧИКА:", "Вторая строка", "Разработка грунта", "482.02"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();
}

TEST_F(PrintAktFormsTest, PrintAkt7graphHasTheActTitleAndNoNotes)
{
    addActEstimate();
    print("PrintAkt7graph");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->orientation, QPageLayout::Portrait);
    // Portrait forms start 10 units further left than landscape ones (188 against 198), so each
    // column's x is taken from that margin.
    EXPECT_EQ(column(188 + 83), QStringList{"1"});
    EXPECT_EQ(column(188 + 6927), QStringList{"250.00"});
    const QString text = allText();
    for (const char* s : {"Акт приемки работ по смете №", "С О Г Л А С О В А Н О", "482.02"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    for (const char* s : {"Вторая строка", "ПРЕДСТАВИТЕЛЬ", "Засыпка"}) EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(storedTotal(), "48202");
}

TEST_F(PrintAktFormsTest, LinesWithoutActKeepTheirNumbersAndNegativeActsPrint)
{
    addActEstimate({{1, "2.5", "3", "10.01", "0", "0", "0"},
                    {1, "0", "3", "10", "0", "0", "0"},
                    {1, "-1", "3", "10", "0", "0", "0"},
                    {2, "0", "3", "10", "0", "0", "0"}});
    for (const char* form : {"PrintAktGraph", "PrintAkt7graph"}) {
        print(form);
        ASSERT_TRUE(preview) << form;
        // The number column is 83 past the left margin, and the margin follows the form's
        // orientation.
        const int x = preview->orientation == QPageLayout::Landscape ? 198 : 188;
        EXPECT_EQ(column(x + 83), (QStringList{"1", "3"})) << form;
        const QString text = allText();
        EXPECT_TRUE(text.contains(QStringLiteral("25.03"))) << form;   // 25.025 half away from zero
        EXPECT_TRUE(text.contains(QStringLiteral("-10.00"))) << form;
        EXPECT_TRUE(text.contains(QStringLiteral("15.03"))) << form;   // the section's sum of both
        EXPECT_FALSE(text.contains(QStringLiteral("Кровля"))) << form;  // no line of it printed
    }
}

TEST_F(PrintAktFormsTest, AnActAmountTooWideForALineFieldIsPrintedWhole)
{
    addActEstimate({{1, "99999.99", "1", "99999.99", "0", "0", "0"}}, [](HeadersRecord& h) {
        // With both rates and VAT at zero, the line, its section and the act total all equal
        // 99,999.99 × 99,999.99, giving three matches.
        for (DecimalField<11, 4>* rate : {&h.DOPNACH9_1, &h.DOPNACH1}) *rate = 0;
        h.KNDS = 0;
    });
    print("PrintAktGraph");
    ASSERT_TRUE(preview);
    // 9,999,998,000.0001 would keep 999,998,000.00 in a DECIMAL(11,2)
    EXPECT_EQ(allText().count(QStringLiteral("9,999,998,000.00")), 3);
    EXPECT_EQ(messages.shown().size(), 0u);
}

TEST_F(PrintAktFormsTest, TheHeaderHoldsTheTotalOfTheFormPrintedLast)
{
    addActEstimate();
    print("PrintAktGraph");
    EXPECT_EQ(storedTotal(), "48202");
    print("PrintSmeta");
    // PrintSmeta overwrites the act's total with the estimate's, and the next act print writes
    // 48202 back.
    EXPECT_EQ(storedTotal(), "279281");
    print("PrintAkt7graph");
    EXPECT_EQ(storedTotal(), "48202");
}

TEST_F(PrintAktFormsTest, CancellingPrintsNothingButKeepsTheActTotal)
{
    addActEstimate();
    NumSmeta = 5;
    const ui::ThreadId t = ui::startProcedure(QStringLiteral("PrintAkt7graph"));
    ui::Window* progress = test::waitWindowTitled(t, QStringLiteral("Создаю Отчет..."));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->control(QStringLiteral("?PROGRESS:USERSTRING"))->text(), QStringLiteral("Печатаем акт 7-ми графки"));
    // Cancel is posted as an Accepted event on the progress window's CANCEL control.
    progress->post(EVENT::Accepted, progress->numberOf(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(test::waitEnded(t, 20000));
    // The run stopped before any preview, but the act total had already been stored.
    EXPECT_FALSE(preview);
    EXPECT_EQ(storedTotal(), "48202");
}

TEST_F(PrintAktFormsTest, PrintAktGraphsPreviewOpensMaximisedAtPageWidthTheOthersAtWholePagesWhereTheyWere)
{
    addActEstimate();
    // Real preview windows are needed here, so the interceptor is switched off.
    setPreviewInterceptor(nullptr);
    test::ProgramSettings settings;
    // Saved again before every form, because each close overwrites it with the preview's own
    // place.
    const WindowPlacement stored{40, 50, 520, 410, false, false};
    for (const auto& [form, zoom, maximised] : {std::tuple{"PrintAktGraph", PageView::FitWidth, true},
                                                std::tuple{"PrintAkt7graph", PageView::WholePage, false},
                                                std::tuple{"PrintSmeta", PageView::WholePage, false},
                                                std::tuple{"Print7graph", PageView::WholePage, false}}) {
        // every close stores the place the preview had
        settings.file.SaveWindow(QStringLiteral("_PreviewWindow_"), stored);
        NumSmeta = 5;
        const ui::ThreadId t = ui::startProcedure(QString::fromLatin1(form));
        ui::Window* window = test::waitWindowTitled(t, previewTitle(), 30000);
        ASSERT_NE(window, nullptr) << form;
        auto* view = dynamic_cast<PageView*>(window->control(QStringLiteral("?PREVIEW"))->widget());
        ASSERT_NE(view, nullptr);
        // Events are pumped so the window applies its zoom and maximised state before they are
        // read.
        test::pump();
        EXPECT_EQ(view->zoomMode(), zoom) << form;
        EXPECT_EQ(window->topWidget()->isMaximized(), maximised) << form;
        const WindowPlacement opened = window->placement();
        EXPECT_EQ(QRect(opened.x, opened.y, opened.width, opened.height), QRect(40, 50, 520, 410)) << form;
        // Each preview is closed and its thread waited for before the next form starts.
        window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?CLOSE")));
        ASSERT_TRUE(test::waitEnded(t, 10000));
    }
}

}  // namespace
