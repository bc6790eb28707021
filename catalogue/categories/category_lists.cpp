/*
 * Runs one list window over the rate-category file in two roles: an editing browse with insert,
 * change and delete, and a plain selection list. A Role value carries everything that differs
 * between them: the procedure name, window and code-column sizes, the code heading's alignment,
 * whether editing is on, and each control's number. A number of 0 means the button is never built
 * and never handed to the browse box. Init builds the window, opens the category file, ties the
 * browse box to the list, then adds the sort order and columns. Kill closes the file only once
 * Init has opened it.
 */
#include "catalogue/categories/category_lists.h"

#include "catalogue/categories/category_rules.h"
#include "catalogue/rates/browse_wrk_on_group.h"
#include "data/thread_data.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/browse/browse_box.h"
#include "platform/ui/browse/browse_list.h"
#include "platform/ui/windows/help.h"
#include "platform/ui/windows/window_manager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using records::Level;

// The two lists differ in their buttons, and so in the numbers of their controls (0: none).
struct Role {
    // Procedure name handed to WindowManager, and also the name of the entry point that runs this
    // role.
    const char* procedure;
    // Sizes in dialog units: the window's width and height and the code column's width.
    int widthDu, heightDu, codeWidthDu;
    ui::ColumnAlign codeHeading;
    bool editing;  // in-place editing, "Расценки" and the alphabetic thumb
    // Control numbers of the buttons and the tab sheet. In kBrowse, select is 2 and help is 9; in
    // kSelect, insert, change, remove and rates are 0, so build skips those buttons.
    int select, insert, change, remove, tab, rates, close, help;
};
// Both roles give the list number 1, below every button number.
constexpr int kList = 1;
// Editing browse: select, insert, change, delete, tab sheet, rates, close and help take the
// numbers 2 to 9 in that order.
const Role kBrowse{"BrowseNSBRAZ", 254, 193, 35, ui::ColumnAlign::Centre, true, 2, 3, 4, 5, 6, 7, 8, 9};
// Selection only: select 2, tab sheet 3, close 4, help 5; the editing buttons are 0.
const Role kSelect{"SelectNSBRAZ", 184, 188, 29, ui::ColumnAlign::Left, false, 2, 0, 0, 0, 3, 0, 4, 5};

class CategoryList : public ui::WindowManager {
public:
    // role_ is a reference; both roles are namespace-level constants that outlive any window built
    // from them.
    explicit CategoryList(const Role& role) : WindowManager(QString::fromUtf8(role.procedure)), role_(role) {}

    Level Init() override
    {
        // The base Init must run first; build and the controls come after it.
        WindowManager::Init();  // the name to the error reporter; the request is taken
        // The window and its controls must exist before AddCloseButton and brw_.Init, which look
        // up controls by number.
        build();
        AddCloseButton(role_.close);
        Relate(FileId::NSBRAZ).Open();
        // Set right after Open so that Kill closes only a file that was opened.
        opened_ = true;
        // The browse box works over the list control that build registered as kList, and over the
        // opened category file.
        brw_.Init(*this, *window->control(kList), Relate(FileId::NSBRAZ));
        brw_.SelectControl = role_.select;
        if (role_.editing) {
            brw_.InsertControl = role_.insert;
            brw_.ChangeControl = role_.change;
            brw_.DeleteControl = role_.remove;
            brw_.HIDESELECT = 1;
            // The browse box passes the row buffer as void*; the casts take it to be an NSBRAZ
            // record.
            brw_.IsEmptyRow = [](const void* r) { return CategoryIsEmpty(*static_cast<const NSBRAZRecord*>(r)); };
            brw_.RefuseRow = [](const void* r) {
                // -1 accepts a row whose code is present. Otherwise the user is told of the
                // missing code and 0 is returned.
                if (!CategoryCodeMissing(*static_cast<const NSBRAZRecord*>(r))) return -1;
                TellCategoryCodeMissing();
                return 0;  // back in the code
            };
        }
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // One sort order, on the ONCATEGORIES key, with a step locator on KEY_ROOT. Only the
        // editing role gets the alphabetic thumb.
        ui::BrowseSortOrder& order = brw_.AddSortOrder(NSBRAZLayout().keyIndex("NSR:ONCATEGORIES"))
                                         .SetLocator(ui::LocatorKind::Step, ui::recordField<&NSBRAZRecord::KEY_ROOT>());
        if (role_.editing) order.SetStep(ui::ThumbStep::Alphabetic);
        addColumns();
        // Help is made the toolbar target, so the frame's help button arrives in TakeAccepted
        // under role_.help.
        brw_.SetToolbarTarget(role_.help);
        return Level::Benign;
    }

    Level TakeAccepted() override
    {
        // also the frame's help button, which the list forwards as this button
        if (FIELD() == role_.help) ui::showHelpTopic(QStringLiteral("categories"));
        // The rates check comes first because rates is 0 in the selection role, which keeps a
        // FIELD() of 0 from matching.
        if (role_.rates && FIELD() == role_.rates) showRates();
        return WindowManager::TakeAccepted();
    }

    Level Kill() override
    {
        // Closes only if Init got as far as opening the file.
        if (opened_) Relate(FileId::NSBRAZ).Close();
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    // The rates of the highlighted category, which the buffer holds; they may have moved the
    // file meanwhile.
    void showRates()
    {
        // Update runs before the nested rate browse, which works from the category the buffer
        // holds.
        Update();
        ProcRequest() = ui::REQUEST::None;
        BrowseWRKOnGroup();
        // The browse box is reread from the file, because the nested browse may have moved it.
        brw_.ResetFromFile();
    }

    void addColumns()
    {
        ui::BrowseColumn code;
        code.heading = QStringLiteral("№ п.п.");
        code.widthDu = role_.codeWidthDu;
        code.headingAlign = role_.codeHeading;
        // An 8-character text picture, the same width the edit form gives KEY_ROOT.
        code.picture = QStringLiteral("@s8");
        code.field = ui::recordField<&NSBRAZRecord::KEY_ROOT>();
        code.editable = role_.editing;
        brw_.AddField(code);
        ui::BrowseColumn name;
        name.heading = QStringLiteral("Наименование");
        name.widthDu = 80;
        name.picture = QStringLiteral("@s120");
        name.field = ui::recordField<&NSBRAZRecord::NAME>();
        name.editable = role_.editing;
        brw_.AddField(name);
    }

    void build()
    {
        // The window is an MDI child, sized from the role.
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, QStringLiteral("Категории расценок"), role_.widthDu,
                                              role_.heightDu);
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        auto* layout = new QVBoxLayout(window->content());

        // The list is registered before any button, under kList.
        ui::Control& list = ui::AddBrowseList(*window, QStringLiteral("?BROWSE:1"), kList);
        list.widget()->setStatusTip(QStringLiteral("Browsing Records"));
        auto* sheet = new QTabWidget;
        sheet->addTab(new QWidget, QStringLiteral("по Категориям"));
        sheet->setDocumentMode(true);
        layout->addWidget(sheet);
        layout->addWidget(list.widget(), 1);

        // One row per possible button: control name, caption, status message, tooltip, number from
        // the role, and icon resource name.
        const struct {
            const char* name;
            const char* caption;
            const char* message;
            const char* tip;
            int number;
            const char* icon;
        } specs[] = {
            {"?SELECT:2", "&Выбрать", "Выбрать текущую запись", "Выбрать текущую запись", role_.select, "mark"},
            {"?INSERT:3", "&Добавить", "Добавление новой записи", "Добавление новой записи", role_.insert, "insert"},
            {"?CHANGE:3", "&Изменить", "Редактирование текущей записи", "Редактирование\nтекущей записи", role_.change,
             "edit"},
            {"?DELETE:3", "&Удалить", "Удаление текущей записи", "Удаление текущей записи", role_.remove, "delete"},
            {"?BROWSERASZENKI", "Расценки", "Просмотр и редактирование всех расценок данного справочника",
             "Просмотр и редактирование\nвсех расценок данного справочника", role_.rates, "ditto"},
            {"?CLOSE", "Закрыть", "Закрыть окно", "Закрыть окно", role_.close, "wizcncl"},
            {"?HELP", "Помощь", "Вызов справки", "", role_.help, "help"},
        };
        auto* listButtons = new QHBoxLayout;
        auto* windowButtons = new QHBoxLayout;
        windowButtons->addStretch();
        for (const auto& spec : specs) {
            // Buttons numbered 0 in the role are not created; in the selection role that is
            // insert, change, delete and "Расценки".
            if (!spec.number) continue;
            auto* button = new QPushButton(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(spec.icon))),
                                           QString::fromUtf8(spec.caption));
            // the plain selection list says nothing more of its buttons
            if (role_.editing) {
                button->setStatusTip(QString::fromUtf8(spec.message));
                button->setToolTip(QString::fromUtf8(spec.tip));
            }
            window->add(ui::CREATE::Button, QString::fromUtf8(spec.name), button, spec.number);
            (spec.number == role_.close || spec.number == role_.help ? windowButtons : listButtons)->addWidget(button);
            // The sheet is registered right after the button numbered just below it, so
            // registration follows numbering: after delete (5) for tab 6 in the browse, after
            // select (2) for tab 3 in the selection list.
            if (spec.number == role_.remove || (!role_.editing && spec.number == role_.select))
                window->add(ui::CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, role_.tab);
        }
        listButtons->addStretch();
        layout->addLayout(listButtons);
        layout->addLayout(windowButtons);
    }

    const Role& role_;
    ui::BrowseBox brw_;
    ui::vsMouseWheelClass wheel_;
    bool opened_ = false;
};

}  // namespace

// The editing browse of rate categories.
void BrowseNSBRAZ()
{
    CategoryList window(kBrowse);
    window.Run();
}

// The selection list of rate categories.
void SelectNSBRAZ()
{
    CategoryList window(kSelect);
    window.Run();
}
