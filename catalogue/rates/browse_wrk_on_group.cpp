/*
 * Lists the rates of one category, the one in the category buffer's key when the window opens,
 * under a single sort order whose range holds to it. Init opens the category and rate files, fixes
 * that category in group_ and binds the list to the rate file. Insert, change and delete run the
 * rate form, and Kill closes the files only if Init opened them.
 */
#include "catalogue/rates/browse_wrk_on_group.h"

#include "catalogue/rates/update_raszenki.h"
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

// Control numbers in the same order build registers them, List first.
enum Control { List = 1, Insert, Change, Delete, CurrentTab, Close, Help };

class CategoryRates : public ui::WindowManager {
public:
    CategoryRates() : WindowManager(QStringLiteral("BrowseWRK:OnGroup")) {}

    Level Init() override
    {
        WindowManager::Init();  // the name to the error reporter; the request is taken
        build();
        AddCloseButton(Close);
        // The caller must leave the category buffer on the wanted category before running this
        // window.
        Relate(FileId::NSBRAZ).Open();
        Relate(FileId::Raszenki).Open();
        opened_ = true;
        // taken once: the rate form's lookups change the buffer while the list is open
        group_ = NSR().KEY_ROOT;
        brw_.Init(*this, *window->control(List), Relate(FileId::Raszenki));
        brw_.InsertControl = Insert;
        brw_.ChangeControl = Change;
        brw_.DeleteControl = Delete;
        // CallProcedure ignores the number, so any value here opens the rate form.
        brw_.ASKPROCEDURE = 1;
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // the range also primes a new rate's category
        brw_.AddSortOrder(RaszenkiLayout().keyIndex("WRK:ONGROUP")).SetRange(1, [this](void* record) {
            static_cast<RaszenkiRecord*>(record)->GROUP = group_;
        });
        addColumns();
        brw_.SetToolbarTarget(Help);
        return Level::Benign;
    }

    // Every procedure number runs the rate form.
    void CallProcedure(int) override { UpdateRaszenki(); }

    Level TakeAccepted() override
    {
        if (FIELD() == Help) ui::showHelpTopic(QStringLiteral("rates"));
        return WindowManager::TakeAccepted();
    }

    Level Kill() override
    {
        // Files are closed only if Init reached opening them.
        if (opened_) {
            Relate(FileId::NSBRAZ).Close();
            Relate(FileId::Raszenki).Close();
        }
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    void addColumns()
    {
        struct Spec {
            const char* heading;
            int widthDu;
            const char* picture;
            ui::RecordField field;
        };
        const Spec works[] = {
            {"Шифр ед. Расценок", 55, "@s36", ui::recordField<&RaszenkiRecord::NRAS>()},
            {"Наименование работы", 219, "@s220", ui::recordField<&RaszenkiRecord::NAME>()},
            {"Ед. Измерения", 72, "@s25", ui::recordField<&RaszenkiRecord::EDIZM>()},
        };
        const Spec prices[] = {
            {"Стоим. ед.", 39, "@n-10.2", ui::recordField<&RaszenkiRecord::CENA_TZ>()},
            {"Стоим. Ед.", 43, "@n-10.2", ui::recordField<&RaszenkiRecord::CENA_OB>()},
            {"Эксп. маш.", 35, "@n-10.2", ui::recordField<&RaszenkiRecord::EKSPLM>()},
            {"Зар.Пл.Машиниста", 68, "@n-10.2", ui::recordField<&RaszenkiRecord::ZARPLM>()},
        };
        // A heading group named "Работы", added before the work columns it heads.
        brw_.AddGroup(QStringLiteral("Работы"), 310, 3);
        for (const Spec& s : works) brw_.AddField(column(s, ui::ColumnAlign::Left));
        // Price headings share their column's right alignment, unlike the centred price headings
        // of the catalogue window.
        for (const Spec& s : prices) brw_.AddField(column(s, ui::ColumnAlign::Right));
    }

    template <class Spec>
    static ui::BrowseColumn column(const Spec& s, ui::ColumnAlign align)
    {
        // Heading and figures take the same alignment, with no indent.
        return ui::fieldColumn(s.heading, s.widthDu, align, 0, s.picture, s.field, align);
    }

    void build()
    {
        window = std::make_unique<ui::Window>(ui::WindowKind::MdiChild, QStringLiteral("Расценки  по данной категории"), 358, 190);
        window->setIcon(QStringLiteral(":/icons/find.png"));
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        window->setResizable(true);
        auto* layout = new QVBoxLayout(window->content());

        ui::Control& list = ui::AddBrowseList(*window, QStringLiteral("?BROWSE:1"), List);
        list.widget()->setStatusTip(QStringLiteral("Browsing Records"));
        // One empty tab in document mode serves only as a caption strip above the list.
        auto* sheet = new QTabWidget;
        sheet->addTab(new QWidget, QStringLiteral("по Категории справочн."));
        sheet->setDocumentMode(true);
        layout->addWidget(sheet);
        layout->addWidget(list.widget(), 1);

        const struct {
            const char* name;
            const char* caption;
            int number;
            const char* icon;
        } specs[] = {
            {"?INSERT:2", "&Добавить", Insert, "insert"}, {"?CHANGE:2", "&Изменить", Change, "edit"},
            {"?DELETE:2", "&Удалить", Delete, "delete"},  {"?CLOSE", "Закрыть", Close, "wizcncl"},
            {"?HELP", "Помощь", Help, "help"},
        };
        auto* listButtons = new QHBoxLayout;
        auto* windowButtons = new QHBoxLayout;
        // This stretch comes before Close and Help, pushing them to the right edge.
        windowButtons->addStretch();
        for (const auto& spec : specs) {
            auto* button = new QPushButton(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(spec.icon))),
                                           QString::fromUtf8(spec.caption));
            window->add(ui::CREATE::Button, QString::fromUtf8(spec.name), button, spec.number);
            (spec.number <= Delete ? listButtons : windowButtons)->addWidget(button);
            // The sheet is registered right after Delete, following the Control enum order where
            // CurrentTab comes between Delete and Close.
            if (spec.number == Delete) window->add(ui::CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, CurrentTab);
        }
        // The stretch after Insert, Change and Delete keeps them at the left.
        listButtons->addStretch();
        layout->addLayout(listButtons);
        layout->addLayout(windowButtons);
    }

    // Category copied once in Init; the range reads it for every reload and new record.
    FixedString<8> group_;
    ui::BrowseBox brw_;
    ui::vsMouseWheelClass wheel_;
    bool opened_ = false;
};

}  // namespace

// The window is built, run and destroyed within this call.
void BrowseWRKOnGroup()
{
    CategoryRates window;
    window.Run();
}
