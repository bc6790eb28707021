// The program's peak memory with its two largest windows open together: the rate catalogue
// (BrowseRaszenki) on 100,000 rates and the estimate editor (CurrentSmeta) on an estimate of
// 5,000 lines, both times TOLVEX_BENCH_SCALE, with every row of the editor's tree expanded.
//
//   [TOLVEX_BENCH_SCALE=10] memory_bench [folder]
//
// The files are written first; the windows then open in a child run of this program, whose
// peak before any window opened (Qt and the files only) is the floor. The files go to a new
// temporary folder inside `folder` (by default the system's temporary folder). The windows run
// offscreen.

#include "bench/peak_memory.h"
#include "bench/sample_files.h"
#include "bench/scale.h"
#include "bench/window_threads.h"
#include "catalogue/rates/browse_raszenki.h"
#include "data/globals.h"
#include "estimate/editor/current_smeta.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/windows/procedures.h"
#include "tests/support/ui_driver.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

const int kRates = bench::scaled(100000);
constexpr int kCategories = 200;
constexpr int kSections = 200;
constexpr std::int16_t kEstimate = 500;
const int kLinesEach = bench::scaled(25);
constexpr int kExpandControl = 21;  // the editor's expand-all button
constexpr int kTreeControl = 15;
constexpr double kGoalMb = 150;

struct Opened {
    ui::ThreadId thread = 0;
    ui::Window* window = nullptr;
};

// Starts the procedure on a thread of its own and waits until its window shows and the thread
// waits.
Opened open(std::function<void()> procedure)
{
    Opened o;
    o.thread = test::start(std::move(procedure));
    o.window = test::waitWindow(o.thread, 60000);
    test::pumpUntil([&] { return bench::idle(o.thread); }, 600000);
    return o;
}

// The child run, in the folder the parent filled: prints its peak before the windows and with
// both open.
int windowsRun()
{
    InitProgramGlobals();
    // the estimate list chooses the estimate at once
    ui::registerProcedure(QStringLiteral("SelectSmeta"), [](const ui::ProcedureArgs&) {
        ProcRequest() = 0;
        NumSmeta = kEstimate;
        ProcResponse() = 1;
    });
    const double before = bench::peakMegabytes();
    LastRateTab = 1;
    LastRateCategory = bench::categoryCode(0);
    const Opened catalogue = open([] { BrowseRaszenki(); });
    const Opened editor = open([] { CurrentSmeta(); });
    if (!catalogue.window || !editor.window) {
        std::fprintf(stderr, "a window did not open\n");
        return 1;
    }
    editor.window->post(EVENT::Accepted, kExpandControl);
    test::pumpUntil([&] { return bench::idle(editor.thread); }, 600000);
    const double peak = bench::peakMegabytes();
    const int rows = static_cast<ui::TreeList*>(editor.window->control(kTreeControl)->widget())->model()->rowCount();
    if (rows != 2 + kSections * (1 + kLinesEach)) std::fprintf(stderr, "expand-all showed %d rows\n", rows);
    for (const Opened& o : {editor, catalogue}) {
        ui::post(o.thread, EVENT::CloseWindow);
        test::waitEnded(o.thread, 60000);
    }
    std::printf("%.1f %.1f\n", peak, before);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::setOffscreen();
    QApplication app(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--windows") {
        // the threads set up as the parent's, in the folder the parent filled
        const auto scratch = bench::enterThreadsFolder(argv[2], "windows");
        QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
        return windowsRun();
    }
    const auto dir = bench::enterThreadsFolder(argc > 1 ? argv[1] : nullptr, "memory_bench");
    bench::fillRates(kRates, bench::scaled(20000), kCategories, bench::scaled(2000));
    bench::fillEstimate(1000, kEstimate, kSections, kLinesEach);

    QProcess windows;
    windows.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windows.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--windows"), dir->path()});
    windows.waitForFinished(600000);
    double peak = 0, before = 0;
    std::sscanf(windows.readAllStandardOutput().constData(), "%lf %lf", &peak, &before);
    bench::memoryFigure("peak memory with the catalogue open on " + bench::grouped(kRates) + " rates and the editor on " +
                            bench::grouped(kSections * kLinesEach) + " lines",
                        peak, before, kGoalMb);
    return 0;
}
