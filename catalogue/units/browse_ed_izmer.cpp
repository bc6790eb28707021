/*
 * A child window listing the units of the EdIzmer file, with an incremental search entry, a single
 * editable column and buttons to select, insert, change and delete. Init builds the widgets, opens
 * the file and hands the list control and the file to a BrowseBox. That box is then given the
 * button numbers, a sort key with its locator, the column, and a test for rows left empty. Kill
 * closes the file only if Init opened it. Both the Help button and the help that the list forwards
 * end in TakeAccepted.
 */
#include "catalogue/units/browse_ed_izmer.h"

#include "data/thread_data.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/browse/browse_box.h"
#include "platform/ui/browse/browse_list.h"
#include "platform/ui/windows/entry.h"
#include "platform/ui/windows/help.h"
#include "platform/ui/windows/window_manager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using records::Level;

// Numbered from 1 in this order. The button loop in build depends on Select to Delete (5 to 8)
// lying below Close (9) and on Help (10) lying above it.
enum Control { List = 1, CurrentTab, Prompt1, Search, Select, Insert, Change, Delete, Close, Help };

class UnitsWindow : public ui::WindowManager {
public:
    UnitsWindow() : WindowManager(QStringLiteral("BrowseEdIzmer")) {}

    Level Init() override
    {
        WindowManager::Init();  // the name to the error reporter; the request is taken
        build();
        AddCloseButton(Close);
        Relate(FileId::EdIzmer).Open();
        opened_ = true;
        // Comes after build and after the file is opened, because it needs both the List control
        // and the open file.
        brw_.Init(*this, *window->control(List), Relate(FileId::EdIzmer));
        brw_.SelectControl = Select;
        brw_.InsertControl = Insert;
        brw_.ChangeControl = Change;
        brw_.DeleteControl = Delete;
        brw_.HIDESELECT = 1;
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // The search entry drives an incremental locator on EDIZM, the field that the only column
        // shows, and the thumb steps alphabetically.
        brw_.AddSortOrder(EdIzmerLayout().keyIndex("EDI:KeyEdIzm"))
            .SetLocator(ui::LocatorKind::Incremental, ui::recordField<&EdIzmerRecord::EDIZM>(), Search)
            .SetStep(ui::ThumbStep::Alphabetic);
        ui::BrowseColumn unit;
        unit.heading = QStringLiteral("Ед. Измерения");
        unit.widthDu = 80;
        unit.picture = QStringLiteral("@S25");
        unit.field = ui::recordField<&EdIzmerRecord::EDIZM>();
        // Units are edited in the list itself, in this column.
        unit.editable = true;
        brw_.AddField(unit);
        // A blank unit would be stored but never listed (the key leaves blank values out), so
        // it could never be seen, changed or deleted again: such a row is abandoned instead.
        brw_.IsEmptyRow = [](const void* r) { return static_cast<const EdIzmerRecord*>(r)->EDIZM.isBlank(); };
        brw_.SetToolbarTarget(Help);
        return Level::Benign;
    }

    Level TakeAccepted() override
    {
        // also the frame's help button, which the list forwards as this button
        if (FIELD() == Help) ui::showHelpTopic(QStringLiteral("units"));
        return WindowManager::TakeAccepted();
    }

    Level Kill() override
    {
        // Guarded so that a Kill before Init opened the file closes nothing.
        if (opened_) Relate(FileId::EdIzmer).Close();
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    void build()
    {
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, QStringLiteral("Единицы измерения"), 208, 193);
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        auto* layout = new QVBoxLayout(window->content());

        // A stretch factor of 1 gives the list all the extra height when the window grows.
        ui::Control& list = ui::AddBrowseList(*window, QStringLiteral("?BROWSE:1"), List);
        list.widget()->setStatusTip(QStringLiteral("Browsing Records"));
        layout->addWidget(list.widget(), 1);

        auto* sheet = new QTabWidget;
        auto* tab = new QWidget;
        auto* tabLayout = new QHBoxLayout(tab);
        sheet->addTab(tab, QStringLiteral("ед. Измерения"));
        window->add(ui::CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, CurrentTab);
        auto* prompt = new QLabel(QStringLiteral("Поиск:"));
        window->add(ui::CREATE::Prompt, QStringLiteral("?PROMPT1"), prompt, Prompt1);
        // the locator's search text, kept apart from the record buffer
        ui::Entry* search = ui::newEntry(25, true);
        search->setToolTip(QStringLiteral("Ед. Измерения"));
        search->setStatusTip(QStringLiteral("Ед. Измерения"));
        window->add(ui::CREATE::Entry, QStringLiteral("?EDI:EDIZM"), search, Search);
        tabLayout->addWidget(prompt);
        tabLayout->addWidget(search, 1);
        layout->addWidget(sheet);

        // the list's buttons in one row, closing and help in another, so that the window keeps
        // its width
        auto* listButtons = new QHBoxLayout;
        auto* windowButtons = new QHBoxLayout;
        windowButtons->addStretch();
        QStyle* style = window->content()->style();
        const struct {
            const char* name;
            const char* caption;
            int number;
            QIcon icon;
        } specs[] = {
            {"?SELECT:2", "&Выбрать", Select, QIcon(QStringLiteral(":/icons/mark.png"))},
            {"?INSERT:3", "&Добавить", Insert, QIcon(QStringLiteral(":/icons/insert.png"))},
            {"?CHANGE:3", "&Изменить", Change, QIcon(QStringLiteral(":/icons/edit.png"))},
            {"?DELETE:3", "&Удалить", Delete, QIcon(QStringLiteral(":/icons/delete.png"))},
            {"?CLOSE", "Закрыть", Close, style->standardIcon(QStyle::SP_DialogCancelButton)},
            {"?HELP", "Помощь", Help, QIcon(QStringLiteral(":/icons/help.png"))},
        };
        // Select, Insert, Change and Delete go in the upper row. Close and Help follow a stretch
        // in the lower row, so they sit at its right.
        for (const auto& spec : specs) {
            auto* button = new QPushButton(spec.icon, QString::fromUtf8(spec.caption));
            window->add(ui::CREATE::Button, QString::fromUtf8(spec.name), button, spec.number);
            (spec.number < Close ? listButtons : windowButtons)->addWidget(button);
        }
        layout->addLayout(listButtons);
        layout->addLayout(windowButtons);
    }

    ui::BrowseBox brw_;
    ui::vsMouseWheelClass wheel_;
    // True once Init has opened EdIzmer; Kill closes it only then.
    bool opened_ = false;
};

}  // namespace

// Also opened by the rate form to pick a unit, which it then reads from EDI().EDIZM.
void BrowseEdIzmer()
{
    UnitsWindow window;
    window.Run();
}
