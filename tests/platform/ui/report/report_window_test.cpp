/*
 * Tests the report runner and the preview window, each started on its own UI thread with
 * test::start. runProcess shows a progress window and calls its step callback until a step returns
 * Done or Failed, or until Cancel is pressed. Cancel is noticed between time slices of steps. A
 * run started inside a step finishes before the outer run goes on. showPreview shows a PageModel
 * in a PageView that paints only the pages in view, can switch to fit-width, saves a PDF and
 * reports when no printer exists. Each test finds its window by title, posts Accepted at named
 * controls and waits for the thread to end.
 */
#include "platform/ui/report/page_view.h"
#include "platform/ui/report/report_preview.h"
#include "platform/ui/report/report_process.h"
#include "platform/ui/threads/dialog_script.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/temp_workdir.h"
#include "tests/support/ui_driver.h"

#include <QFile>
#include <QPrinterInfo>

#include <QProgressBar>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>
#include <thread>

namespace {

using namespace ui::report;

// Builds count pages, each with one text line numbered from 1, all using the single font index
// registered before the loop.
PageModel pages(int count)
{
    PageModel m;
    const std::uint8_t font = m.fontIndex(ResolvedFont{QStringLiteral("Arial Cyr"), 8, false});
    for (int p = 0; p < count; ++p) {
        Page page;
        PageWriter(page).addText(QRect(500, 500, 3000, 200), QStringLiteral("страница %1").arg(p + 1), font, Qt::AlignLeft, 0);
        m.pages.push_back(page);
    }
    return m;
}

TEST(ReportProcess, TicksTakeATimeSliceOfRecordsAndCancelIsSeenBetweenThem)
{
    ProcessOptions options;
    options.procedureName = QStringLiteral("TestProcess");
    options.progressText = QStringLiteral("Печатаем");
    options.expectedRecords = 2000;
    options.sliceMs = 5;
    // taken counts step calls; opened counts calls of the open callback, which succeeds only on
    // its first call.
    int taken = 0, opened = 0;
    ProcessResult result = ProcessResult::Failed;
    ui::Window* window = nullptr;
    const ui::ThreadId t = test::start([&] {
        result = runProcess(options, [&] { return ++opened == 1; }, [&] {
            // slow enough that a slice holds only some of the records
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            // At 300 µs a step, 2000 steps need about 600 ms, far more than one 5 ms slice, so the
            // run spans many slices in which Cancel can be seen.
            return ++taken < 2000 ? Step::More : Step::Done;
        });
    });
    window = test::waitWindowTitled(t, QStringLiteral("Создаю Отчет..."));
    ASSERT_NE(window, nullptr);
    // The bar is read only after steps have begun, so its value can rise above zero.
    ASSERT_TRUE(test::pumpUntil([&] { return taken > 0; }));
    auto* bar = qobject_cast<QProgressBar*>(window->control(QStringLiteral("?PROGRESS:THERMOMETER"))->widget());
    ASSERT_TRUE(test::pumpUntil([&] { return bar->value() > 0; }));
    // The percentage text must match the bar's own value: 37 shows as "37% Готово".
    EXPECT_EQ(window->control(QStringLiteral("?PROGRESS:PCTTEXT"))->text(), QString::number(bar->value()) + QStringLiteral("% Готово"));
    // Cancel is posted from the test thread; taken stays below 2000 because the run stops between
    // slices.
    window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(test::waitEnded(t, 20000));
    EXPECT_EQ(result, ProcessResult::Cancelled);
    EXPECT_EQ(opened, 1);
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 2000);
}

TEST(ReportProcess, ARunEndsCompletedOrFailedByItsSteps)
{
    for (const Step last : {Step::Done, Step::Failed}) {
        // Starting at Cancelled, a value neither pass expects, makes a result that was never
        // assigned fail.
        ProcessResult result = ProcessResult::Cancelled;
        int taken = 0;
        const ui::ThreadId t = test::start([&] {
            // Two More steps come first, then the chosen last step, which decides the result.
            result = runProcess(ProcessOptions{}, [] { return true; }, [&] { return ++taken < 3 ? Step::More : last; });
        });
        ASSERT_TRUE(test::waitEnded(t, 20000));
        EXPECT_EQ(result, last == Step::Done ? ProcessResult::Completed : ProcessResult::Failed);
        EXPECT_EQ(taken, 3);
    }
}

TEST(ReportProcess, AnInnerProcessHoldsTheOuterOneUntilItEnds)
{
    std::vector<QString> order;
    ProcessResult outer = ProcessResult::Failed, inner = ProcessResult::Failed;
    const ui::ThreadId t = test::start([&] {
        int outerSteps = 0;
        outer = runProcess(ProcessOptions{}, [] { return true; }, [&] {
            order.push_back(QStringLiteral("outer"));
            if (++outerSteps == 1) {
                int innerSteps = 0;
                // A whole inner run executes inside the first outer step.
                inner = runProcess(ProcessOptions{}, [] { return true; }, [&] {
                    order.push_back(QStringLiteral("inner"));
                    return ++innerSteps < 3 ? Step::More : Step::Done;
                });
            }
            return outerSteps < 2 ? Step::More : Step::Done;
        });
    });
    ASSERT_TRUE(test::waitEnded(t, 20000));
    EXPECT_EQ(inner, ProcessResult::Completed);
    EXPECT_EQ(outer, ProcessResult::Completed);
    // The inner run's three steps all come between the first and second outer steps.
    EXPECT_EQ(order, (std::vector<QString>{"outer", "inner", "inner", "inner", "outer"}));
}

TEST(ReportPreview, ShowsWholePagesPaintingOnlyThoseInViewAndClosesOnItsButton)
{
    // 300 pages make it detectable if every page were painted.
    const PageModel model = pages(300);
    const ui::ThreadId t = test::start([&] { showPreview(model); });
    ui::Window* window = test::waitWindowTitled(t, previewTitle());
    ASSERT_NE(window, nullptr);
    auto* preview = dynamic_cast<PageView*>(window->control(QStringLiteral("?PREVIEW"))->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 300);
    EXPECT_EQ(preview->zoomMode(), PageView::WholePage);
    // only the page in view is painted, not the 300 of the report
    ASSERT_TRUE(test::pumpUntil([&] { return preview->pagesPainted() > 0; }));
    // grab forces a paint now; whole-page mode may paint at most 4 pages.
    preview->grab();
    EXPECT_LE(preview->pagesPainted(), 4);
    window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?FITWIDTH")));
    ASSERT_TRUE(test::pumpUntil([&] { return preview->zoomMode() == PageView::FitWidth; }));
    // Scale is the viewport width less 24, divided by 8268: a width of 851 gives 827/8268 ≈
    // 0.1000.
    EXPECT_EQ(preview->scale(), (preview->viewport()->width() - 24) / 8268.0);
    window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?CLOSE")));
    EXPECT_TRUE(test::waitEnded(t, 5000));
}

TEST(ReportPreview, SavesThePagesAsPdfAndSaysWhenNoPrinterIsInstalled)
{
    test::TempWorkDir dir;
    test::RecordedMessages messages;
    ui::resetDialogScript();
    const PageModel model = pages(2);
    const ui::ThreadId t = test::start([&] { showPreview(model); });
    ui::Window* window = test::waitWindowTitled(t, previewTitle());
    ASSERT_NE(window, nullptr);
    ui::scriptFileName(dir.file(QStringLiteral("отчет.pdf")));
    window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?SAVEPDF")));
    ASSERT_TRUE(test::pumpUntil([&] { return QFile::exists(dir.file(QStringLiteral("отчет.pdf"))); }));
    QFile pdf(dir.file(QStringLiteral("отчет.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with "%PDF-", so five bytes confirm the format.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The no-printer message is checked only where no printer is installed; otherwise Print is not
    // pressed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?PRINT")));
        ASSERT_TRUE(test::pumpUntil([&] { return !messages.shown().empty(); }));
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Не установлен ни один принтер."));
    }
    window->post(EVENT::Accepted, window->numberOf(QStringLiteral("?CLOSE")));
    // Close must end the preview thread within 5 seconds.
    EXPECT_TRUE(test::waitEnded(t, 5000));
}

}  // namespace
