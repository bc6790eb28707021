// A window keeps its place in the settings file under its name: its normal position and size
// with its state beside it. Reopened there, a window closed minimised or maximised returns to
// its normal size when restored; whatever was stored, it opens wholly inside the frame's area
// (an MDI child) or the screen; an MDI child opened over a form keeps a place of its own.
#include "platform/core/settings_manager.h"
#include "platform/ui/windows/window.h"
#include "tests/support/mdi_frame.h"
#include "tests/support/temp_workdir.h"
#include "tests/support/ui_driver.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QSize kListNeeds(180, 120);

// The frame, the settings file and a window opened on a logical thread of its own, under a form
// of that thread when it is to open over one.
class Places : protected test::MdiFrame {
protected:
    Places() : MdiFrame({760, 560})  // inside the screen
    {
        settings.Init(".\\tolvex.ini");
        setSettingsManager(&settings);
    }
    ~Places()
    {
        setSettingsManager(nullptr);
        settings.Kill();
    }

    void open(ui::WindowKind kind, bool overForm = false, const QString& name = "Units")
    {
        end = false;
        thread = test::start([this, kind, overForm, name] {
            std::unique_ptr<ui::Window> form;
            if (overForm) {
                form = std::make_unique<ui::Window>(ui::WindowKind::Dialog, "Форма", 80, 40);
                form->open();
            }
            ui::Window w(kind, "Справочник", 100, 60);
            // what it holds needs more than a place stored small gives it
            auto* layout = new QVBoxLayout(w.content());
            auto* list = new QWidget;
            list->setMinimumSize(kListNeeds);
            layout->addWidget(list);
            w.keepPlace(name);
            w.open();
            window = &w;
            while (!end) w.wait();
            w.savePlace();
            w.close();
            window = nullptr;
        });
        ASSERT_TRUE(test::pumpUntil([this] { return window != nullptr; }));
        test::pump();
    }
    void close()
    {
        end = true;
        window->post(EVENT::Timer);
        ASSERT_TRUE(test::waitEnded(thread));
    }

    QWidget* top() const { return window->topWidget(); }
    QRect normalPlace() const
    {
        const WindowPlacement p = window->placement();
        return {p.x, p.y, p.width, p.height};
    }
    // Where the window may lie, and the window with its title bar and borders.
    QRect room() const { return top()->isWindow() ? top()->screen()->availableGeometry() : area->viewport()->rect(); }
    QRect outer() const { return top()->isWindow() ? top()->frameGeometry() : top()->geometry(); }
    QRect stored(const QString& section) const
    {
        WindowPlacement p;
        if (!settings.RestoreWindow(section, p)) return {};
        return {p.x, p.y, p.width, p.height};
    }

    test::TempWorkDir dir;
    SettingsManager settings;
    ui::ThreadId thread = 0;
    ui::Window* window = nullptr;
    bool end = false;
};

void enter(QWidget* top, Qt::WindowState state)
{
    if (state == Qt::WindowMaximized) top->showMaximized();
    if (state == Qt::WindowMinimized) top->showMinimized();
    if (state == Qt::WindowNoState) top->showNormal();
    test::pump();
}

struct Closing {
    const char* name;
    ui::WindowKind kind;
    std::vector<Qt::WindowState> states;  // the states the window passes through before it closes
    bool maximized;
    bool minimized;
};

std::ostream& operator<<(std::ostream& out, const Closing& c) { return out << c.name; }

class WindowPlacement_ : public Places, public ::testing::TestWithParam<Closing> {};

TEST_P(WindowPlacement_, TheNormalGeometryIsSavedAndRestoredWithTheState)
{
    const Closing& c = GetParam();
    const QRect normal(30, 40, 420, 260);
    open(c.kind);
    top()->setGeometry(normal);  // as the user leaves it
    test::pump();
    for (Qt::WindowState state : c.states) enter(top(), state);
    close();
    EXPECT_EQ(settings.Fetch("Units", "XPos"), "30");
    EXPECT_EQ(settings.Fetch("Units", "YPos"), "40");
    EXPECT_EQ(settings.Fetch("Units", "Width"), "420");
    EXPECT_EQ(settings.Fetch("Units", "Height"), "260");
    EXPECT_EQ(settings.Fetch("Units", "Maximize"), c.maximized ? "Yes" : "No");
    EXPECT_EQ(settings.Fetch("Units", "Minimize"), c.minimized ? "Yes" : "No");

    // reopened as it was, and closed so again, it keeps the normal place
    for (int opening = 1; opening <= 2; ++opening) {
        open(c.kind);
        EXPECT_TRUE(window->placeRestored());
        EXPECT_EQ(top()->isMaximized(), c.maximized) << "opening " << opening;
        EXPECT_EQ(top()->isMinimized(), c.minimized) << "opening " << opening;
        EXPECT_EQ(normalPlace(), normal) << "opening " << opening;
        close();
        EXPECT_EQ(stored("Units"), normal) << "opening " << opening;
    }

    open(c.kind);
    enter(top(), Qt::WindowNoState);
    EXPECT_EQ(top()->geometry(), normal);
    close();
}

using ui::WindowKind;
INSTANTIATE_TEST_SUITE_P(
    Closed, WindowPlacement_,
    ::testing::Values(
        Closing{"ChildNormal", WindowKind::MdiChild, {}, false, false},
        Closing{"ChildMaximised", WindowKind::MdiChild, {Qt::WindowMaximized}, true, false},
        Closing{"ChildMinimised", WindowKind::MdiChild, {Qt::WindowMinimized}, false, true},
        Closing{"ChildMaximisedThenMinimised", WindowKind::MdiChild, {Qt::WindowMaximized, Qt::WindowMinimized},
                false, true},
        Closing{"ChildRestoredThenMaximised", WindowKind::MdiChild,
                {Qt::WindowMinimized, Qt::WindowNoState, Qt::WindowMaximized}, true, false},
        Closing{"DialogNormal", WindowKind::Dialog, {}, false, false},
        Closing{"DialogMaximised", WindowKind::Dialog, {Qt::WindowMaximized}, true, false},
        Closing{"DialogMinimised", WindowKind::Dialog, {Qt::WindowMinimized}, false, true},
        // a top-level window minimised from maximised is maximised again when restored
        Closing{"DialogMaximisedThenMinimised", WindowKind::Dialog, {Qt::WindowMaximized, Qt::WindowMinimized},
                true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A child opened while another child of the frame is maximised opens maximised too; what it
// keeps is still its own normal size, even when it is asked to grow to show its columns.
class IntoAMaximisedFrame : public Places, public ::testing::Test {};

TEST_F(IntoAMaximisedFrame, AChildKeepsTheNormalSizeItOpensAt)
{
    open(WindowKind::MdiChild, false, "Fresh");
    const QSize normal = top()->size();
    close();
    area->addSubWindow(new QWidget)->showMaximized();
    test::pump();
    open(WindowKind::MdiChild);
    ASSERT_TRUE(top()->isMaximized());
    window->growToShow(*window->content(), window->content()->width() + 200);
    test::pump();
    EXPECT_TRUE(top()->isMaximized());
    close();
    EXPECT_EQ(stored("Units").size(), normal);
}

// --- a stored place beyond the edge

struct Beyond {
    const char* name;
    // the stored place, from the room the window lies in
    QRect (*place)(const QRect& room);
};

struct Kind {
    const char* name;
    WindowKind kind;
    bool overForm;
};

class StoredBeyondTheEdge : public Places, public ::testing::TestWithParam<std::tuple<Kind, Beyond>> {};

TEST_P(StoredBeyondTheEdge, TheWindowOpensWhollyInsideItsRoomAndNoSmallerThanItMust)
{
    const auto& [kind, beyond] = GetParam();
    open(kind.kind, kind.overForm);  // to learn its room and its frame
    const QRect room = this->room();
    const QMargins frame(top()->geometry().left() - outer().left(), top()->geometry().top() - outer().top(),
                         outer().right() - top()->geometry().right(), outer().bottom() - top()->geometry().bottom());
    const QRect place = beyond.place(room);
    close();
    const QString section = kind.overForm ? "Units:Lookup" : "Units";
    settings.SaveWindow(section, {place.x(), place.y(), place.width(), place.height(), false, false});

    open(kind.kind, kind.overForm);
    EXPECT_TRUE(room.contains(outer())) << "room " << room.x() << "," << room.y() << " " << room.width() << "x"
                                        << room.height() << "; window " << outer().x() << "," << outer().y() << " "
                                        << outer().width() << "x" << outer().height();
    const QSize fits = place.size().expandedTo(top()->minimumSizeHint()).boundedTo(room.size().shrunkBy(frame));
    EXPECT_EQ(top()->size(), fits);
    // a place that has room stays as it was
    if (const QRect kept(place.topLeft(), fits); room.contains(kept.marginsAdded(frame))) {
        EXPECT_EQ(top()->geometry(), kept);
    }
    // what it saves is where it lies
    close();
    EXPECT_EQ(stored(section).size(), fits);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredBeyondTheEdge,
    ::testing::Combine(
        ::testing::Values(Kind{"Child", WindowKind::MdiChild, false}, Kind{"Dialog", WindowKind::Dialog, false},
                          Kind{"ChildOverAForm", WindowKind::MdiChild, true}),
        ::testing::Values(
            Beyond{"Inside", [](const QRect& r) { return QRect(r.x() + 20, r.y() + 30, 300, 200); }},
            Beyond{"PastTheBottomRight", [](const QRect& r) { return QRect(r.right() - 40, r.bottom() - 20, 300, 200); }},
            Beyond{"AboveTheTopLeft", [](const QRect& r) { return QRect(r.x() - 500, r.y() - 400, 300, 200); }},
            // a maximised window's size stored as its normal one, at the title bar's height
            Beyond{"AsLargeAsTheRoom", [](const QRect& r) { return QRect(r.x(), r.y() + 19, r.width(), r.height()); }},
            Beyond{"LargerThanTheRoom", [](const QRect& r) { return QRect(r.x() + 10, r.y() + 10, 3000, 2000); }},
            // smaller than what it holds needs, at the bottom: grown to that, it stays inside
            Beyond{"TooSmallAtTheBottom", [](const QRect& r) { return QRect(r.x() + 10, r.bottom() - 60, 60, 40); }})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// --- one procedure as the frame's MDI child and as a lookup over a form

class LookupAndChild : public Places, public ::testing::Test {};

TEST_F(LookupAndChild, NeitherTakesTheOthersPlace)
{
    const QRect inFrame(20, 30, 400, 300), overForm(300, 200, 350, 250);
    open(WindowKind::MdiChild);
    window->setPlacement({inFrame.x(), inFrame.y(), inFrame.width(), inFrame.height()});
    close();
    open(WindowKind::MdiChild, true);
    EXPECT_FALSE(window->placeRestored());
    window->setPlacement({overForm.x(), overForm.y(), overForm.width(), overForm.height()});
    close();
    EXPECT_EQ(stored("Units"), inFrame);
    EXPECT_EQ(stored("Units:Lookup"), overForm);

    for (int round = 1; round <= 2; ++round) {
        open(WindowKind::MdiChild);
        EXPECT_EQ(top()->geometry(), inFrame) << "round " << round;
        close();
        open(WindowKind::MdiChild, true);
        EXPECT_EQ(top()->geometry(), overForm) << "round " << round;
        close();
    }
}

}  // namespace
