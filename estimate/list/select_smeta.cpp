/*
 * Shows the estimate headers in a browsable window from which one estimate is picked, and, unless
 * only viewing, added, changed or deleted. SelectSmeta builds an EstimateList and runs it. Init
 * builds the widgets, opens the Headers file, ties the browse box to the list and its buttons,
 * restores the window and adds the sort orders and columns. TakeAccepted acts on the accepted
 * control, and Kill closes the file if Init opened it, then saves the window. The tab sheet above
 * the list chooses the browse's order: by number, by name or by date.
 */
#include "estimate/list/select_smeta.h"

#include "data/globals.h"
#include "data/thread_data.h"
#include "estimate/headers/update_headers.h"
#include "platform/core/message.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/browse/browse_box.h"
#include "platform/ui/browse/browse_list.h"
#include "platform/ui/windows/help.h"
#include "platform/ui/windows/window_manager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using records::Level;

// Control numbers, starting at 1, so Select is 2 and Copy is 9. build registers each control under
// its number, with the tab sheet taking CurrentTab right after Delete. Init, TakeAccepted and the
// browse find controls only by these numbers.
enum Control { List = 1, Select, Insert, Change, Delete, CurrentTab, Close, Help, Copy };

using ui::fieldColumn;

// The estimate list window. brw_ drives the list from the Headers file, and the window's buttons
// feed TakeAccepted by control number.
class EstimateList : public ui::WindowManager {
public:
    EstimateList() : WindowManager(QStringLiteral("SelectSmeta")) {}

    Level Init() override
    {
        WindowManager::Init();  // the name to the error reporter; the request is taken
        // build has to run before anything that looks a control up by number, since it creates the
        // window and every control.
        build();
        AddCloseButton(Close);
        // When the window is opened to pick a record, Close acts as its cancel.
        const bool selecting = REQUEST == ui::REQUEST::SelectRecord;
        if (selecting) CANCELCONTROL = Close;
        Relate(FileId::Headers).Open();
        // Kill closes Headers only when this flag is set, so a window killed before this point
        // leaves the file alone.
        opened_ = true;
        // The browse is tied to the list control and to Headers only after the file is open.
        brw_.Init(*this, *window->control(List), Relate(FileId::Headers));
        brw_.SelectControl = Select;
        brw_.HIDESELECT = 1;
        // Only a request other than viewing hands insert, change and delete to the browse. In view
        // mode those three buttons are hidden, which leaves picking and closing.
        if (REQUEST != ui::REQUEST::ViewRecord) {
            brw_.InsertControl = Insert;
            brw_.ChangeControl = Change;
            brw_.DeleteControl = Delete;
        } else {
            for (int button : {Insert, Change, Delete}) window->control(button)->hide();
        }
        brw_.ASKPROCEDURE = 1;
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // Sort orders and columns come after Open. addSortOrders reads the CurrentTab control,
        // which build registered.
        addSortOrders();
        addFields();
        brw_.SetToolbarTarget(Help);
        return Level::Benign;
    }

    // Every procedure call, whatever its number, opens the header update form.
    void CallProcedure(int) override { UpdateHeaders(); }

    Level TakeAccepted() override
    {
        // FIELD() is the number of the accepted control, matched against the Control values.
        switch (FIELD()) {
        case Select:
            // the browse has put the highlighted header into the buffer; an empty list chooses nothing
            if (!brw_.page().empty()) {
                // The chosen number goes both to NumSmeta and to the global current estimate.
                NumSmeta = DFL().NUMBER;
                GLO::CurrentSmeta = DFL().NUMBER;
                Reset();
            }
            break;
        case Help: ui::showHelpTopic(QStringLiteral("SelectSmeta")); break;  // also the frame's help button
        case Copy: Message(QStringLiteral("Извините, будет доступно в следующей версии")); break;
        default: break;
        }
        // The base class still handles every accepted control once the cases here are done.
        return WindowManager::TakeAccepted();
    }

    Level Kill() override
    {
        // The file is closed only if Init got as far as opening it.
        if (opened_) Relate(FileId::Headers).Close();
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    void addSortOrders()
    {
        const records::Layout& layout = HeadersLayout();
        // Each order is found by its key's name in the headers layout and gets a stepping locator
        // on that key's field. Number and date step numerically, the name alphabetically.
        brw_.AddSortOrder(layout.keyIndex("DFL:BYNUM"))
            .SetLocator(ui::LocatorKind::Step, ui::recordField<&HeadersRecord::NUMBER>())
            .SetStep(ui::ThumbStep::Numeric);
        brw_.AddSortOrder(layout.keyIndex("DFL:BYNAME"))
            .SetLocator(ui::LocatorKind::Step, ui::recordField<&HeadersRecord::NAME>())
            .SetStep(ui::ThumbStep::Alphabetic);
        brw_.AddSortOrder(layout.keyIndex("DFL:BYDATA"))
            .SetLocator(ui::LocatorKind::Step, ui::recordField<&HeadersRecord::DATEACT>())
            .SetStep(ui::ThumbStep::Numeric);
        // tab 2 by name, tab 3 by date, any other by number
        auto* sheet = qobject_cast<QTabWidget*>(window->control(CurrentTab)->widget());
        // The tab is read each time the browse asks. For example, currentIndex 1 gives 2, the
        // by-name order added second, and index 0 gives 1. The result counts the orders in the
        // order they were added above.
        brw_.ChooseSortOrder = [sheet] {
            const int tab = sheet->currentIndex() + 1;
            return tab == 2 || tab == 3 ? tab : 1;
        };
    }

    void addFields()
    {
        using ui::ColumnAlign;
        // All the columns below sit under this one group heading.
        brw_.AddGroup(QStringLiteral("Основная информация"), 464, 4);
        // Each column gives its caption, width, alignment, a picture and the record field it
        // shows.
        brw_.AddField(fieldColumn("№ п.п.", 23, ColumnAlign::Right, 2, "@n_6", ui::recordField<&HeadersRecord::NUMBER>()));
        ui::BrowseColumn name = fieldColumn("Название сметы", 105, ColumnAlign::Left, 2, "@s100",
                                       ui::recordField<&HeadersRecord::NAME>());
        name.endsLine = true;  // basis and customer on the row's second line
        brw_.AddField(name);
        brw_.AddField(fieldColumn("Основание составления сметы", 188, ColumnAlign::Left, 25, "@s40",
                             ui::recordField<&HeadersRecord::OSNOV>()));
        brw_.AddField(fieldColumn("Заказчик", 80, ColumnAlign::Left, 2, "@s40", ui::recordField<&HeadersRecord::ZAKAZCHIK>()));
        brw_.AddField(fieldColumn("Название объекта", 151, ColumnAlign::Left, 2, "@s100",
                             ui::recordField<&HeadersRecord::NAMEOBJECT>()));
        brw_.AddField(fieldColumn("Должность заказчика", 80, ColumnAlign::Left, 2, "@s20",
                             ui::recordField<&HeadersRecord::ZAK_DOL>()));
        brw_.AddField(fieldColumn("Ф.И.О.", 80, ColumnAlign::Left, 2, "@s30", ui::recordField<&HeadersRecord::ZAK_FIO>()));
        brw_.AddField(fieldColumn("Подрядчик", 80, ColumnAlign::Left, 2, "@s40", ui::recordField<&HeadersRecord::PODRJADCHI>()));
        brw_.AddField(fieldColumn("Должность подрядчика", 80, ColumnAlign::Decimal, 4, "@s20",
                             ui::recordField<&HeadersRecord::POD_DOL>(), ColumnAlign::Centre));
    }

    void build()
    {
        // The window is an MDI child. Its controls are placed in the layout made on its content
        // widget.
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, QStringLiteral("Выберите смету из списка"), 470, 230);
        window->setIcon(QStringLiteral(":/icons/rwfyes.png"));
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        // The stack from top to bottom is the tab strip, the list (which takes all spare height
        // through stretch 1), the list's button row and the window's button row.
        auto* layout = new QVBoxLayout(window->content());

        ui::Control& list = ui::AddBrowseList(*window, QStringLiteral("?BROWSE:1"), List);
        list.widget()->setStatusTip(QStringLiteral("Browsing Records"));

        auto* sheet = new QTabWidget;
        // The tab pages stay empty. Only the strip is used, to pick the sort order.
        for (const char* tab : {"по Номеру", "по Наименованию", "по Дате"}) sheet->addTab(new QWidget, QString::fromUtf8(tab));
        sheet->setDocumentMode(true);
        layout->addWidget(sheet);
        layout->addWidget(list.widget(), 1);

        QStyle* style = window->content()->style();
        // One entry per button: its control name, caption with accelerator, control number and
        // icon.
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
            {"?BUTTON7", "Копировать", Copy, QIcon(QStringLiteral(":/icons/copy.png"))},
        };
        auto* listButtons = new QHBoxLayout;
        auto* windowButtons = new QHBoxLayout;
        windowButtons->addStretch();
        for (const auto& spec : specs) {
            auto* button = new QPushButton(spec.icon, QString::fromUtf8(spec.caption));
            window->add(ui::CREATE::Button, QString::fromUtf8(spec.name), button, spec.number);
            (spec.number <= Delete ? listButtons : windowButtons)->addWidget(button);
            if (spec.number == Delete) {
                // the sheet is control 6, between the list's buttons and "Закрыть"
                window->add(ui::CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, CurrentTab);
            }
        }
        // The stretch after the list's buttons keeps them at the left.
        listButtons->addStretch();
        layout->addLayout(listButtons);
        layout->addLayout(windowButtons);
    }

    // The browse over Headers, set up in Init and in the two add helpers.
    ui::BrowseBox brw_;
    ui::vsMouseWheelClass wheel_;
    // Set once Init has opened Headers and read by Kill.
    bool opened_ = false;
};

}  // namespace

void SelectSmeta()
{
    // The window lives on this stack frame for as long as Run works with it.
    EstimateList window;
    window.Run();
}
