// Every window of the program that keeps its place, as the program registers it: a place stored
// beyond the edge and maximised opens maximised, and restored the window lies wholly inside the
// frame's area (an MDI child) or the screen, shrunk where it must be; maximised again and closed,
// it keeps that normal place with its state beside it.
#include "app/frame/procedures.h"
#include "data/globals.h"
#include "platform/ui/threads/dialog_script.h"
#include "platform/ui/windows/procedures.h"
#include "tests/catalogue/catalogue_windows.h"
#include "tests/catalogue/import/import_files.h"
#include "tests/support/mdi_frame.h"
#include "tests/support/program_settings.h"

#include <QMdiArea>
#include <QScreen>

namespace {

// One parametrised case: the procedure called by name, the request put in ProcRequest before the
// call, and whether the window is expected to open maximised and to store the maximised flag.
struct Opening {
    const char* procedure;
    std::uint8_t request;
    bool resizable;
};

// Lets gtest print a failing case by its procedure name.
std::ostream& operator<<(std::ostream& out, const Opening& o) { return out << o.procedure; }

class WindowPlaces : public test::MdiFrame, public test::CatalogueWindows, public ::testing::WithParamInterface<Opening> {
protected:
    WindowPlaces() : MdiFrame({760, 560})  // inside the screen
    {
        InitProgramGlobals();
        registerProgramProcedures();
        addCategories({{"1", "Земляные работы"}});
        addRates({{"1", "01-001", "Разработка грунта", "м3"}});
        addRecords(FileId::Headers, 1, [](int) { DFL().NUMBER = 7; });
        addRecords(FileId::GroupsWks, 1, [](int) {
            GRO().NUMSMET = 7;
            GRO().NUMINSMETA = 1;
        });
        // Both the global current estimate and NumSmeta are set to 7, the number of the header
        // added above, so a procedure that works inside an estimate finds one with section 1.
        GLO::CurrentSmeta = 7;
        NumSmeta = 7;
    }
    ~WindowPlaces() override
    {
        // The dialog script is reset so the file name scripted in open() does not reach the next
        // case, and the globals go back to their initial state.
        ui::resetDialogScript();
        InitProgramGlobals();
    }

    void open()
    {
        const Opening& o = GetParam();
        // Any file chooser the procedure shows gets a freshly written one-line import file.
        ui::scriptFileName(test::writeImportFile("rates.csv", "01-001,Разработка грунта\r\n"));
        // The case is captured by value, so the lambda does not hold a reference into the
        // parameter.
        call([o] {
            ProcRequest() = o.request;
            ui::callProcedure(QString::fromLatin1(o.procedure));
        });
        ASSERT_NE(window, nullptr);
    }
    void closeAll()
    {
        messages.answer(BUTTON_NO);  // nothing typed is stored
        // Closing is posted to the procedure's thread, and ended() must then report that the
        // thread has finished.
        ui::post(thread, EVENT::CloseWindow);
        ASSERT_TRUE(ended());
    }

    QWidget* topOf() const { return window->topWidget(); }
    // A top-level window is measured against the screen's available area and an MDI child against
    // the MDI area's viewport. outer() pairs the frame geometry, borders included, with the first
    // and the child's viewport-relative geometry with the second.
    QRect room() const { return topOf()->isWindow() ? topOf()->screen()->availableGeometry() : area->viewport()->rect(); }
    QRect outer() const { return topOf()->isWindow() ? topOf()->frameGeometry() : topOf()->geometry(); }
    QRect normal() const
    {
        const WindowPlacement p = window->placement();
        return {p.x, p.y, p.width, p.height};
    }

    test::ProgramSettings settings;
};

TEST_P(WindowPlaces, AStoredPlaceBeyondTheEdgeOpensInsideAndTheNormalPlaceIsKeptMaximised)
{
    const Opening& o = GetParam();
    const QString section = QString::fromLatin1(o.procedure);
    // A 6000 by 5000 place at 5000,4000, far beyond any screen, is stored under the procedure's
    // name before it opens.
    settings.file.SaveWindow(section, {5000, 4000, 6000, 5000, true, false});
    open();
    // Only resizable windows take the stored maximised state; the fixed ShwNaz window opens
    // normal.
    EXPECT_EQ(topOf()->isMaximized(), o.resizable);
    topOf()->showNormal();
    settle();
    EXPECT_TRUE(room().contains(outer()));
    // The normal geometry after restoring is what the saved place must equal later, not the
    // maximised one.
    const QRect restored = topOf()->geometry();

    // A fixed window is not maximised again, so its saved maximised flag must stay false.
    if (o.resizable) {
        topOf()->showMaximized();
        settle();
    }
    closeAll();
    WindowPlacement saved;
    ASSERT_TRUE(settings.file.RestoreWindow(section, saved));
    EXPECT_EQ(QRect(saved.x, saved.y, saved.width, saved.height), restored);
    EXPECT_EQ(saved.maximized, o.resizable);
}

INSTANTIATE_TEST_SUITE_P(
    Program, WindowPlaces,
    ::testing::Values(Opening{"BrowseEdIzmer", 0, true}, Opening{"BrowseNSBRAZ", 0, true},
                      Opening{"SelectNSBRAZ", 0, true}, Opening{"BrowseRaszenki", 0, true},
                      Opening{"BrowseWRK:OnGroup", 0, true}, Opening{"UpdateRaszenki", ui::REQUEST::InsertRecord, true},
                      Opening{"UpdateNSBRAZ", ui::REQUEST::InsertRecord, true}, Opening{"ShwNaz", 0, false},
                      Opening{"SelectSmeta", 0, true}, Opening{"UpdateHeaders", ui::REQUEST::InsertRecord, true},
                      Opening{"UpdateGroupsWks", ui::REQUEST::InsertRecord, true},
                      Opening{"UpdateWrksInSmt", ui::REQUEST::InsertRecord, true}, Opening{"BrowseAkt", 0, true},
                      Opening{"ImprtRaszenok", 0, true}),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so the colon in
        // "BrowseWRK:OnGroup" is removed.
        QString name = QString::fromLatin1(info.param.procedure);
        return name.remove(u':').toStdString();
    });

}  // namespace
