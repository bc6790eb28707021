/*
 * Runs the editor of one estimate in an MDI child window: a tree list of the estimate's header,
 * its sections and their lines, a menu of prints and exports, and a panel of buttons. Init has the
 * user pick an estimate, claims the one-editor slot in CurrentSmetaThread and loads the tree
 * collapsed; Kill gives the slot back. Menu items, buttons, keys, the toolbar and popup menus all
 * end in a few paths: commands run procedures by name, updateLoop calls the record forms and
 * rebuilds the tree, and move or navigate shift the selection. EstimateTree holds the rows and the
 * selected row, and show hands them to the list whenever its version has changed.
 */
#include "estimate/editor/current_smeta.h"

#include "data/globals.h"
#include "data/thread_data.h"
#include "estimate/editor/estimate_tree.h"
#include "estimate/editor/row_moves.h"
#include "estimate/editor/tree_rows.h"
#include "platform/core/message.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/windows/menu_bar.h"
#include "platform/ui/windows/popup_menu.h"
#include "platform/ui/windows/procedures.h"
#include "platform/ui/windows/toolbar_state.h"
#include "platform/ui/windows/window_manager.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

// Thread id of the editor that is open, or 0 when none is; a second editor's Init posts GainFocus
// to this thread instead of opening.
std::int32_t CurrentSmetaThread = 0;

namespace {

using records::Level;
using records::Position;

// Field numbers of the menus, menu items and controls; TakeAccepted switches on them as FIELD(),
// and kCommands and the popups use the same numbers.
enum Control {
    FileMenu = 1, PrintMenu, Print11, Print7, PrintAkt11, PrintAkt7, PrintDos, ExportMenu, ToExcel, ToHtml11, ToHtml7,
    ToHtmlAkt11, ToHtmlAkt7, Akt, RelTree, Panel1, PrintButton, AktButton, ButtonDown, ButtonUp, Expand, Contract,
    Close, Insert, Change, Delete,
};

// What updateLoop does for the action row: add a record for it, change its record, or delete it.
enum Action { AddRow = 1, ChangeRow, DeleteRow };

// What the menu items start (on a new thread) or call (on the editor's), by name.
struct Command {
    int control;
    const char* procedure;
    bool started;
    int mode;  // an export's mode; 0 for none
};
// Entries may share a procedure: Akt and AktButton both start BrowseAkt, and the HTML exports
// differ only in mode, e.g. ToHtml7 calls ExportSmetaToXml with the estimate and 2.
const Command kCommands[] = {
    {Print11, "PrintSmeta", true, 0},       {Print7, "Print7graph", true, 0},
    {PrintAkt11, "PrintAktGraph", true, 0}, {PrintAkt7, "PrintAkt7graph", true, 0},
    {PrintDos, "PrintToTextFile", true, 0}, {Akt, "BrowseAkt", true, 0},
    {AktButton, "BrowseAkt", true, 0},      {ToExcel, "ExportSmetaToExcel", false, 0},
    {ToHtml11, "ExportSmetaToXml", false, 1}, {ToHtml7, "ExportSmetaToXml", false, 2},
    {ToHtmlAkt11, "ExportAktToXml", false, 3}, {ToHtmlAkt7, "ExportAktToXml", false, 4},
};

// Linear search of kCommands; null for a control that runs no command, which TakeAccepted then
// handles in its switch.
const Command* commandOf(int control)
{
    for (const Command& c : kCommands)
        if (c.control == control) return &c;
    return nullptr;
}

// Captions are written as UTF-8 literals and reach Qt through this.
QString u(const char* text) { return QString::fromUtf8(text); }

// Window manager of the estimate editor; it owns the tree of rows and turns window, field, toolbar
// and key events into tree actions and procedure calls.
class EstimateEditor : public ui::WindowManager {
public:
    EstimateEditor() : WindowManager(QStringLiteral("CurrentSmeta")) {}

    Level Init() override
    {
        WindowManager::Init();  // the name to the error reporter; the request is taken
        // The choice comes before the one-editor check, so a second editor asks for an estimate
        // and only then hands the focus over and returns Fatal.
        if (!chooseEstimate()) return Level::Fatal;
        // one editor at a time: a second one hands over to it
        if (CurrentSmetaThread != 0) {
            ui::post(ui::ThreadId(CurrentSmetaThread), EVENT::GainFocus);
            return Level::Fatal;
        }
        // Only here is GuardOwner set, so only the editor that claimed the slot clears it in Kill.
        CurrentSmetaThread = std::int32_t(ui::Scheduler::instance().currentId());
        GuardOwner = CurrentSmetaThread;
        // Cleared so that later checks of ProcResponse do not see the answer SelectSmeta left.
        ProcRequest() = 0;
        ProcResponse() = 0;
        build();
        // Closing answers Cancelled when this editor was itself started to select a record, and
        // Completed otherwise.
        AddButton(Close, REQUEST == ui::REQUEST::SelectRecord ? ui::RESPONSE::Cancelled : ui::RESPONSE::Completed);
        Relate(FileId::Headers).Open();
        // Kill closes the headers file only once this is set.
        opened_ = true;
        // The tree finds its header by this number; TreeContractAll loads the root, the header
        // and, by look-ahead, whether it has sections.
        tree_.EditorEstimate = EditorEstimate;
        tree_.TreeContractAll();
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // Both globals carry the editor's estimate to the procedures it starts.
        GLO::CurrentSmeta = EditorEstimate;
        NumSmeta = EditorEstimate;
        window->setResizable(true, 160, 70);
        window->setToolbarButtons({TOOLBAR::Insert, TOOLBAR::Change, TOOLBAR::Delete, TOOLBAR::Bottom, TOOLBAR::Top,
                                   TOOLBAR::PageDown, TOOLBAR::PageUp, TOOLBAR::Down, TOOLBAR::Up});
        // Row 0 is the root row, which every load puts first.
        tree_.selected = 0;
        show();
        // These keys come back as AlertKey events and are handled by takeKey.
        for (int key : {KEY::Insert, KEY::Delete, KEY::Enter, KEY::Ctrl | KEY::Right, KEY::Ctrl | KEY::Left,
                        KEY::Ctrl | KEY::Down, KEY::Ctrl | KEY::Up})
            window->alertKey(key);
        treeList().setFocus();
        return Level::Benign;
    }

    Level Kill() override
    {
        if (opened_) Relate(FileId::Headers).Close();
        wheel_.Detach();
        SaveWindow();
        GLO::CurrentSmeta = 0;
        // An editor that handed over in Init never set GuardOwner and leaves the open editor's id
        // in place.
        if (GuardOwner != 0) CurrentSmetaThread = 0;
        return WindowManager::Kill();
    }

    // The list's selection is taken first so every action sees the row the user picked; a command
    // runs its procedure, the rest act on the tree.
    Level TakeAccepted() override
    {
        takeSelection();
        const int f = FIELD();
        if (const Command* c = commandOf(f)) {
            run(*c);
        } else {
            switch (f) {
            case PrintButton: printPopup(); break;
            case ButtonDown: move(true); break;
            case ButtonUp: move(false); break;
            case Expand:
                tree_.TreeExpandAll();
                show();
                break;
            case Contract:
                tree_.TreeContractAll();
                show();
                break;
            case Insert: updateLoop(AddRow); break;
            case Change: updateLoop(ChangeRow); break;
            case Delete: updateLoop(DeleteRow); break;
            default: break;
            }
        }
        return WindowManager::TakeAccepted();
    }

    // Events of fields other than the tree go to takeKey, which acts only on AlertKey; the tree's
    // own expand and contract events act on its action row.
    Level TakeFieldEvent() override
    {
        if (FIELD() != RelTree) return takeKey();
        takeSelection();
        switch (EVENT()) {
        case EVENT::Expanded:
            tree_.TreeExpandNode(treeList().actionRow());
            show();
            break;
        case EVENT::Contracted:
            tree_.TreeContractNode(treeList().actionRow());
            show();
            break;
        case EVENT::AlertKey: return takeKey();
        default: break;
        }
        return Level::Benign;
    }

    Level TakeWindowEvent() override
    {
        switch (EVENT()) {
        case EVENT::AlertKey: return takeKey();
        // GainFocus is posted by a second editor's Init.
        case EVENT::GainFocus: regainFocus(); return Level::Benign;
        default: return WindowManager::TakeWindowEvent();
        }
    }

protected:
    // The action row is set to the selection first, so the forms act on it; Insert, Change and
    // Delete run the update loop, the other buttons move the selection through navigate, and an
    // unknown button is left Benign.
    Level TakeToolbar(int button) override
    {
        takeSelection();
        treeList().setActionRow(tree_.selected);
        switch (button) {
        case TOOLBAR::Insert: updateLoop(AddRow); return Level::Notify;
        case TOOLBAR::Change: updateLoop(ChangeRow); return Level::Notify;
        case TOOLBAR::Delete: updateLoop(DeleteRow); return Level::Notify;
        default: break;
        }
        if (!navigate(button)) return Level::Benign;
        show();
        return Level::Notify;
    }

private:
    // --- set-up

    bool chooseEstimate()
    {
        // SelectSmeta is called as a selection; on Completed its choice is read from NumSmeta.
        ProcRequest() = ui::REQUEST::SelectRecord;
        ui::callProcedure(QStringLiteral("SelectSmeta"));
        if (ProcResponse() != ui::RESPONSE::Completed) {
            Message(u("Вы не выбрали смету для работы. |Если хотите добавить новую, вернитесь к списку смет."),
                    u("Выбор сметы"), MessageIcon::Information, BUTTON_NO);
            return false;
        }
        EditorEstimate = NumSmeta;
        if (EditorEstimate == 0)
            Message(u("Номер смеры не может быть равен нулю!"), QStringLiteral("Error"), MessageIcon::Information,
                    BUTTON_NO);
        GLO::CurrentSmeta = EditorEstimate;
        return true;
    }

    void build()
    {
        // The tree list takes the layout's stretch, the panel its fixed height below it.
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, u("Текущая смета"), 385, 200);
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        window->setIcon(QStringLiteral(":/icons/sme.png"));
        auto* layout = new QVBoxLayout(window->content());
        buildMenu();

        ui::Control& tree = ui::AddTreeList(*window, QStringLiteral("?RELTREE"), RelTree);
        auto& list = static_cast<ui::TreeList&>(*tree.widget());
        list.setToolTip(u("Нажмите правую кнопку мыши..."));
        list.setColumnWidth(window->duX(800));
        list.setSelectedBackground(TREECOLOR::SelectedBack);
        // The list reads rows straight from the tree's queue and asks the tree for each row's
        // text, so it shows whatever the tree holds at its next refresh.
        list.setQueue(&tree_.queue());
        list.setTextSource([this](int row) { return tree_.textOf(row); });
        layout->addWidget(&list, 1);

        // the panel keeps its height and follows the window's width; "Выход" keeps its size at
        // the right edge
        auto* panel = new QFrame;
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        window->add(ui::CREATE::Panel, QStringLiteral("?PANEL1"), panel, Panel1);
        auto* buttons = new QHBoxLayout(panel);
        const struct {
            const char* name;
            const char* caption;
            const char* tip;
            int number;
            const char* icon;
        } specs[] = {
            {"?BUTTON6:2", "", "Печатать сметы ", PrintButton, "print"},
            {"?BUTTON6:6", "Акт", "Акт по текущей смете", AktButton, "compose"},
            {"?BUTTONDOWN", "", "Переместить строку вниз", ButtonDown, "rowdown"},
            {"?BUTTONUP", "", "Переместить строку вверх", ButtonUp, "rowup"},
            {"?EXPAND", "&Раскрыть все", "", Expand, nullptr},
            {"?CONTRACT", "&Закрыть все", "", Contract, nullptr},
            {"?INSERT", "&Добавить", "", Insert, "insert"},
            {"?CHANGE", "&Изменить", "", Change, "edit"},
            {"?DELETE", "&Удалить", "", Delete, "delete"},
            {"?CLOSE", "Выход", "", Close, "exit"},
        };
        for (const auto& spec : specs) {
            auto* button = new QPushButton(u(spec.caption));
            if (spec.icon) button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(spec.icon))));
            if (*spec.tip) button->setToolTip(u(spec.tip));
            button->setAutoDefault(false);
            // Each button is registered under its field number, which TakeAccepted receives when
            // it is pressed.
            window->add(ui::CREATE::Button, QString::fromUtf8(spec.name), button, spec.number);
            if (spec.number == Close) buttons->addStretch();
            buttons->addWidget(button);
        }
        layout->addWidget(panel);
        // items of procedures not there yet are disabled
        window->control(AktButton)->widget()->setEnabled(ui::hasProcedure(QStringLiteral("BrowseAkt")));
    }

    void buildMenu()
    {
        menu_ = std::make_unique<ui::MenuBar>(*window);
        QMenu* file = menu_->addMenu(nullptr, FileMenu, QStringLiteral("?Menu1"), u("&Файл"));
        QMenu* print = menu_->addMenu(file, PrintMenu, QStringLiteral("?Menu2"), u("&Печать"));
        menu_->addItem(print, Print11, QStringLiteral("?Item3"), u("&11-графка"));
        menu_->addItem(print, Print7, QStringLiteral("?Item4"), u("&7-графка"));
        menu_->addSeparator(print);
        menu_->addItem(print, PrintAkt11, QStringLiteral("?Item5"), u("Акт 11 граф"));
        menu_->addItem(print, PrintAkt7, QStringLiteral("?Item6"), u("Акт 7 граф"));
        menu_->addSeparator(print);
        menu_->addItem(print, PrintDos, QStringLiteral("?Item7"), u("&В ДОС текст формат"));
        menu_->addSeparator(file);
        QMenu* exports = menu_->addMenu(file, ExportMenu, QStringLiteral("?Menu8"), u("&Экспорт сметы"),
                                        QIcon(QStringLiteral(":/icons/export.png")));
        menu_->addItem(exports, ToExcel, QStringLiteral("?Item9"), u("в &Excel"));
        menu_->addSeparator(exports);
        menu_->addItem(exports, ToHtml11, QStringLiteral("?Item10"), u("в &HTML - 11 граф "));
        menu_->addItem(exports, ToHtml7, QStringLiteral("?Item11"), u("в HTML - &7 граф"));
        menu_->addItem(exports, ToHtmlAkt11, QStringLiteral("?Item12"), u("в &HTML - Акт 11 граф"));
        menu_->addItem(exports, ToHtmlAkt7, QStringLiteral("?Item13"), u("в &HTML - Акт 7 граф"));
        menu_->addItem(nullptr, Akt, QStringLiteral("?Item14"), u("&Акт"));
        // A command's menu item is enabled only if its procedure exists; the item lookup is
        // checked because AktButton is a panel button, which build enables itself.
        for (const Command& c : kCommands)
            if (QAction* item = menu_->item(c.control)) item->setEnabled(ui::hasProcedure(u(c.procedure)));
    }

    // The tree list added in build under RelTree.
    ui::TreeList& treeList() const { return static_cast<ui::TreeList&>(*window->control(RelTree)->widget()); }

    // The list's selected row is the tree's.
    void takeSelection()
    {
        if (const int row = treeList().selectedRow(); row >= 0) tree_.selected = row;
    }
    // The tree as it is now reaches the list once, with its selected row.
    void show()
    {
        // After a reload the version differs and the list is rebuilt with the selection; a
        // selection move with no new version only selects the row.
        if (shownVersion_ != tree_.version()) {
            shownVersion_ = tree_.version();
            treeList().refresh(tree_.selected);
        } else {
            treeList().selectRow(tree_.selected);
        }
    }

    // --- commands

    void run(const Command& c)
    {
        const QString name = u(c.procedure);
        // A missing procedure does nothing, as it does for items posted by printPopup.
        if (!ui::hasProcedure(name)) return;
        // the editor's own estimate, whatever another editor's choice left in the globals
        NumSmeta = EditorEstimate;
        // Started commands run on a new thread and read NumSmeta; called exports get the number,
        // and the mode too when it is non-zero.
        if (c.started)
            ui::startProcedure(name);
        else if (c.mode == 0)
            ui::callProcedure(name, {EditorEstimate});
        else
            ui::callProcedure(name, {EditorEstimate, c.mode});
    }

    void printPopup()
    {
        NumSmeta = EditorEstimate;
        QWidget* button = window->control(PrintButton)->widget();
        const int chosen = ui::popupMenu({u("&11 - графка "), u("&7-графка"), u("в &ДОС текст"), u("HTML 11 граф"),
                                          u("HTML 7 граф")},
                                         button->mapToGlobal(QPoint(0, button->height())));
        // Choice n acts as the control at actsAs[n], posted as an Accepted event so TakeAccepted
        // runs it like the menu item, e.g. choice 3 is PrintDos; slot 0 only fills the index, and
        // a choice outside 1..5 posts nothing.
        const int actsAs[] = {0, Print11, Print7, PrintDos, ToHtml11, ToHtml7};
        if (chosen >= 1 && chosen <= 5) window->post(EVENT::Accepted, actsAs[chosen]);
    }

    Level takeKey()
    {
        if (EVENT() != EVENT::AlertKey) return Level::Benign;
        takeSelection();
        switch (KEYCODE()) {
        // Ctrl+Right and Ctrl+Left post the tree's own Expanded or Contracted event for the
        // selected row, so TakeFieldEvent expands or contracts it.
        case KEY::Ctrl | KEY::Right:
            treeList().setActionRow(tree_.selected);
            window->post(EVENT::Expanded, RelTree);
            break;
        case KEY::Ctrl | KEY::Left:
            treeList().setActionRow(tree_.selected);
            window->post(EVENT::Contracted, RelTree);
            break;
        case KEY::Ctrl | KEY::Down: move(true); break;
        case KEY::Ctrl | KEY::Up: move(false); break;
        case KEY::Enter: updateLoop(ChangeRow); break;
        case KEY::Insert: updateLoop(AddRow); break;
        case KEY::Delete:
            QApplication::beep();
            updateLoop(DeleteRow);
            break;
        // Double and right clicks count only on the tree.
        case KEY::MouseLeft2:
            if (FIELD() == RelTree) updateLoop(ChangeRow);
            break;
        case KEY::MouseRight:
            if (FIELD() == RelTree) treePopup();
            break;
        // Keys not handled stay Benign; handled ones return Notify.
        default: return Level::Benign;
        }
        return Level::Notify;
    }

    void treePopup()
    {
        const int chosen = ui::popupMenu({u("&Добавить"), u("&Изменить"), u("&Удалить"), QStringLiteral("-"),
                                          u("&Раскрыть все"), u("&Закрыть все")},
                                         QCursor::pos());
        // Choices 4 and 5 are the expand-all and contract-all items; any other value does nothing.
        switch (chosen) {
        case 1: updateLoop(AddRow); break;
        case 2: updateLoop(ChangeRow); break;
        case 3: updateLoop(DeleteRow); break;
        case 4:
            tree_.TreeExpandAll();
            show();
            break;
        case 5:
            tree_.TreeContractAll();
            show();
            break;
        default: break;
        }
    }

    // Down and Up step row by row, PageDown and PageUp go to the next row of the same level, Top
    // to the parent and Bottom to the next row of the parent's level; any other button returns
    // false and leaves the selection as it was.
    bool navigate(int button)
    {
        switch (button) {
        case TOOLBAR::Down: tree_.TreeNextRow(); break;
        case TOOLBAR::Up: tree_.TreePreviousRow(); break;
        case TOOLBAR::PageDown: tree_.TreeNextSameLevel(); break;
        case TOOLBAR::PageUp: tree_.TreePreviousSameLevel(); break;
        case TOOLBAR::Top: tree_.TreeParentRow(); break;
        case TOOLBAR::Bottom: tree_.TreeNextParentLevel(); break;
        default: return false;
        }
        return true;
    }

    // The update loop: the action on the selected row, then the navigation the form left.
    void updateLoop(int action)
    {
        for (;;) {
            // The form sets NavRequest to a toolbar button to ask for another round; clearing it
            // each time lets a form that sets nothing end the loop.
            NavRequest() = 0;
            treeList().setActionRow(tree_.selected);
            if (action == AddRow)
                insertAction();
            else if (action == ChangeRow)
                changeAction();
            else
                deleteAction();
            const int nav = NavRequest();
            if (nav == 0) break;
            // Another add beside the row: the selection goes to the parent and the next round adds
            // under it, e.g. after a line is added its section is selected and the next line goes
            // to the same section.
            if (nav == TOOLBAR::Insert) {
                tree_.TreeParentRow();
                action = AddRow;
            } else {
                // Other buttons move the selection and the same action runs again on the new row.
                navigate(nav);
            }
        }
        // The list is refreshed once, after the last round.
        show();
    }

    // The action row's level and position (-1 when there is none).
    int actionLevel() const { return tree_.levelOf(treeList().actionRow()); }
    // Callers check actionLevel first, so the action row is within the queue here.
    Position actionPosition() const { return tree_.queue()[std::size_t(treeList().actionRow())].position; }

    // Reads the record of a row again; a row whose record is gone only beeps and is rebuilt.
    bool reread(int level, Position position)
    {
        // Levels 1, 2 and 3 are read from the headers, sections and lines files; on success the
        // record is in that file's buffer (DFL, GRO or NSB), which callers then read.
        const FileId file = level == 1 ? FileId::Headers : level == 2 ? FileId::GroupsWks : FileId::WrksInSmt;
        FileAccess& access = Access(file);
        const int code = access.UseFile() == Level::Benign ? access.file().fetch(position) : records::kFileNotOpen;
        if (code == records::kNoError) return true;
        // A record not found is only beeped at; any other code, including a file that could not be
        // used, is reported as well.
        if (code != records::kRecordNotFound) access.ReportReadFailure();
        QApplication::beep();
        // The rebuild drops a row whose record is gone.
        tree_.TreeReload();
        return false;
    }

    // The panel button's state gates the same action from the toolbar, keys and popups.
    bool buttonEnabled(int control) const { return window->control(control)->isEnabled(); }

    // The form's answer; when completed, the row to remember and the rebuild.
    bool callForm(const char* form, std::uint8_t request)
    {
        // The form reads its request from ProcRequest and answers in ProcResponse.
        ProcRequest() = request;
        ui::callProcedure(u(form));
        return ProcResponse() == ui::RESPONSE::Completed;
    }
    void rebuildWith(int level, Position position)
    {
        // Marks the record for TreeReload to select again wherever it lands.
        tree_.remember(level, position);
        tree_.TreeReload();
    }
    // A row added under a row shown collapsed (or without children until now) is shown all the
    // same, selected: its parent comes out expanded.
    void rebuildWithAdded(int level, Position position, Position parent)
    {
        tree_.keepExpanded(level - 1, parent);
        rebuildWith(level, position);
    }

    void insertAction()
    {
        const int level = actionLevel();
        if (level < 0 || !buttonEnabled(Insert)) return;
        // The root row adds a new estimate header, primed empty for the form, and the new header
        // is selected after the rebuild.
        if (level == 0) {
            if (Access(FileId::Headers).PrimeRecord() != Level::Benign) return;
            if (callForm("UpdateHeaders", ui::REQUEST::InsertRecord))
                rebuildWith(1, Access(FileId::Headers).file().position());
            return;
        }
        if (level == 1) {
            // Under an estimate, a new section of it, numbered from the header just re-read into
            // DFL.
            const Position estimate = actionPosition();
            if (!reread(1, estimate)) return;
            GroupsWksLayout().clear(&GRO());
            GRO().NUMSMET = DFL().NUMBER;
            if (Access(FileId::GroupsWks).PrimeRecord(true) != Level::Benign) return;
            if (callForm("UpdateGroupsWks", ui::REQUEST::InsertRecord))
                rebuildWithAdded(2, Access(FileId::GroupsWks).file().position(), estimate);
            return;
        }
        // a line of the section, or of the section above the line
        const int sectionRow = tree_.rowAbove(treeList().actionRow(), 2);
        if (sectionRow < 0) return;
        const Position section = tree_.queue()[std::size_t(sectionRow)].position;
        if (!reread(2, section)) return;
        // A line keeps its section in one byte, so a section numbered outside
        // 0..kHighestSectionOfLines takes no lines and is refused.
        if (GRO().NUMINSMETA < 0 || GRO().NUMINSMETA > kHighestSectionOfLines) return RefuseSectionNumber();
        WrksInSmtLayout().clear(&NSB());
        // The new line is keyed by the section's estimate and section number.
        NSB().CODER = GRO().NUMSMET;
        NSB().GRINSMETA = std::uint8_t(GRO().NUMINSMETA);
        if (Access(FileId::WrksInSmt).PrimeRecord(true) != Level::Benign) return;
        if (callForm("UpdateWrksInSmt", ui::REQUEST::InsertRecord))
            rebuildWithAdded(3, Access(FileId::WrksInSmt).file().position(), section);
    }

    // Level 3, and any other value, gives the lines' form.
    static const char* formOf(int level)
    {
        return level == 1 ? "UpdateHeaders" : level == 2 ? "UpdateGroupsWks" : "UpdateWrksInSmt";
    }

    void changeAction()
    {
        const int level = actionLevel();
        if (level < 1 || !buttonEnabled(Change)) return;
        const Position position = actionPosition();
        if (!reread(level, position)) return;
        // The header's number before the form, compared afterwards only for level 1.
        const std::int16_t number = DFL().NUMBER;
        if (!callForm(formOf(level), ui::REQUEST::ChangeRecord)) return;
        if (level == 1 && DFL().NUMBER != number) {
            // the shown estimate renumbered: the editor follows it
            if (GLO::CurrentSmeta == EditorEstimate) GLO::CurrentSmeta = DFL().NUMBER;
            // The reload finds the header by EditorEstimate, so without this it would show no
            // header.
            EditorEstimate = DFL().NUMBER;
            tree_.EditorEstimate = EditorEstimate;
        }
        // The stored level may be negative for a collapsed row; TreeReload compares magnitudes.
        rebuildWith(tree_.queue()[std::size_t(treeList().actionRow())].level, position);
    }

    void deleteAction()
    {
        const int level = actionLevel();
        if (level < 1 || !buttonEnabled(Delete)) return;
        if (!reread(level, actionPosition())) return;
        // Only a completed deletion rebuilds the tree.
        if (callForm(formOf(level), ui::REQUEST::DeleteRecord)) tree_.TreeReload();
    }

    // Moves act on the selected row, which stays selected where it went.
    void move(bool down)
    {
        const int row = tree_.selected;
        const int level = tree_.levelOf(row);
        if (level < 1) return;
        const Position position = tree_.queue()[std::size_t(row)].position;
        // A refused move beeps and rebuilds; a done one remembers the moved record so the rebuild
        // selects it at its new row.
        if (!MoveTreeRow(level, position, down)) {
            QApplication::beep();
            tree_.TreeReload();
        } else {
            rebuildWith(tree_.queue()[std::size_t(row)].level, position);
        }
        show();
    }

    // Rereads the tree from the files, keeping the selected record, then raises the window:
    // restored if minimised, then made the MDI area's active sub-window or, outside one, the
    // active window.
    void regainFocus()
    {
        takeSelection();
        // Only an existing row is remembered; otherwise TreeReload keeps the row number.
        if (tree_.selected >= 0 && tree_.selected < int(tree_.queue().size())) {
            const ui::TreeRow& r = tree_.queue()[std::size_t(tree_.selected)];
            tree_.remember(r.level, r.position);
        }
        tree_.TreeReload();
        show();
        if (!Opened()) return;
        QWidget* top = window->topWidget();
        if (top->isMinimized()) top->showNormal();
        auto* sub = qobject_cast<QMdiSubWindow*>(top);
        if (sub && ui::Window::mdiArea() && ui::Window::mdiArea()->activeSubWindow() != sub)
            ui::Window::mdiArea()->setActiveSubWindow(sub);
        else if (!sub && !top->isActiveWindow())
            top->activateWindow();
    }

    // The estimate this editor shows; NumSmeta and GLO::CurrentSmeta are set from it before
    // commands and forms.
    std::int32_t EditorEstimate = 0;
    // Non-zero only in the editor that claimed CurrentSmetaThread.
    std::int32_t GuardOwner = 0;
    // The tree's failure callback: a failed read closes the window.
    EstimateTree tree_{[this] {
        if (window) window->post(EVENT::CloseWindow);
    }};
    // Version of the tree the list last showed; see show.
    unsigned shownVersion_ = 0;
    std::unique_ptr<ui::MenuBar> menu_;
    ui::vsMouseWheelClass wheel_;
    bool opened_ = false;
};

}  // namespace

// Runs one estimate editor on the calling thread, whose id becomes CurrentSmetaThread while it is
// open.
void CurrentSmeta()
{
    EstimateEditor editor;
    editor.Run();
}
