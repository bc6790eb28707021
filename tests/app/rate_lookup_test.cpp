// The rate catalogue and the work-line form as the program registers them: "В Смету" opens the
// form, whose "Справочник" opens the catalogue again as its lookup, and the rate picked there
// goes into the line.
#include "app/frame/procedures.h"
#include "catalogue/rates/browse_raszenki.h"
#include "data/globals.h"
#include "platform/ui/windows/procedures.h"
#include "tests/catalogue/catalogue_windows.h"
#include "tests/support/mdi_frame.h"
#include "tests/support/program_settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>

namespace {

using namespace Qt::StringLiterals;

enum Catalogue { kSelect = 2, kPut = 6 };
enum LineForm { kLookup = 1, kCode = 8, kName = 17, kOk = 39 };

struct RateLookup : test::CatalogueWindows {
    RateLookup() { registerProgramProcedures(); }
    ~RateLookup() override { GLO::CurrentSmeta = 0; }

    void addLineFixture()
    {
        addCategories({{"1", u"Земляные работы"_s}});
        addRates({{"1", "01-001", u"Разработка грунта"_s, "м3"}, {"1", "01-002", u"Засыпка траншей"_s, "м3"}});
        addRecords(FileId::Headers, 1, [](int) { DFL().NUMBER = 7; });
        addRecords(FileId::GroupsWks, 1, [](int) {
            GRO().NUMSMET = 7;
            GRO().NUMINSMETA = 3;
        });
        GLO::CurrentSmeta = 7;
    }
};

// The frame the catalogue opens in as the program's MDI child; it outlives the windows.
struct RateLookupInTheFrame : test::MdiFrame, RateLookup {
    static QWidget* windowOf(ui::Window* w) { return w->topWidget()->window(); }
    // The window is in front of `below`: a window the window manager keeps above it (its
    // transient), or the frame's topmost child; and it is the active one.
    static bool inFrontOf(ui::Window* w, QWidget* below)
    {
        QWindow* own = windowOf(w)->windowHandle();
        for (QWindow* t = own ? own->transientParent() : nullptr; t; t = t->transientParent())
            if (t == below->windowHandle()) return true;
        return false;
    }
    static bool active(ui::Window* w)
    {
        return test::pumpUntil([w] { return QApplication::activeWindow() == windowOf(w); }, 2000);
    }
};

TEST_F(RateLookup, TheLineFormTakesTheRatePickedInTheCatalogueItsButtonOpens)
{
    addLineFixture();
    call([] { BrowseRaszenki(); });
    ASSERT_TRUE(window->control(kPut)->isEnabled());
    press(window, kPut);
    ui::Window* form = top();
    ASSERT_NE(form, window);
    press(form, kLookup);
    ui::Window* lookup = top();
    ASSERT_NE(lookup, form);
    EXPECT_FALSE(lookup->control(kPut)->isEnabled());
    EXPECT_FALSE(lookup->control(kSelect)->isHidden());
    click(lookup, 1);
    press(lookup, kSelect);
    ASSERT_EQ(top(), form);
    EXPECT_EQ(text(form, kCode), "01-002");
    EXPECT_EQ(text(form, kName), u"Засыпка траншей"_s);
    messages.answer(BUTTON_NO);  // no further line
    press(form, kOk);
    ASSERT_EQ(top(), window);
    EXPECT_EQ(stored(FileId::WrksInSmt,
                     [] { return QStringLiteral("%1/%2 %3").arg(NSB().CODER).arg(NSB().GRINSMETA).arg(NSB().NRAS.toQString()); }),
              std::vector<QString>{"7/3 01-002"});
}

TEST_F(RateLookupInTheFrame, EachWindowOpensInFrontOfItsCallerAndHandsTheFrontBackAsItCloses)
{
    addLineFixture();
    call([] { BrowseRaszenki(); });
    auto* catalogue = qobject_cast<QMdiSubWindow*>(window->topWidget());
    ASSERT_TRUE(catalogue);
    ASSERT_TRUE(active(window));
    press(window, kPut);
    ui::Window* form = top();
    ASSERT_NE(form, window);
    EXPECT_TRUE(inFrontOf(form, &frame));
    EXPECT_TRUE(active(form));
    // the lookup cannot be inside the frame, under the form: it is a window over the form
    press(form, kLookup);
    ui::Window* lookup = top();
    ASSERT_NE(lookup, form);
    EXPECT_TRUE(inFrontOf(lookup, windowOf(form)));
    EXPECT_TRUE(active(lookup));
    const QPointer<QWidget> lookupWindow = windowOf(lookup);
    EXPECT_NE(lookupWindow, windowOf(form));
    click(lookup, 1);
    press(lookup, kSelect);
    ASSERT_EQ(top(), form);
    EXPECT_TRUE(active(form));
    EXPECT_TRUE(!lookupWindow || !lookupWindow->isVisible());
    EXPECT_EQ(text(form, kCode), "01-002");
    // the line stored, the catalogue is the frame's front child again
    messages.answer(BUTTON_NO);
    press(form, kOk);
    ASSERT_EQ(top(), window);
    EXPECT_TRUE(active(window));
    EXPECT_EQ(area->activeSubWindow(), catalogue);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).value(area->subWindowList().size() - 1), catalogue);
}

// The catalogue used as a lookup from a work-line form, then opened from the menu, opens where it
// was last in the frame; the lookup reopens where it was over the form.
TEST_F(RateLookupInTheFrame, TheLookupAndTheFramesChildKeepPlacesOfTheirOwn)
{
    addLineFixture();
    test::ProgramSettings settings;
    // places the catalogue can take: no smaller than what it holds needs
    const QRect inFrame(20, 30, 760, 400), overForm(40, 90, 720, 420);
    call([] { BrowseRaszenki(); });
    window->setPlacement({inFrame.x(), inFrame.y(), inFrame.width(), inFrame.height()});
    ui::post(thread, EVENT::CloseWindow);
    ASSERT_TRUE(ended());

    for (int round = 1; round <= 2; ++round) {
        call([] {
            ProcRequest() = ui::REQUEST::InsertRecord;
            ui::callProcedure(u"UpdateWrksInSmt"_s);
        });
        press(window, kLookup);
        ui::Window* lookup = top();
        ASSERT_NE(lookup, window);
        if (round == 1)
            lookup->setPlacement({overForm.x(), overForm.y(), overForm.width(), overForm.height()});
        else
            EXPECT_EQ(lookup->topWidget()->geometry(), overForm);
        press(lookup, kSelect);
        messages.answer(BUTTON_NO);  // the line is not stored
        ui::post(thread, EVENT::CloseWindow);
        ASSERT_TRUE(ended());

        call([] { BrowseRaszenki(); });
        EXPECT_EQ(window->topWidget()->geometry(), inFrame) << "round " << round;
        ui::post(thread, EVENT::CloseWindow);
        ASSERT_TRUE(ended());
    }
}

}  // namespace
