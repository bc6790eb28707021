/*
 * Builds and runs the program's main frame: a QMainWindow with an MDI area, a menu and a two-row
 * toolbar, each menu item and button registered as a control of the frame's ui::Window under its
 * number. A triggered item posts an accepted event carrying its number back to the frame, and
 * TakeAccepted dispatches on it: navigation buttons are forwarded to the active child window, the
 * standard actions (edit, arrange, help, exit) run here, and items listed in procedureOf_ start
 * their procedure. Navigation buttons are enabled only while navigationTarget finds a child to
 * take them, and this is rechecked whenever the active child or the shared toolbar state changes.
 * Closing asks every other thread's top window to close and keeps the frame open if one of them
 * stays.
 */
#include "app/frame/main_frame.h"

#include "app/frame/archive.h"
#include "app/frame/help_window.h"
#include "app/settings/settings_file.h"
#include "app/windows/about_window.h"
#include "platform/core/message.h"
#include "platform/core/program_runner.h"
#include "platform/core/thread_state.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/addons/system_events.h"
#include "platform/ui/dialogs/printer.h"
#include "platform/ui/windows/nested_wait.h"
#include "platform/ui/windows/procedures.h"
#include "platform/ui/windows/toolbar_state.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using records::Level;

namespace {


// One button of the first toolbar row. name and number register it as a control and key it in
// actions_; text shows beside the icon, and an empty text leaves the icon alone; tip becomes the
// tool tip when not empty; icon is a file stem looked up under :/icons/.
struct ToolbarButton {
    const char* name;
    int number;
    const char* text;
    const char* tip;
    const char* icon;
};

// Laid out left to right in this order on the first row. The TOOLBAR numbers are what
// navigationTarget checks against a child's toolbarButtons().
const ToolbarButton navigationButtons[] = {
    {"?TOOLBAR:TOP", TOOLBAR::Top, "", "Перейти в начало", "vcrfirst"},
    {"?TOOLBAR:PAGEUP", TOOLBAR::PageUp, "", "на Предыдущую Страницу", "vcrprior"},
    {"?TOOLBAR:UP", TOOLBAR::Up, "", "Переход на \nпредыдущую запись", "vcrup"},
    {"?TOOLBAR:LOCATE", TOOLBAR::Locate, "", "Поиск записи", "find"},
    {"?TOOLBAR:DOWN", TOOLBAR::Down, "", "На след. Запись", "vcrdown"},
    {"?TOOLBAR:PAGEDOWN", TOOLBAR::PageDown, "", "На следующую страницу", "vcrnext"},
    {"?TOOLBAR:BOTTOM", TOOLBAR::Bottom, "", "На последнюю страницу", "vcrlast"},
    {"?TOOLBAR:SELECT", TOOLBAR::Select, "", "Выбрать текущую запись", "mark"},
    {"?TOOLBAR:INSERT", TOOLBAR::Insert, "Добавить", "Добавить новую запись", "insert"},
    {"?TOOLBAR:CHANGE", TOOLBAR::Change, "Изменить", "Редактировать запись", "edit"},
    {"?TOOLBAR:DELETE", TOOLBAR::Delete, "Удалить", "Удалить запись", "delete"},
    {"?TOOLBAR:HISTORY", TOOLBAR::History, "", "Предыдущее значение", "ditto"},
    {"?TOOLBAR:HELP", TOOLBAR::Help, "", "Помощь", "help"},
};

// Turns a UTF-8 literal, such as the Cyrillic menu texts, into a QString.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Runs one main frame on the calling thread until it closes; the frame lives only for this call.
void Main()
{
    MainFrame frame;
    frame.Run();
}

MainFrame::MainFrame() : WindowManager(QStringLiteral("Main")) {}

MainFrame::~MainFrame() = default;

// Order matters here. The ui::Window must exist over main_ before buildMenu and buildToolbar
// register their controls in it. buildMenu fills procedureOf_ before updateProcedureItems reads
// it. The button states are set last, once the presets and the saved placement are in.
Level MainFrame::Init()
{
    WindowManager::Init();
    // the platform's window set-up
    main_ = new QMainWindow;
    main_->setWindowTitle(u("Corvanel Смета 3.08.03      (16.10.2009)"));
    main_->setWindowIcon(QIcon(QStringLiteral(":/images/tincalc.png")));
    area_ = new QMdiArea;
    area_->setBackground(QBrush(QPixmap(QStringLiteral(":/images/cvtexture.png"))));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    main_->setCentralWidget(area_);
    main_->statusBar();
    main_->resize(800, 600);
    // The area is handed to ui::Window before the frame window exists; Kill clears it again before
    // the area is deleted.
    ui::Window::setMdiArea(area_);
    window = std::make_unique<ui::Window>(ui::WindowKind::Frame, main_);
    buildMenu();
    buildToolbar();
    updateProcedureItems();
    // Both signals recheck which navigation buttons apply: one fires when a different child
    // becomes active, the other when the shared toolbar state changes.
    QObject::connect(area_, &QMdiArea::subWindowActivated, main_, [this] { updateNavigationButtons(); });
    QObject::connect(&ui::ToolbarState::instance(), &ui::ToolbarState::changed, main_,
                     [this] { updateNavigationButtons(); });

    ReadPresets();
    RestoreWindow();
    Open();
    wheel_.Attach(*window);
    systemEvents_.Attach(*window, 1, 1, 1, 1);
    updateNavigationButtons();
    return Level::Benign;
}

// Undoes Init in reverse. The add-ons are detached and the placement is saved while the window
// still exists. The MDI area is unset before main_, which owns it as its central widget, is
// deleted. The ui::Window built over main_ is released before main_ goes.
Level MainFrame::Kill()
{
    systemEvents_.Detach();
    wheel_.Detach();
    SaveWindow();
    Level l = WindowManager::Kill();
    ui::Window::setMdiArea(nullptr);
    window.reset();
    delete main_;
    main_ = nullptr;
    return l;
}

// Registers a menu item as an Item control under number, with no widget of its own; triggering the
// QAction posts an accepted event with that number, which TakeAccepted dispatches on. The action
// is kept in actions_ under number so it can be enabled later. A second registration with the same
// number replaces the first there.
QAction* MainFrame::addItem(QMenu* menu, int number, const QString& name, const QString& text,
                            const QString& statusTip, const QKeySequence& key)
{
    QAction* action = menu->addAction(text);
    if (!statusTip.isEmpty()) action->setStatusTip(statusTip);
    if (!key.isEmpty()) action->setShortcut(key);
    window->add(ui::CREATE::Item, name, nullptr, number);
    QObject::connect(action, &QAction::triggered, main_, [this, number] { window->post(EVENT::Accepted, number); });
    actions_[number] = action;
    return action;
}

void MainFrame::buildMenu()
{
    QMenuBar* bar = main_->menuBar();
    QMenu* file = bar->addMenu(u("&Файл"));
    addItem(file, OpenSmeta, "?FileOpenSmeta", u("&Открыть смету"), {}, QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(file, PrinterSetup, "?PrintSetup", u("&Установки принтера..."), "Setup printer");
    addItem(file, ImportRates, "?ImportRates", u("&Импорт Расценок"), {});
    file->addSeparator();
    addItem(file, Exit, "?Exit", u("В&ыход"), "Exit this application", QKeySequence(Qt::ALT | Qt::Key_X));

    QMenu* edit = bar->addMenu(u("&Редактор"));
    addItem(edit, Cut, "?Cut", u("В&ырезать"), u("Забрать в буфер обмена"));
    addItem(edit, Copy, "?Copy", u("&Копировать"), "Copy item to Windows Clipboard", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    addItem(edit, Paste, "?Paste", u("&Вставить"), "Paste contents of Windows Clipboard",
            QKeySequence(Qt::SHIFT | Qt::Key_Insert));

    QMenu* view = bar->addMenu(u("&Просмотр"));
    addItem(view, BrowseRates, "?BrowseRaszenki", u("Справочник Расценок"), u("Справочник Расценок"),
            QKeySequence(Qt::ALT | Qt::Key_R));
    addItem(view, BrowseCategories, "?BrowseNSBRAZ", u("Категории расценок"), {});
    addItem(view, BrowseUnits, "?BrowseEdIzmer", u("Единицы Измерения"), u("Browse Единицы Измерения"),
            QKeySequence(Qt::ALT | Qt::Key_E));

    QMenu* tools = bar->addMenu(u("&Утилиты"));
    addItem(tools, Settings, "?Settings", u("&Установки"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
    addItem(tools, Calculator, "?Calculator", u("&Калькулятор"), {}, QKeySequence(Qt::ALT | Qt::Key_C));

    QMenu* windows = bar->addMenu(u("&Окна"));
    windows->menuAction()->setStatusTip(u("Создание и размещение окон"));
    addItem(windows, Tile, "?Tile", u("&Мозаикой"), u("Сделать все открытые окна видимыми"))
        ->setIcon(QIcon(QStringLiteral(":/icons/tile.png")));
    addItem(windows, Cascade, "?Cascade", u("&Каскадом"), u("Уложить открытые окна черепицей"))
        ->setIcon(QIcon(QStringLiteral(":/icons/cascade.png")));
    addItem(windows, ArrangeIcons, "?Arrange", u("&Упорядочить значки"), "Align all window icons")
        ->setIcon(QIcon(QStringLiteral(":/icons/arrange.png")));
    windows->addSeparator();
    QObject::connect(windows, &QMenu::aboutToShow, main_, [this, windows] { rebuildWindowList(windows); });

    QMenu* help = bar->addMenu(u("&Помощь"));
    help->menuAction()->setStatusTip("Windows Help");
    addItem(help, HelpContents, "?HelpContents", u("&Содержание"), "View the contents of the help file");
    addItem(help, HelpSearch, "?HelpSearch", u("&Поиск справки о..."), "Search for help on a subject");
    addItem(help, HelpOnHelp, "?HelpOnHelp", u("&Как пользоваться справкой"), "How to use Windows Help");
    help->addSeparator();
    addItem(help, About, "?About", u("&О программе"), {});

    // These items are handled by starting a procedure by name; OpenSmeta and ChooseSmeta both
    // start CurrentSmeta. updateProcedureItems enables each item only when its procedure exists.
    // TakeAccepted starts the procedure for each of them except Settings, which it starts itself.
    procedureOf_ = {{OpenSmeta, "CurrentSmeta"},         {ImportRates, "ImprtRaszenok"}, {BrowseRates, "BrowseRaszenki"},
                    {BrowseCategories, "BrowseNSBRAZ"}, {BrowseUnits, "BrowseEdIzmer"},   {About, "ShowAbout"},
                    {Settings, "ShwNaz"},               {ChooseSmeta, "CurrentSmeta"}};
}

void MainFrame::buildToolbar()
{
    // Two rows: in one the buttons need over 1000 pixels, and the frame opens 800 wide.
    auto addRow = [this] {
        QToolBar* row = main_->addToolBar(QStringLiteral("toolbar"));
        row->setMovable(false);
        row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return row;
    };
    QToolBar* toolbar = addRow();
    // Unlike addItem, the control is registered with the button widget itself, so its clicks reach
    // the window through that control. The lambda adds to whichever row toolbar points at when it
    // is called.
    auto addButton = [&](const char* name, int number, const QString& text, const QString& tip, const QIcon& icon) {
        QAction* action = toolbar->addAction(icon, text);
        if (!tip.isEmpty()) action->setToolTip(tip);
        // The button's control posts its accepted event when it is clicked; the action must not
        // post it a second time.
        window->add(ui::CREATE::Button, u(name), toolbar->widgetForAction(action), number);
        actions_[number] = action;
        return action;
    };
    for (const ToolbarButton& b : navigationButtons)
        addButton(b.name, b.number, u(b.text), u(b.tip), QIcon(QStringLiteral(":/icons/%1.png").arg(b.icon)));
    // Everything added after the break goes onto a second row below the first.
    main_->addToolBarBreak();
    window->add(ui::CREATE::Panel, u("?PANEL1:2"), nullptr, 3014);  // the separator is the break
    toolbar = addRow();
    QStyle* style = main_->style();
    addButton("?BUTTON19", ToolbarCut, {}, {}, QIcon::fromTheme("edit-cut", QIcon(":/icons/cut.png")));
    addButton("?BUTTON20", ToolbarCopy, {}, {}, QIcon::fromTheme("edit-copy", QIcon(":/icons/copy.png")));
    addButton("?BUTTON21", ToolbarPaste, {}, {}, QIcon::fromTheme("edit-paste", QIcon(":/icons/paste.png")));
    addButton("?BUTTON22", ToolbarHelp, {}, u("Вызов справки \nпо программе"),
              style->standardIcon(QStyle::SP_DialogHelpButton));
    window->add(ui::CREATE::Panel, u("?PANEL1"), toolbar->widgetForAction(toolbar->addSeparator()), 3019);
    QAction* choose = addButton("?BUTTON1:4", ChooseSmeta, u("Выбор сметы из списка"), u("Выбор сметы для работы [Ctrl-O]"), {});
    // widgetForAction can return null, so the cursor is set only when the button has a widget.
    if (QWidget* w = toolbar->widgetForAction(choose)) w->setCursor(Qt::PointingHandCursor);
    addButton("?BUTTON1:2", Archive, u("Восстановить из архива"), u("Восстановить из архива"), {});
}

// An item whose procedure is not registered stays disabled; for example, with no ShowAbout
// procedure, About is greyed out.
void MainFrame::updateProcedureItems()
{
    for (const auto& [number, name] : procedureOf_)
        if (QAction* a = actions_[number]) a->setEnabled(ui::hasProcedure(name));
}

// Returns the window a toolbar button should be forwarded to, or null. It is null when there is no
// active child, when the child runs on the frame's own thread, or when the child does not list the
// button. Otherwise the child counts only while it is still the top window of its logical thread.
ui::Window* MainFrame::navigationTarget(int button) const
{
    QMdiSubWindow* active = area_ ? area_->activeSubWindow() : nullptr;
    ui::Window* w = active ? ui::Window::of(active) : nullptr;
    if (!w || w->thread() == window->thread() || !w->toolbarButtons().count(button)) return nullptr;
    // A message, dialog or popup open over it on its thread answers only to its own controls.
    ui::LogicalThread* t = ui::Scheduler::instance().find(w->thread());
    return t && t->topWindow() == w ? w : nullptr;
}

void MainFrame::updateNavigationButtons()
{
    // Covers the numbers from TOOLBAR::Insert through TOOLBAR::Help. A number with no action is
    // skipped; each button is enabled exactly when navigationTarget would accept it.
    for (int n = TOOLBAR::Insert; n <= TOOLBAR::Help; ++n)
        if (QAction* a = actions_[n]) a->setEnabled(navigationTarget(n) != nullptr);
}

// Runs each time the Windows menu is about to show, so the list matches the children open at that
// moment.
void MainFrame::rebuildWindowList(QMenu* menu)
{
    // the list of open windows after the arrangement items
    const QList<QAction*> items = menu->actions();
    // The first four actions are Tile, Cascade, Arrange Icons and the separator added in
    // buildMenu. Everything from index 4 on is the previous window list and is deleted before the
    // rebuild.
    for (int i = 4; i < items.size(); ++i) {
        menu->removeAction(items[i]);
        delete items[i];
    }
    int n = 1;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (!sub->isVisible()) continue;
        // Visible children are numbered from 1 as accelerators, as in "&1 Title" and "&2 Title";
        // hidden ones get no entry and use up no number.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == area_->activeSubWindow());
        // the window may close while the menu is open
        QObject::connect(a, &QAction::triggered, area_, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub && sub->isVisible()) area_->setActiveSubWindow(sub);
        });
    }
}

// Example: a viewport 500 wide and 300 high with four minimised children, each 160×30. The first
// three go to y 270 at x 0, 160 and 320. The fourth would reach x 640 > 500, so it starts a new
// row at x 0, y 240.
void MainFrame::arrangeIcons()
{
    // minimised children in rows along the bottom of the area, each full row pushing the next
    // one up
    const QSize room = area_->viewport()->size();
    int x = 0;
    int bottom = room.height();
    int rowHeight = 0;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (!sub->isVisible() || !sub->isMinimized()) continue;
        const QSize size = sub->size();
        // The x > 0 test keeps a child wider than the area on its current row, instead of leaving
        // an empty row behind.
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

// Cut and ToolbarCut become Ctrl+X, Copy and ToolbarCopy become Ctrl+C, and any other item becomes
// Ctrl+V. Nothing happens when no widget has focus.
void MainFrame::standardEdit(int item)
{
    // The focused control does it as for its own key, whatever its kind (an entry, the entry
    // of a spin or a combo, a list's cell editor).
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    const Qt::Key key = item == Cut || item == ToolbarCut     ? Qt::Key_X
                        : item == Copy || item == ToolbarCopy ? Qt::Key_C
                                                              : Qt::Key_V;
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(focus, &press);
}

void MainFrame::restoreFromArchive()
{
    // Results other than Incomplete and Failed give no message.
    switch (restoreArchive()) {
    case RestoreResult::Incomplete:
        Message(archive::incompleteText(), archive::restoreWarningCaption(), MessageIcon::Exclamation, BUTTON_OK, BUTTON_OK);
        break;
    case RestoreResult::Failed:
        // said, as a failed save is: a restore that did nothing must not pass for one that worked
        Message(archive::restoreFailedText(), archive::restoreWarningCaption(), MessageIcon::Exclamation, BUTTON_OK, BUTTON_OK);
        break;
    default: break;
    }
}

// Only a failed save is reported; a successful one is silent.
void MainFrame::saveToArchive()
{
    if (!saveArchive())
        Message(archive::saveFailedText(), archive::saveFailedCaption(), MessageIcon::Exclamation, BUTTON_OK, BUTTON_OK);
}

// Handles the item number in three stages: special cases before the standard actions, then the
// standard actions themselves, then starting the item's procedure and asking the archive save
// question.
Level MainFrame::TakeAccepted()
{
    const int f = FIELD();
    // before the platform's handling
    if (f == Archive) {
        QApplication::beep();
        if (Message(u("Вы хотите восстановить сметы из архива? Все текущие настройки будут заменены на архивные"),
                    u("Предупреждение!"), MessageIcon::Exclamation, BUTTON_YES | BUTTON_NO, BUTTON_NO) == BUTTON_YES)
            restoreFromArchive();
    } else if (TOOLBAR::isForwarded(f)) {
        if (ui::Window* target = navigationTarget(f)) target->post(EVENT::Accepted, f);
        return Level::Notify;
    } else if (f == Settings) {
        ui::startProcedure(QStringLiteral("ShwNaz"));
    } else if (f == Calculator) {
        // The first of these programs that findProgram locates is started with no arguments; when
        // none is found, nothing starts.
        const QString calculator = programs::findProgram(
            {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"});
        if (!calculator.isEmpty()) programs::start(calculator, {});
        main_->update();
    }

    // the platform's handling: the standard actions
    switch (f) {
    case Exit: PostClose(); break;
    case PrinterSetup: ui::printerSetup(); break;
    case Cut:
    case Copy:
    case Paste:
    case ToolbarCut:
    case ToolbarCopy:
    case ToolbarPaste: standardEdit(f); break;
    case Tile: area_->tileSubWindows(); break;
    case Cascade: area_->cascadeSubWindows(); break;
    case ArrangeIcons: arrangeIcons(); break;
    case HelpContents:
    case ToolbarHelp: showHelp(HelpPage::Contents); break;
    case HelpSearch: showHelp(HelpPage::Search); break;
    case HelpOnHelp: showHelp(HelpPage::HowToUse); break;
    default: break;
    }

    // after it: the start actions and the save question of the archive
    if (f != Settings) {
        auto it = procedureOf_.find(f);
        if (it != procedureOf_.end()) ui::startProcedure(it->second);
    }
    if (f == Archive &&
        Message(u("Сохранить сметы в архив?"), u("Сметы"), MessageIcon::Exclamation, BUTTON_YES | BUTTON_NO, BUTTON_NO) ==
            BUTTON_YES)
        saveToArchive();
    return Level::Benign;
}

// EndSession goes straight to TakeCloseEvent without the base handling. For every other event the
// base handler runs first, and the splash thread is started or ended after it.
Level MainFrame::TakeWindowEvent()
{
    const int e = EVENT();
    if (e == EVENT::QueryEndSession) ShowAbout();
    if (e == EVENT::EndSession) {
        // The session ends: the same orderly close, without any question that waits.
        ui::setSessionEnding(true);
        return TakeCloseEvent();
    }
    Level l = WindowManager::TakeWindowEvent();
    if (e == EVENT::OpenWindow) {
        // SplashThread holds the HelloScreen thread's id while the splash may still be showing;
        // zero means there is none.
        SplashThread = ui::Scheduler::instance().start(HelloScreen);
    } else if (SplashThread && e == EVENT::Accepted) {
        // An accepted event without a control ends the splash early.
        ui::post(SplashThread, EVENT::CloseWindow);
        SplashThread = 0;
    }
    return l;
}

// Returns Notify when some other thread's window stays open; the frame then stays open and the
// session-ending flag is cleared. Otherwise the presets are written and the frame answers
// Completed with Level::Fatal.
Level MainFrame::TakeCloseEvent()
{
    if (!closeOtherThreads()) {
        ui::setSessionEnding(false);
        return Level::Notify;
    }
    WritePresets();
    RESPONSE = ui::RESPONSE::Completed;
    return Level::Fatal;
}

// Returns true once no thread but the current one is running. Returns false as soon as a thread's
// top window was asked to close, is still the same window, and its thread is idle again. Threads
// with no top window, or whose top window takes no close requests, are not asked but keep the loop
// waiting until they end, with a 10 pause between passes.
bool MainFrame::closeOtherThreads()
{
    ui::Scheduler& scheduler = ui::Scheduler::instance();
    const ui::ThreadId me = scheduler.currentId();
    // Each thread's top window is asked once, known by its id: a window opened later at the
    // same address is another window.
    std::map<ui::ThreadId, ui::WindowId> asked;
    for (;;) {
        bool others = false;
        for (ui::ThreadId id : scheduler.runningThreads()) {
            if (id == me) continue;
            others = true;
            ui::LogicalThread* t = scheduler.find(id);
            ui::Window* top = t ? t->topWindow() : nullptr;
            if (!top || !top->takesCloseRequests()) continue;  // a message waits for its answer
            // Example: thread 5's top window has id 7, so the first pass posts CloseWindow and
            // records 7. If a later pass sees 7 again with the thread idle, the close was refused.
            // If the top window is now id 9, that window is asked in turn.
            if (asked[id] != top->id()) {
                asked[id] = top->id();
                top->post(EVENT::CloseWindow);
            } else if (ui::isWaitingIdle(id)) {
                // It took the request and waits for its events again: it stays open. A thread
                // still in its close handler (a lock wait, a pause) is not idle.
                return false;
            }
        }
        if (!others) return true;
        ui::pause(10);
    }
}
