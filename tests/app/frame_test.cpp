// The program's frame with its start-up and shut-down, run as the program runs them:
// ProgramMain on a logical thread in a working folder of its own, the frame driven through its
// actions and posted events, its questions answered from the dialog script.
#include "app/frame/help_window.h"
#include "app/frame/procedures.h"
#include "app/program/full_window_drag.h"
#include "app/program/program_main.h"
#include "app/program/program_resources.h"
#include "data/error_reporter.h"
#include "data/globals.h"
#include "data/thread_data.h"
#include "platform/core/ini_file.h"
#include "platform/ui/addons/system_event_sources.h"
#include "platform/ui/addons/system_messages.h"
#include "platform/ui/dialogs/file_dialog.h"
#include "platform/ui/dialogs/printer.h"
#include "platform/ui/dialogs/printer_setup_dialog.h"
#include "platform/ui/threads/dialog_script.h"
#include "platform/ui/windows/popup_menu.h"
#include "platform/ui/windows/toolbar_state.h"
#include "platform/ui/windows/window_manager.h"
#include "tests/support/estimate_files.h"
#include "tests/support/raw_sqlite.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_workdir.h"
#include "tests/support/ui_driver.h"

#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using records::Level;
using test::contentsOf;

// Test literals are UTF-8 and are compared with Qt strings through this.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Action texts and message texts are matched exactly as the program shows them, ampersands
// included.
const char* const kInsert = "Добавить";
const char* const kArchive = "Восстановить из архива";
const char* const kExit = "В&ыход";
const char* const kRestoreQuestion =
    "Вы хотите восстановить сметы из архива? Все текущие настройки будут заменены на архивные";
const char* const kSaveQuestion = "Сохранить сметы в архив?";

// A window of another thread, as the frame's children are: an MDI child that takes the frame's
// insert and change buttons, records the controls accepted in it and may do something once it
// is open and as it closes.
class ChildWindow : public ui::WindowManager {
public:
    // Every child reports BrowseEdIzmer as its procedure, so threadOf("BrowseEdIzmer") finds these
    // too. `accepted` is a reference into the fixture, which must outlive the child's thread.
    ChildWindow(QString title, std::vector<int>& accepted, std::function<void()> onClose,
                std::function<void()> onOpen = {})
        : WindowManager(QStringLiteral("BrowseEdIzmer")), title_(std::move(title)), accepted_(accepted),
          onClose_(std::move(onClose)), onOpen_(std::move(onOpen))
    {
    }

    // The base Init comes first, so the request is taken and the name installed before the window
    // exists. The Insert and Change buttons are given after Open; the tests show the frame
    // enabling its Insert action while such a child is active.
    Level Init() override
    {
        WindowManager::Init();
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, title_, 120, 60);
        Open();
        window->setToolbarButtons({TOOLBAR::Insert, TOOLBAR::Change});
        return Level::Benign;
    }
    Level TakeWindowEvent() override
    {
        // onOpen runs on the child's thread at OpenWindow, before the base handling. The tests
        // open a message, a file dialog or a menu from it, which then waits over the list.
        if (EVENT() == EVENT::OpenWindow && onOpen_) onOpen_();
        return WindowManager::TakeWindowEvent();
    }
    Level Kill() override
    {
        // onClose runs before the base Kill, while the window is still open.
        if (onClose_) onClose_();
        return WindowManager::Kill();
    }
    Level TakeAccepted() override
    {
        // Every accepted control is recorded before the base dispatch, including forwarded toolbar
        // numbers.
        accepted_.push_back(FIELD());
        return WindowManager::TakeAccepted();
    }

private:
    QString title_;
    std::vector<int>& accepted_;
    std::function<void()> onClose_;
    std::function<void()> onOpen_;
};

// A form changing the estimate header its thread fetched, with a new name not saved yet:
// closing it asks "Сохранение записи".
class EditedHeaderForm : public ui::WindowManager {
public:
    EditedHeaderForm() : WindowManager(QStringLiteral("UpdateHeaders")) {}

    Level Init() override
    {
        WindowManager::Init();
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, u("Смета"), 160, 60);
        // For a change request PrimeUpdate keeps the fetched header in SAVED. Changing NAME
        // afterwards makes RecordChanged true, so the close path asks.
        PRIMARY = &Relate(FileId::Headers);
        // A false PrimeUpdate makes Init return Notify, and Run then skips the loop.
        if (!PrimeUpdate()) return Level::Notify;
        Open();
        DFL().NAME = "Новое";
        return Level::Benign;
    }
};

struct ProgramTest : ::testing::Test {
    // Each logical thread gets its own ThreadData, fatal errors are counted instead of ending the
    // program, and full-window dragging starts on.
    ProgramTest()
    {
        loadProgramResources();
        ui::Scheduler::instance().setStateFactory([](int id) { return std::make_unique<ThreadData>(id); });
        ErrorReporter().setFatalHandler([this] { ++fatalErrors; });
        setDragFullWindows(1);
    }
    ~ProgramTest() override
    {
        // Threads left running are ended before the handlers are reset, so a thread still closing
        // can report a fatal error to this fixture.
        endWhatIsLeft();
        ErrorReporter().setFatalHandler(nullptr);
        setDragFullWindows(1);
    }

    // ProgramMain as main() starts it, until the frame is open; the splash is closed unless kept.
    void startProgram(bool keepSplash = false)
    {
        // Globals are reset and the procedures registered before ProgramMain starts. The start
        // waits for the frame to open and for the splash thread running HelloScreen.
        InitProgramGlobals();
        registerProgramProcedures();
        program = test::start(ProgramMain);
        ASSERT_TRUE(test::pumpUntil([this] { return frame() && frame()->isOpen(); }));
        ASSERT_TRUE(test::pumpUntil([this] { return threadOf("HelloScreen") != 0; }));
        if (keepSplash) return;
        const ui::ThreadId splash = threadOf("HelloScreen");
        ui::post(splash, EVENT::CloseWindow);
        ASSERT_TRUE(test::waitEnded(splash));
    }
    // Through "В&ыход"; whether ProgramMain returned.
    bool exitProgram()
    {
        // Triggering exit does not itself end the program. The waitEnded result tells whether
        // ProgramMain returned, which a refused question can prevent.
        trigger(kExit);
        return test::waitEnded(program);
    }

    // The frame: the first window of the program's thread.
    ui::Window* frame() const
    {
        // The frame is the first window of the program's thread when it is of kind Frame; null
        // before it exists and after the thread ends.
        ui::LogicalThread* t = ui::Scheduler::instance().find(program);
        return t && !t->windows().empty() && t->windows().front()->kind() == ui::WindowKind::Frame
                   ? t->windows().front()
                   : nullptr;
    }
    // Assumes the frame exists.
    QMainWindow* mainWindow() const { return static_cast<QMainWindow*>(frame()->topWidget()); }
    QMenu* menu(const char* title) const
    {
        for (QAction* a : mainWindow()->menuBar()->actions())
            if (a->menu() && a->text() == u(title)) return a->menu();
        ADD_FAILURE() << "no menu " << title;
        return nullptr;
    }
    QAction* action(const char* text) const
    {
        // The toolbar and menus share their actions, so the first action with the exact text
        // serves both trigger and press.
        for (QAction* a : mainWindow()->findChildren<QAction*>())
            if (a->text() == u(text)) return a;
        ADD_FAILURE() << "no action " << text;
        return nullptr;
    }
    void trigger(const char* text)
    {
        if (QAction* a = action(text)) a->trigger();
    }
    // A click on the toolbar button of the action named `text`, as the user gives it.
    void press(const char* text)
    {
        // The toolbar widget of the action is clicked, taking the path of a user's click rather
        // than the action's own trigger.
        QAction* a = action(text);
        for (QToolBar* bar : mainWindow()->findChildren<QToolBar*>())
            if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(a))) return button->click();
        ADD_FAILURE() << "no toolbar button " << text;
    }
    // The frame has taken every event given to it.
    bool frameSettled() const { return ui::isWaitingIdle(program); }

    // One press of the archive button with the answers to what it asks.
    void pressArchive(std::initializer_list<unsigned> answers)
    {
        // The answers are scripted in order. The wait lasts until that many messages have been
        // shown and the frame is idle. The pump and the count checked again make any extra
        // question fail.
        ui::clearShownMessages();
        for (unsigned a : answers) ui::scriptMessageAnswer(a);
        press(kArchive);
        ASSERT_TRUE(test::pumpUntil([&] { return ui::shownMessages().size() == answers.size() && frameSettled(); }));
        test::pump(20);
        ASSERT_EQ(ui::shownMessages().size(), answers.size());
    }

    // The running thread whose window procedure is `procedure`, 0 when none has its window open.
    static ui::ThreadId threadOf(const char* procedure)
    {
        // The first running thread whose state names the procedure and whose top window is open; 0
        // when none.
        ui::Scheduler& scheduler = ui::Scheduler::instance();
        for (ui::ThreadId id : scheduler.runningThreads()) {
            ui::LogicalThread* t = scheduler.find(id);
            if (t && t->hasState() && t->state().procedureName == QString::fromLatin1(procedure) && t->topWindow() &&
                t->topWindow()->isOpen())
                return id;
        }
        return 0;
    }
    ui::ThreadId startChild(const QString& title = u("Единицы Измерения"), std::function<void()> onClose = {},
                            std::function<void()> onOpen = {})
    {
        // The child runs on a logical thread of its own, with the callbacks captured by value and
        // the fixture's `accepted` by reference, and the call returns once its window is up.
        const ui::ThreadId id = test::start([=, this] { ChildWindow(title, accepted, onClose, onOpen).Run(); });
        EXPECT_TRUE(test::waitWindow(id));
        return id;
    }
    // The form changing the estimate with number 1, which must exist, or inserting a new one
    // whose number its thread reserved as a list does.
    ui::ThreadId startEditedForm(std::uint8_t request = ui::REQUEST::ChangeRecord)
    {
        // The thread opens the headers relation itself, since the form reaches it through that
        // thread's files. An insert reserves a primed record; a change fetches header 1 by key 0.
        // ProcRequest carries the request to the form's TakeRequest, and the relation is closed
        // once Run returns.
        const ui::ThreadId id = test::start([request] {
            Relate(FileId::Headers).Open();
            if (request == ui::REQUEST::InsertRecord) {
                Access(FileId::Headers).PrimeRecord(false);
            } else {
                DFL().NUMBER = 1;
                Access(FileId::Headers).TryFetch(0);
            }
            ProcRequest() = request;
            EditedHeaderForm().Run();
            Relate(FileId::Headers).Close();
        });
        EXPECT_TRUE(test::waitWindow(id));
        return id;
    }

    static QString stored(const char* section, const char* key)
    {
        // Reads the key from tolvex.ini in the current working folder. "<missing>" stands for an
        // absent key, so the tests can tell it from an empty value.
        return IniFile::at(QDir::current().filePath("tolvex.ini")).value(section, key, "<missing>");
    }
    static QByteArray settingsBytes()
    {
        // The raw bytes are read to check section order; an absent file gives an empty array.
        QFile f("tolvex.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A test that failed half-way leaves nothing running for the next one.
    void endWhatIsLeft()
    {
        ui::Scheduler& scheduler = ui::Scheduler::instance();
        // The session is marked as ending and the frame gets EndSession. Then, for up to 50 rounds
        // of 100 ms, every non-frame top window is posted a close until no thread runs.
        if (scheduler.runningThreads().empty()) return;
        ui::setSessionEnding(true);
        if (ui::Window* f = frame()) f->post(EVENT::EndSession);
        for (int round = 0; round < 50 && !scheduler.runningThreads().empty(); ++round) {
            for (ui::ThreadId id : scheduler.runningThreads()) {
                ui::LogicalThread* t = scheduler.find(id);
                ui::Window* top = t ? t->topWindow() : nullptr;
                if (top && top->kind() != ui::WindowKind::Frame) top->post(EVENT::CloseWindow);
            }
            test::pump(100);
        }
    }

    // TempWorkDir gives the test a working folder of its own; ScriptedDialogs lets the scripted
    // answers stand in for the user.
    test::TempWorkDir dir;
    test::ScriptedDialogs dialogs;
    ui::ThreadId program = 0;
    std::vector<int> accepted;  // by the child windows
    int fatalErrors = 0;
};

// --- the toolbar's navigation buttons

TEST_F(ProgramTest, TheInsertButtonGoesToTheActiveChildOfAnotherThreadAndWithoutOneDoesNothing)
{
    startProgram();
    QAction* insert = action(kInsert);
    EXPECT_FALSE(insert->isEnabled());
    // An Accepted with the Insert number posted while the action is disabled must be taken without
    // effect. The empty message list checked later shows that nothing was asked.
    ui::post(program, EVENT::Accepted, TOOLBAR::Insert);  // as if pressed all the same
    ASSERT_TRUE(test::pumpUntil([this] { return frameSettled(); }));

    const ui::ThreadId child = startChild();
    ASSERT_TRUE(test::pumpUntil([&] { return insert->isEnabled(); }));
    press(kInsert);
    ASSERT_TRUE(test::pumpUntil([&] { return !accepted.empty(); }));
    test::pump(50);
    // One click gives exactly one accepted event, the forwarded toolbar number.
    EXPECT_EQ(accepted, std::vector<int>{TOOLBAR::Insert});  // one click, one event

    ui::post(child, EVENT::CloseWindow);
    ASSERT_TRUE(test::waitEnded(child));
    EXPECT_TRUE(test::pumpUntil([&] { return !insert->isEnabled(); }));
    // Once the child has ended, the action is disabled again, and a press reaches no window.
    press(kInsert);
    test::pump(50);
    EXPECT_EQ(accepted.size(), 1u);
    EXPECT_TRUE(ui::shownMessages().empty());
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, TheNavigationButtonsAnswerNoMessageOrDialogOpenOverAList)
{
    {
        // An empty a.csv gives the import dialog a file name to accept.
        QFile csv("a.csv");
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    }
    // The page size starts at A4, so the printer case can show that choosing A5 and then closing
    // leaves it at A4.
    ui::programPrinter().setPageSize(QPageSize(QPageSize::A4));
    struct Case {
        QString title;
        std::function<QString()> ask;            // on the list's thread: what it was answered
        std::function<void(ui::Window&)> fill;  // what the user gives it before the buttons
        QString onClose;                          // the answer of a close request
    };
    // Each case opens something modal on the list's thread at open: a message, an open-file dialog
    // or the printer setup. `fill` gives it input, and `onClose` is the answer a posted close must
    // give: Cancel, an empty name, or the unchanged A4.
    const Case cases[] = {
        {u("Сохранение записи"),
         [] {
             return QString::number(Message(u("Вы хотите записать изменения для этой записи?"), u("Сохранение записи"),
                                             MessageIcon::Question, BUTTON_YES | BUTTON_NO | BUTTON_CANCEL,
                                             BUTTON_CANCEL));
         },
         [](ui::Window&) {}, QString::number(BUTTON_CANCEL)},
        {u("Импорт"), [] { return ui::askOpenFileName(u("Импорт"), QDir::currentPath(), {}); },
         [](ui::Window& w) { QTest::keyClicks(w.content()->findChild<QLineEdit*>("fileNameEdit"), "a.csv"); }, QString()},
        {u("Настройка печати"),
         [] {
             ui::printerSetup();
             return QPageSize::name(ui::programPrinter().pageLayout().pageSize().id());
         },
         [](ui::Window& w) {
             auto* sizes = w.content()->findChild<ui::PrinterSetupDialog*>()->findChildren<QComboBox*>().at(1);
             sizes->setCurrentIndex(sizes->findData(int(QPageSize::A5)));
         },
         QPageSize::name(QPageSize::A4)},
    };
    startProgram();
    QMdiArea* area = mainWindow()->findChild<QMdiArea*>();
    QAction* insert = action(kInsert);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        accepted.clear();
        std::optional<QString> answer;
        // `ask` runs from the child's onOpen, so `answer` stays empty while the nested window is
        // open.
        const ui::ThreadId child = startChild(u("Единицы Измерения"), {}, [&] { answer = c.ask(); });
        ui::Window* nested = test::waitWindowTitled(child, c.title);
        ASSERT_TRUE(nested);
        c.fill(*nested);
        // the user clicks the frame's toolbar: the list is the area's active window again
        auto* list = static_cast<QMdiSubWindow*>(ui::Scheduler::instance().find(child)->windows().front()->topWidget());
        mainWindow()->activateWindow();
        area->setActiveSubWindow(list);
        ASSERT_EQ(area->activeSubWindow(), list);
        // While a nested window is open over the list, Insert stays disabled. The click and the
        // Accepted events posted with both numbers must all be dropped without answering the
        // nested window.
        EXPECT_FALSE(insert->isEnabled());
        press(kInsert);
        for (int button : {TOOLBAR::Insert, TOOLBAR::Change}) frame()->post(EVENT::Accepted, button);  // pressed all the same
        ASSERT_TRUE(test::pumpUntil([this] { return frameSettled(); }));
        test::pump(50);
        EXPECT_FALSE(answer.has_value());
        // The nested window is still the one the child's thread waits in.
        EXPECT_EQ(test::waitWindow(child), nested);

        // Closing the nested window gives the case's answer, and Insert is enabled again with the
        // list active; the list itself took none of the earlier presses.
        nested->post(EVENT::CloseWindow);
        ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.onClose);
        EXPECT_TRUE(test::pumpUntil([&] { return insert->isEnabled(); }));
        test::pump(20);
        EXPECT_TRUE(accepted.empty());  // nor did the list under it take them
        ui::post(child, EVENT::CloseWindow);
        ASSERT_TRUE(test::waitEnded(child));
    }
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, EveryToolbarControlIsThereUnderItsNumberAndEveryButtonShowsAsTheFrameFirstOpens)
{
    startProgram();
    // The frame opens 800 wide.
    ASSERT_EQ(mainWindow()->width(), 800);
    QStringList hidden;
    int buttons = 0;
    for (const auto& c : frame()->controls()) {
        if (c->type() != ui::CREATE::Button) continue;
        ++buttons;
        if (!c->widget()->isVisible()) hidden << c->name();
    }
    // 19 button controls, none hidden at the first opening, and a control under each number from
    // 3001 to 3021.
    EXPECT_EQ(buttons, 19);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
    for (int number = 3001; number <= 3021; ++number) EXPECT_TRUE(frame()->control(number)) << number;
    EXPECT_TRUE(exitProgram());
}

// --- the procedures the frame starts

TEST_F(ProgramTest, ItemsStartTheirWindowsOnThreadsOfTheirOwnAndThoseNotBuiltYetAreDisabled)
{
    startProgram();
    // the estimate editor asks for its estimate first: with its list closed it ends after its message
    for (const bool onToolbar : {false, true}) {
        const char* item = onToolbar ? "Выбор сметы из списка" : "&Открыть смету";
        SCOPED_TRACE(item);
        EXPECT_TRUE(action(item)->isEnabled());
        onToolbar ? press(item) : trigger(item);
        ASSERT_TRUE(test::pumpUntil([&] { return threadOf("SelectSmeta") != 0; }));
        const ui::ThreadId started = threadOf("SelectSmeta");
        ui::scriptMessageAnswer(BUTTON_NO);
        ui::post(started, EVENT::CloseWindow);
        ASSERT_TRUE(test::waitEnded(started));
    }
    struct Case {
        const char* item;
        const char* procedure;
    };
    // Each item starts its procedure on a thread other than the program's, and a posted close ends
    // it.
    for (const Case& c : {Case{"&Импорт Расценок", "ImprtRaszenok"}, Case{"Справочник Расценок", "BrowseRaszenki"},
                          Case{"Категории расценок", "BrowseNSBRAZ"},
                          Case{"Единицы Измерения", "BrowseEdIzmer"}, Case{"&Установки", "ShwNaz"},
                          Case{"&О программе", "ShowAbout"}}) {
        SCOPED_TRACE(c.item);
        EXPECT_TRUE(action(c.item)->isEnabled());
        trigger(c.item);
        ASSERT_TRUE(test::pumpUntil([&] { return threadOf(c.procedure) != 0; }));
        const ui::ThreadId started = threadOf(c.procedure);
        EXPECT_NE(started, program);
        ui::post(started, EVENT::CloseWindow);
        ASSERT_TRUE(test::waitEnded(started));
    }
    EXPECT_TRUE(exitProgram());
}

// --- the edit items

TEST_F(ProgramTest, CutCopyAndPasteActOnTheFocusedControlWhateverItsKind)
{
    startProgram();
    trigger("&Установки");
    ASSERT_TRUE(test::pumpUntil([] { return threadOf("ShwNaz") != 0; }));
    ui::Window* settings = ui::Scheduler::instance().find(threadOf("ShwNaz"))->topWindow();
    // Settings controls are looked up by their field names.
    auto* entry = qobject_cast<QLineEdit*>(settings->control(QStringLiteral("?FIRMNAME"))->widget());
    auto* spin = qobject_cast<QAbstractSpinBox*>(settings->control(QStringLiteral("?GLO:MATERCOEFF"))->widget());
    ASSERT_TRUE(entry && spin);
    QApplication::clipboard()->setText(u("Ромашка"));
    entry->setFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return QApplication::focusWidget() == entry; }));
    // The edit items act on the focused widget of the settings thread: a paste into the line edit,
    // then a copy and a cut of the spin box's selected text.
    trigger("&Вставить");
    ASSERT_TRUE(test::pumpUntil([&] { return entry->text() == u("Ромашка"); }));

    spin->setFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return QApplication::focusWidget() == spin; }));
    spin->selectAll();
    trigger("&Копировать");
    ASSERT_TRUE(test::pumpUntil([&] { return QApplication::clipboard()->text() == spin->text(); }));
    trigger("В&ырезать");
    ASSERT_TRUE(test::pumpUntil([&] { return spin->text().isEmpty(); }));
    EXPECT_TRUE(exitProgram());
}

// --- the unit list

TEST_F(ProgramTest, TheUnitItemOpensTheUnitListOnAThreadOfItsOwnWhereTheToolbarAddsAndHelpShows)
{
    startProgram();
    QAction* units = action("Единицы Измерения");
    ASSERT_TRUE(units->isEnabled());
    // The list's Insert opens an editor in control 1. Typing the two characters and Return stores
    // the record, which is checked straight through SQLite.
    units->trigger();
    ui::ThreadId list = 0;
    ASSERT_TRUE(test::pumpUntil([&] { return (list = threadOf("BrowseEdIzmer")) != 0; }));
    EXPECT_NE(list, program);
    ui::Window* window = ui::Scheduler::instance().find(list)->topWindow();
    EXPECT_EQ(window->title(), u("Единицы измерения"));

    QAction* insert = action(kInsert);
    ASSERT_TRUE(test::pumpUntil([&] { return insert->isEnabled(); }));
    press(kInsert);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (editor = window->control(1)->widget()->findChild<QLineEdit*>()) != nullptr; }));
    for (QChar c : u("кг")) {
        // Key events carry only text with key code 0, as typed characters arrive.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The wait lasts until the unit file holds exactly one row.
    ASSERT_TRUE(test::pumpUntil([] { return RawConnection("EDIZMER.TPS").column("SELECT EDIZM FROM records").size() == 1; }));
    EXPECT_EQ(RawConnection("EDIZMER.TPS").column("SELECT EDIZM FROM records"), std::vector<std::string>{"кг"});

    static_cast<QPushButton*>(window->control(10)->widget())->click();  // "Помощь"
    // The help window is a single instance, and its title comes from the list's help page.
    ASSERT_TRUE(test::pumpUntil([] { return HelpWindow::instance() && HelpWindow::instance()->isVisible(); }));
    EXPECT_EQ(HelpWindow::instance()->browser()->documentTitle(), u("Единицы измерения"));
    HelpWindow::instance()->close();

    static_cast<QPushButton*>(window->control(9)->widget())->click();  // "Закрыть"
    // Control 9 closes the list and ends its thread.
    ASSERT_TRUE(test::waitEnded(list));
    EXPECT_TRUE(exitProgram());
}

// --- the window menu

TEST_F(ProgramTest, TheWindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    startProgram();
    QMenu* windows = menu("&Окна");
    // the entries after the arrangement items, as the menu shows them, the active one marked
    auto entries = [&] {
        // aboutToShow is emitted so that the menu rebuilds its entries. Window entries start at
        // the fifth action, and a checked entry gets a leading "*".
        emit windows->aboutToShow();
        QStringList out;
        const QList<QAction*> items = windows->actions();
        for (qsizetype i = 4; i < items.size(); ++i) out << (items[i]->isChecked() ? "*" : "") + items[i]->text();
        return out;
    };
    EXPECT_EQ(entries(), QStringList());
    const ui::ThreadId first = startChild(u("Первое"));
    startChild(u("Второе"));
    // Windows are numbered in the order they opened, and the last one opened is active.
    EXPECT_EQ(entries(), QStringList({u("&1 Первое"), u("*&2 Второе")}));

    // Triggering the first entry makes "Первое" active.
    windows->actions()[4]->trigger();
    EXPECT_EQ(entries(), QStringList({u("*&1 Первое"), u("&2 Второе")}));

    ui::post(first, EVENT::CloseWindow);
    ASSERT_TRUE(test::waitEnded(first));
    const QStringList remaining = {u("*&1 Второе")};
    test::pumpUntil([&] { return entries() == remaining; }, 1000);  // the area activates the next window in its time
    EXPECT_EQ(entries(), remaining);
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, ArrangingIconsLinesTheMinimisedWindowsUpAlongTheBottomWithoutOverlap)
{
    startProgram();
    // The frame is made smaller so that the five icons must fit along a narrower area.
    mainWindow()->resize(420, 500);
    std::vector<QMdiSubWindow*> icons;
    for (const char* title : {"Первое", "Второе", "Третье", "Четвёртое", "Пятое"}) {
        auto* sub = qobject_cast<QMdiSubWindow*>(test::waitWindow(startChild(u(title)))->topWidget());
        ASSERT_TRUE(sub);
        sub->showMinimized();
        icons.push_back(sub);
    }
    QMdiArea* area = icons.front()->mdiArea();
    const ui::ThreadId open = startChild(u("Развёрнутое"));  // a window that is not minimised stays put
    QWidget* normal = test::waitWindow(open)->topWidget();
    normal->move(30, 40);
    // All icons are dragged to one place, so the arrangement has to move every one.
    for (QMdiSubWindow* sub : icons) sub->move(60, 70);  // dragged about by the user

    trigger("&Упорядочить значки");
    ASSERT_TRUE(test::pumpUntil([&] { return frameSettled(); }));
    const QRect viewport = area->viewport()->rect();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        // Each icon lies inside the viewport and overlaps none before it. The first sits on the
        // viewport's bottom, and the window that is not minimised stays where it was.
        EXPECT_TRUE(viewport.contains(icons[i]->geometry()));
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(icons[i]->geometry().intersects(icons[j]->geometry())) << j;
    }
    EXPECT_EQ(icons.front()->geometry().bottom(), viewport.bottom());
    EXPECT_EQ(normal->pos(), QPoint(30, 40));
    EXPECT_TRUE(exitProgram());
}

// --- the archive button

TEST_F(ProgramTest, TheArchiveButtonAsksToRestoreThenToSaveAndDoesWhatIsAnswered)
{
    test::EstimateFiles files;
    // EstimateFiles writes the estimate files into the working folder. contentsOf("") takes the
    // records of the working files, and contentsOf("sav/") those of the archive.
    files.fill();
    const auto first = contentsOf("");
    startProgram();

    // No and No: both questions are checked for caption, icon and buttons, no sav folder is made,
    // and the files are unchanged.
    pressArchive({BUTTON_NO, BUTTON_NO});
    const auto& asked = ui::shownMessages();
    EXPECT_EQ(asked[0].text, u(kRestoreQuestion));
    EXPECT_EQ(asked[0].caption, u("Предупреждение!"));
    EXPECT_EQ(asked[1].text, u(kSaveQuestion));
    EXPECT_EQ(asked[1].caption, u("Сметы"));
    for (const ui::ShownMessage& m : asked) {
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
        EXPECT_EQ(m.buttons, unsigned(BUTTON_YES | BUTTON_NO));
    }
    EXPECT_FALSE(QDir("sav").exists());
    EXPECT_EQ(contentsOf(""), first);

    // Saving copies the working files into sav/ record for record.
    pressArchive({BUTTON_NO, BUTTON_YES});
    EXPECT_EQ(contentsOf("sav/"), first);

    files.addHeader(3, "Новая смета");
    files.addGroup(3, 1, "Новый раздел");
    const auto changed = contentsOf("");
    // After a change, No and No leave both the archive and the working files as they were.
    pressArchive({BUTTON_NO, BUTTON_NO});
    EXPECT_EQ(contentsOf("sav/"), first);
    EXPECT_EQ(contentsOf(""), changed);

    // Yes to restore brings back the archived records; the second No leaves the archive as it was.
    pressArchive({BUTTON_YES, BUTTON_NO});
    EXPECT_EQ(contentsOf(""), first);
    EXPECT_EQ(contentsOf("sav/"), first);
    EXPECT_EQ(fatalErrors, 0);
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, TheArchiveIsAConsistentCopyWhileAnotherThreadWrites)
{
    startProgram();
    int written = 0;
    bool stop = false;
    // The writer adds header, group and line under one number each round, pausing 2 ms, while the
    // frame saves.
    const ui::ThreadId writer = test::start([&] {
        test::EstimateFiles files;
        while (!stop) {
            const std::string name = "Смета " + std::to_string(++written);
            files.addHeader(written, name.c_str());
            files.addGroup(written, 1, name.c_str());
            files.addLine(written, 1, 1, name.c_str());
            ui::pause(2);
        }
    });
    ASSERT_TRUE(test::pumpUntil([&] { return written >= 3; }));
    pressArchive({BUTTON_NO, BUTTON_YES});
    const int writtenAtTheSave = written;
    // The writer goes on past the save, so estimates copied after it would show.
    ASSERT_TRUE(test::pumpUntil([&] { return written > writtenAtTheSave + 2; }));
    stop = true;
    ASSERT_TRUE(test::waitEnded(writer));

    // every estimate in the archive whole, and those written after the save absent
    const auto archived = contentsOf("sav/");
    const auto working = contentsOf("");
    // The header count of the archive bounds every archived file. Each must hold that many
    // records, equal to the start of the working file, so no estimate is copied in part.
    const std::size_t estimates = archived[0].size();
    EXPECT_GE(estimates, 3u);
    EXPECT_LE(estimates, std::size_t(writtenAtTheSave));
    for (std::size_t file = 0; file < archived.size(); ++file) {
        ASSERT_EQ(archived[file].size(), estimates) << file;
        EXPECT_TRUE(std::equal(archived[file].begin(), archived[file].end(), working[file].begin())) << file;
    }
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, RestoringWithoutAWholeArchiveChangesNothing)
{
    // Missing has never been saved, Partial lacks the groups file, and Foreign has that file
    // replaced by bytes that are not records. A restore changes nothing in any case; Partial and
    // Foreign add a message answered with OK.
    enum class Archive { Missing, Partial, Foreign };
    struct Case {
        Archive archive;
        std::vector<QString> messages;
    };
    const Case cases[] = {
        {Archive::Missing, {u(kRestoreQuestion), u(kSaveQuestion)}},
        {Archive::Partial, {u(kRestoreQuestion), u("Архив неполон: восстановление не выполнено."), u(kSaveQuestion)}},
        {Archive::Foreign, {u(kRestoreQuestion), u("Не удалось восстановить сметы из архива."), u(kSaveQuestion)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.archive));
        // A fresh working folder for each case.
        test::TempWorkDir own;
        test::EstimateFiles files;
        files.fill();
        startProgram();
        if (c.archive != Archive::Missing) {
            pressArchive({BUTTON_NO, BUTTON_YES});
            const QString groups = QString::fromStdString("sav/" + GroupsWksLayout().diskName);
            ASSERT_TRUE(QFile::remove(groups));
            if (c.archive == Archive::Foreign) {
                QFile f(groups);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("not a record file\r\n");
            }
            // A header added after the save would show if a restore took place.
            files.addHeader(3, "После сохранения");
        }
        const auto before = contentsOf("");

        // Without an archive no extra message is shown, so only the two questions are answered.
        if (c.archive == Archive::Missing)
            pressArchive({BUTTON_YES, BUTTON_NO});
        else
            pressArchive({BUTTON_YES, BUTTON_OK, BUTTON_NO});
        std::vector<QString> shown;
        for (const ui::ShownMessage& m : ui::shownMessages()) shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(contentsOf(""), before);
        EXPECT_TRUE(exitProgram());
    }
}

// --- closing and opening again

TEST_F(ProgramTest, PresetsAreWrittenBeforePreservedWithTheValuesAsTheFrameClosed)
{
    startProgram();
    // Globals changed while the program runs; the child's close sets Director during the exit.
    FirmName = "ООО Ромашка";
    GLO::Nakrutki[2] = *Decimal::parse("12.5");
    GLO::NakrutkiName[2] = "Накладные расходы";
    GLO::MaterCoeff = *Decimal::parse("1.15");
    // a window that changes a setting as the frame closes it
    startChild(u("Установки"), [] { Director = "Петров"; });
    // Both sections are written, presets first, with the values held as the frame closed.
    ASSERT_TRUE(exitProgram());

    const QByteArray bytes = settingsBytes();
    ASSERT_TRUE(bytes.contains("[presets]"));
    ASSERT_TRUE(bytes.contains("[Preserved]"));
    EXPECT_LT(bytes.indexOf("[presets]"), bytes.indexOf("[Preserved]"));
    for (const char* section : {"presets", "Preserved"}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(stored(section, "FirmName"), u("ООО Ромашка"));
        EXPECT_EQ(stored(section, "DIrector"), u("Петров"));
    }
    // The element of index 2 is stored under a key ending in 2.
    EXPECT_EQ(stored("presets", "GLO:Nakrutki2"), "12.5");
    EXPECT_EQ(stored("presets", "GLO:NakrutkiName2"), u("Накладные расходы"));
    EXPECT_EQ(stored("Preserved", "GLO:MaterCoeff"), "1.15");
}

TEST_F(ProgramTest, PresetsReadAsTheFrameOpensWinOverPreserved)
{
    QFile f("tolvex.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // presets holds only DIrector. The expected result takes Director from presets and FirmPhone
    // from Preserved, while FirmName stays empty although Preserved has it.
    f.write("[Preserved]\r\nFirmName=Old firm\r\nDIrector=Old director\r\nFirmPhone=123\r\n"
            "[presets]\r\nDIrector=New director\r\n");
    f.close();
    startProgram();
    EXPECT_EQ(FirmName, QString());
    EXPECT_EQ(Director, QString("New director"));
    EXPECT_EQ(FirmPhone, QString("123"));
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, TheFrameReopensWhereItWasClosed)
{
    // In the normal case the geometry comes back. A maximised frame reopens maximised and returns
    // to the placed geometry on showNormal.
    const QRect placed(40, 50, 700, 480);
    for (bool maximized : {false, true}) {
        SCOPED_TRACE(maximized);
        test::TempWorkDir own;
        startProgram();
        mainWindow()->setGeometry(placed);
        // The new geometry must be in effect before exit, or the place saved would be the old one.
        ASSERT_TRUE(test::pumpUntil([&] { return mainWindow()->geometry() == placed; }));
        if (maximized) {
            mainWindow()->showMaximized();
            ASSERT_TRUE(test::pumpUntil([&] { return mainWindow()->geometry() != placed; }));
        }
        ASSERT_TRUE(exitProgram());

        startProgram();
        EXPECT_EQ(mainWindow()->isMaximized(), maximized);
        if (maximized) mainWindow()->showNormal();
        test::pumpUntil([&] { return mainWindow()->geometry() == placed; }, 1000);
        EXPECT_EQ(mainWindow()->geometry(), placed);
        EXPECT_TRUE(exitProgram());
    }
}

TEST_F(ProgramTest, AFormWithUnsavedChangesDecidesWhetherTheProgramEnds)
{
    struct Case {
        unsigned answer;
        const char* stored;
    };
    // Cancel refuses the exit, leaving the program, frame and form running; a second exit answered
    // No then ends it. No keeps the old name, Yes writes the new one.
    const Case cases[] = {{BUTTON_CANCEL, "Старое"}, {BUTTON_NO, "Старое"}, {BUTTON_YES, "Новое"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        test::TempWorkDir own;
        {
            test::EstimateFiles files;
            files.addHeader(1, "Старое");
        }
        startProgram();
        const ui::ThreadId form = startEditedForm();
        ui::clearShownMessages();
        ui::scriptMessageAnswer(c.answer);
        trigger(kExit);
        if (c.answer == BUTTON_CANCEL) {
            ASSERT_TRUE(test::pumpUntil([&] { return ui::shownMessages().size() == 1u && frameSettled(); }));
            test::pump(50);
            EXPECT_TRUE(ui::Scheduler::instance().isRunning(program));
            EXPECT_TRUE(frame() && frame()->isOpen());
            EXPECT_TRUE(ui::Scheduler::instance().isRunning(form));
            // No tolvex.ini shows the settings were not written while the exit was refused.
            EXPECT_FALSE(QFile::exists("tolvex.ini"));
            ui::scriptMessageAnswer(BUTTON_NO);
            trigger(kExit);
        }
        ASSERT_TRUE(test::waitEnded(program));
        EXPECT_EQ(ui::shownMessages().front().caption, u("Сохранение записи"));
        // The headers file always holds a single record, the one changed or not.
        EXPECT_EQ(test::rowsOf(HeadersLayout().diskName, HeadersLayout()).size(), 1u);
        test::EstimateFiles files;
        files.header.NUMBER = 1;
        // Header 1 is fetched by its DFL:BYNUM key; 0 is the success the test needs.
        ASSERT_EQ(files.headers.get(HeadersLayout().keyIndex("DFL:BYNUM")), 0);
        EXPECT_EQ(files.header.NAME.toQString(), u(c.stored));
    }
}

TEST_F(ProgramTest, TheEndOfTheSessionEndsTheProgramInOrderWithoutAsking)
{
    {
        test::EstimateFiles files;
        files.addHeader(1, "Старое");
    }
    startProgram();
    startEditedForm();
    // The insert form reserves a primed record, so the headers file has two rows while it is open.
    startEditedForm(ui::REQUEST::InsertRecord);
    ASSERT_EQ(test::rowsOf(HeadersLayout().diskName, HeadersLayout()).size(), 2u);  // the number reserved
    FirmName = "ООО Ромашка";
    // ENDSESSION is answered 1, and the program ends with every thread and no answers scripted.
    EXPECT_EQ(ui::injectSystemMessage(ui::WM::ENDSESSION, 1), 1);
    ASSERT_TRUE(test::waitEnded(program));
    EXPECT_TRUE(ui::Scheduler::instance().runningThreads().empty());
    // the forms' questions taken as No: the change not written, the reserved record abandoned
    EXPECT_EQ(test::rowsOf(HeadersLayout().diskName, HeadersLayout()).size(), 1u);
    // The settings are still written to both sections.
    test::EstimateFiles files;
    files.header.NUMBER = 1;
    ASSERT_EQ(files.headers.get(HeadersLayout().keyIndex("DFL:BYNUM")), 0);
    EXPECT_EQ(files.header.NAME.toQString(), u("Старое"));
    EXPECT_EQ(stored("presets", "FirmName"), u("ООО Ромашка"));
    EXPECT_EQ(stored("Preserved", "FirmName"), u("ООО Ромашка"));
}

TEST_F(ProgramTest, SigtermEndsTheProgramWithAPopupMenuOpenOnAnotherThread)
{
    startProgram();
    std::optional<int> choice;
    // The popup opens on the child's thread as its window opens, and SIGTERM is raised while it is
    // showing.
    startChild(u("Единицы Измерения"), {}, [&] { choice = ui::popupMenu({u("&Добавить"), u("&Изменить")}, QPoint(40, 40)); });
    ASSERT_TRUE(test::pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    FirmName = "ООО Ромашка";
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(test::waitEnded(program));
    EXPECT_TRUE(ui::Scheduler::instance().runningThreads().empty());
    // The popup, ended with the program, answers 0, and the settings are still written.
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(stored("presets", "FirmName"), u("ООО Ромашка"));
}

TEST_F(ProgramTest, TheCloseAsksEachWindowOnceAndAWaitInsideACloseHandlerIsNoRefusal)
{
    struct Case {
        const char* name;
        std::function<void()> procedure;
    };
    const Case cases[] = {
        // the second window may take the address of the first
        {"a second window after the first closed",
         [this] {
             ChildWindow(u("Первое"), accepted, {}).Run();
             ChildWindow(u("Второе"), accepted, {}).Run();
         }},
        // as a lock wait does
        {"a close handler that waits", [this] { ChildWindow(u("Первое"), accepted, [] { ui::pause(300); }).Run(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempWorkDir own;
        startProgram();
        // The exit must wait for this thread and end it as well.
        const ui::ThreadId child = test::start(c.procedure);
        ASSERT_TRUE(test::waitWindow(child));
        EXPECT_TRUE(exitProgram());
        EXPECT_TRUE(test::waitEnded(child));
    }
}

TEST_F(ProgramTest, EscClosesAListButNeverTheFrame)
{
    startProgram();
    QMdiArea* area = mainWindow()->findChild<QMdiArea*>();
    area->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc with the focus in the empty area leaves the frame open.
    QApplication::sendEvent(area->viewport(), &esc);  // the focus in the empty area
    ASSERT_TRUE(test::pumpUntil([this] { return frameSettled(); }));
    test::pump(50);
    ASSERT_TRUE(frame() && frame()->isOpen());

    trigger("Единицы Измерения");
    ASSERT_TRUE(test::pumpUntil([] { return threadOf("BrowseEdIzmer") != 0; }));
    const ui::ThreadId list = threadOf("BrowseEdIzmer");
    QWidget* focus = test::waitWindow(list)->content()->focusWidget();
    ASSERT_TRUE(focus);
    // Esc on the list's focused widget ends the list's thread, and the frame stays open.
    QApplication::sendEvent(focus, &esc);
    EXPECT_TRUE(test::waitEnded(list));
    EXPECT_TRUE(frame() && frame()->isOpen());
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, TheQueryBeforeTheSessionEndsShowsTheAboutWindowAndTheEndStillComes)
{
    startProgram();
    // The query is answered 1 and starts ShowAbout. The end that follows still ends the program
    // within two seconds, with both sections written.
    EXPECT_EQ(ui::injectSystemMessage(ui::WM::QUERYENDSESSION, 0), 1);
    ASSERT_TRUE(test::pumpUntil([] { return threadOf("ShowAbout") != 0; }));
    EXPECT_EQ(ui::injectSystemMessage(ui::WM::ENDSESSION, 1), 1);
    ASSERT_TRUE(test::waitEnded(program, 2000));
    EXPECT_TRUE(ui::Scheduler::instance().runningThreads().empty());
    EXPECT_NE(stored("presets", "FirmName"), "<missing>");
    EXPECT_NE(stored("Preserved", "FirmName"), "<missing>");
}

TEST_F(ProgramTest, AWorkingFolderWithoutWritePermissionIsNamedOnceAsTheProgramStarts)
{
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        test::TempWorkDir own;
        std::optional<test::ReadOnlyFolder> readOnly;
        if (!writable) {
            // ReadOnlyFolder makes the working folder unwritable, and the one message it causes is
            // answered OK.
            readOnly.emplace();
            ui::scriptMessageAnswer(BUTTON_OK);
        }
        ui::clearShownMessages();
        startProgram();
        // The message comes only at start, and no tolvex.ini is written when the folder is
        // read-only.
        const std::vector<ui::ShownMessage> atStart = ui::shownMessages();
        ASSERT_TRUE(exitProgram());
        // nothing more is said as the program ends without its settings
        EXPECT_EQ(ui::shownMessages().size(), atStart.size());
        EXPECT_EQ(QFile::exists("tolvex.ini"), writable);
        if (writable) {
            EXPECT_TRUE(atStart.empty());
            continue;
        }
        ASSERT_EQ(atStart.size(), 1u);
        EXPECT_EQ(atStart[0].caption, u("Рабочая папка"));
        // The message names the folder's path between bars.
        EXPECT_TRUE(atStart[0].text.contains(u("|") + QDir::currentPath() + u("|"))) << atStart[0].text.toStdString();
        EXPECT_EQ(atStart[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(atStart[0].buttons, unsigned(BUTTON_OK));
    }
}

// --- the splash and the dragging layer

TEST_F(ProgramTest, TheFramesFirstAcceptedEventWithoutAControlClosesTheSplash)
{
    startProgram(/*keepSplash=*/true);
    const ui::ThreadId splash = threadOf("HelloScreen");
    // A tiling item is a control event, so the splash stays; an Accepted with no control closes
    // it.
    trigger("&Мозаикой");  // a control: the splash stays
    ASSERT_TRUE(test::pumpUntil([this] { return frameSettled(); }));
    test::pump(50);
    EXPECT_TRUE(ui::Scheduler::instance().isRunning(splash));
    frame()->post(EVENT::Accepted);
    EXPECT_TRUE(test::waitEnded(splash, 1000));
    EXPECT_TRUE(exitProgram());
}

TEST_F(ProgramTest, FullWindowDraggingIsOffWhileTheProgramRunsAndOnlyRestoredWhenItWasOn)
{
    for (int before : {1, 0}) {
        SCOPED_TRACE(before);
        test::TempWorkDir own;
        // Runs with full dragging on and then off. While the program runs, child windows use
        // rubber-band moves and resizes, and after exit the setting reads as it was before.
        setDragFullWindows(before);
        startProgram();
        const ui::ThreadId child = startChild();
        auto* sub = qobject_cast<QMdiSubWindow*>(test::waitWindow(child)->topWidget());
        ASSERT_TRUE(sub);
        EXPECT_TRUE(sub->testOption(QMdiSubWindow::RubberBandMove));
        EXPECT_TRUE(sub->testOption(QMdiSubWindow::RubberBandResize));
        ASSERT_TRUE(exitProgram());
        int after = -1;
        ASSERT_TRUE(getDragFullWindows(after));
        EXPECT_EQ(after, before);
    }
}

}  // namespace
