/*
 * A dialog that inserts or changes one record of the Raszenki file. It is built as a tabbed form
 * whose entry, text and spin controls are bound to fields of the WRK() buffer. Init opens the
 * EdIzmer, NSBRAZ and Raszenki files and primes the update, and only then shows the window; Kill
 * closes the files only if Init got as far as opening them. Accepting the Group entry or either
 * triangle button leads to a lookup or a list of NSBRAZ categories or of units, and each copies a
 * value back into WRK() only when one was actually chosen. Completing the form refuses a record
 * that RateUnnamed rejects and puts the focus back on the code entry.
 */
#include "catalogue/rates/update_raszenki.h"

#include "catalogue/categories/category_lists.h"
#include "catalogue/rates/rate_rules.h"
#include "catalogue/units/browse_ed_izmer.h"
#include "data/thread_data.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/windows/entry.h"
#include "platform/ui/windows/form_buttons.h"
#include "platform/ui/windows/number_entry.h"
#include "platform/ui/windows/prompt.h"
#include "platform/ui/windows/spin_box.h"
#include "platform/ui/windows/text_box.h"
#include "platform/ui/windows/window_manager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using records::Level;
using ui::Control;
namespace CREATE = ui::CREATE;

// Each field control's prompt takes the number just below it: Number 3 has its prompt at 2, Group
// 5 at 4, Code 8 at 7, Name 10 at 9 and Unit 12 at 11.
enum : int {
    Sheet = 1,
    Number = 3,
    Group = 5,
    Categories = 6,
    Code = 8,
    Name = 10,
    Unit = 12,
    Units = 13,
    Prices = 14,
    Total = 15,
    TotalPrompt = 18,
    Ok = 23,
    Cancel = 24,
};
// the procedures RunProcedure opens
enum : int { SelectCategory = 1, SelectUnit = 2 };

class RateForm : public ui::WindowManager {
public:
    RateForm() : WindowManager(QStringLiteral("UpdateRaszenki")) {}

    Level Init() override
    {
        WindowManager::Init();
        build();
        // FIRSTFIELD is set here because the end of Init selects it.
        FIRSTFIELD = Number;
        AddFile(Access(FileId::Raszenki));
        CANCELCONTROL = Cancel;
        AddButton(Cancel, ui::RESPONSE::Cancelled);
        for (FileId f : {FileId::EdIzmer, FileId::NSBRAZ, FileId::Raszenki}) Relate(f).Open();
        // Set as soon as the three files are open, so that Kill closes them even when Init returns
        // early below.
        opened_ = true;
        PRIMARY = &Relate(FileId::Raszenki);
        OKCONTROL = Ok;
        if (!PrimeUpdate()) return Level::Notify;  // a delete ends here, without the window
        RestoreWindow();
        Open();
        // Only insert and change get a title of their own; any other request keeps the caption
        // given in build.
        if (REQUEST == ui::REQUEST::InsertRecord)
            window->setTitle(QStringLiteral("Добавление расценки в справочник"));
        else if (REQUEST == ui::REQUEST::ChangeRecord)
            window->setTitle(QStringLiteral("Изменение расценки"));
        // Attached only once the window is open; Kill detaches it.
        wheel_.Attach(*window);
        // Update before and Reset after bracket each change that the code makes to WRK() outside
        // the controls; here Reset brings the primed buffer into the controls before the first
        // field is selected.
        Reset();
        window->control(FIRSTFIELD)->select();
        return Level::Benign;
    }

    // CODER, the field behind the Number entry, starts at 1.
    Level PrimeFields() override
    {
        WRK().CODER = 1;
        return Level::Benign;
    }

    void CallProcedure(int number) override
    {
        // Any number other than SelectCategory opens the unit list, so SelectUnit, the only other
        // number run here, lands in the else branch.
        if (number == SelectCategory)
            SelectNSBRAZ();
        else
            BrowseEdIzmer();
    }

    Level TakeAccepted() override
    {
        // The field's own handling runs first; the base handler's result is always what is
        // returned.
        switch (FIELD()) {
        case Group: lookUpCategory(); break;
        case Categories: chooseCategory(); break;
        case Units: chooseUnit(); break;
        default: break;
        }
        return WindowManager::TakeAccepted();
    }

    // Also when "Сохранение записи" is answered Yes, which completes the form.
    Level TakeCompleted() override
    {
        // Brings the controls' values into WRK() before RateUnnamed judges it.
        Update();
        if (RateUnnamed(WRK())) {
            TellRateUnnamed();
            // Returning Notify instead of the base result keeps the form open, with the focus on
            // the code.
            window->control(Code)->select();
            return Level::Notify;
        }
        return WindowManager::TakeCompleted();
    }

    Level Kill() override
    {
        // Guarded by opened_ because Kill can run after an Init that never opened the files.
        if (opened_)
            for (FileId f : {FileId::EdIzmer, FileId::NSBRAZ, FileId::Raszenki}) Relate(f).Close();
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    // A typed category is kept as typed when some category has it in any case; otherwise the
    // user picks one. Closing that list keeps the typed code and the focus on it, and takes back
    // the "OK" that made the code count as typed.
    void lookUpCategory()
    {
        // A blank code needs no lookup. Because categoryExists matches in any case, typing "ab"
        // where "AB" exists keeps "ab", and no list is opened.
        if (!WRK().GROUP.isBlank() && !categoryExists(WRK().GROUP)) {
            if (RunProcedure(SelectCategory, ui::REQUEST::SelectRecord) == ui::RESPONSE::Completed) {
                // Only a completed pick replaces the typed code, with the key left in the NSBRAZ
                // buffer.
                WRK().GROUP = NSR().KEY_ROOT;
            } else {
                window->discard(EVENT::Accepted, Ok);
                window->control(Group)->select();
            }
        }
        Reset();
    }

    // The category list runs as a plain list, on this thread: it moves the rate buffer and the
    // file's position with its rates, so both are put back after it, and only a category that
    // the list closed on (one that exists) replaces the code.
    void chooseCategory()
    {
        Update();
        records::FileManager& rates = Access(FileId::Raszenki);
        const records::Layout& layout = rates.layout();
        const auto* bytes = static_cast<const unsigned char*>(rates.buffer());
        // A byte copy of the whole record, layout.recordSize long, taken after Update so that it
        // holds the user's unsaved edits.
        const std::vector<unsigned char> rate(bytes, bytes + layout.recordSize);
        const records::Position position = rates.file().position();
        ProcRequest() = ui::REQUEST::None;
        BrowseNSBRAZ();
        // The saved bytes and position go back before anything else reads the Raszenki file.
        layout.copy(rates.buffer(), rate.data());
        rates.file().setPosition(position);
        // A blank key, or one that no longer exists, leaves GROUP as it was. categoryExists
        // reloads the NSBRAZ buffer as it checks.
        if (!NSR().KEY_ROOT.isBlank() && categoryExists(NSR().KEY_ROOT)) WRK().GROUP = NSR().KEY_ROOT;
        Reset();
    }

    // Only a picked unit replaces the rate's.
    void chooseUnit()
    {
        Update();
        // Anything but Completed, such as a cancel, leaves EDIZM untouched.
        if (RunProcedure(SelectUnit, ui::REQUEST::SelectRecord) == ui::RESPONSE::Completed) WRK().EDIZM = EDI().EDIZM;
        Reset();
    }

    // The category of that code, in any case, read into the NSBRAZ buffer.
    static bool categoryExists(const FixedString<8>& code)
    {
        // This overwrites KEY_ROOT in the shared NSBRAZ buffer. Any result other than kNoError, a
        // read error included, counts as no such category.
        NSR().KEY_ROOT = code;
        return Access(FileId::NSBRAZ).file().get(NSBRAZLayout().keyIndex("NSR:ONCATEGORIES")) == records::kNoError;
    }

    void build()
    {
        window = std::make_unique<ui::Window>(ui::WindowKind::Dialog, QStringLiteral("Расценки на производство работ"), 358, 174);
        window->setIcon(QStringLiteral(":/icons/import.png"));
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        RaszenkiRecord& w = WRK();
        auto* sheet = new QTabWidget;
        window->add(CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, Sheet);
        auto* page = new QWidget;
        sheet->addTab(page, QStringLiteral("Нормативная стоимость"));
        auto* grid = new QGridLayout(page);
        const QIcon triangle(QStringLiteral(":/icons/triangle.png"));

        // controls 2 to 13, each prompt before its control
        auto prompt = [&](const char* name, const char* text, int number) {
            auto* label = new QLabel(QString::fromUtf8(text));
            window->add(CREATE::Prompt, QString::fromUtf8(name), label, number);
            return label;
        };
        // The same text serves as both tooltip and status tip.
        auto hint = [](Control& c, const char* text) {
            c.widget()->setToolTip(QString::fromUtf8(text));
            c.widget()->setStatusTip(QString::fromUtf8(text));
        };
        QLabel* numberPrompt = prompt("?WRK:CODER:PROMPT", "№ п.п.:", Number - 1);
        Control& number = ui::addNumberEntry(*window, QStringLiteral("?WRK:CODER"), w.CODER, QStringLiteral("@n_6"), Number);
        hint(number, "Номер Сметы");
        QLabel* groupPrompt = prompt("?WRK:GROUP:PROMPT", "Раздел:", Group - 1);
        Control& group = window->add(CREATE::Entry, QStringLiteral("?WRK:GROUP"), ui::newEntry(8), Group);
        group.bind(w.GROUP);
        hint(group, "Группа");
        auto* categories = new QPushButton(triangle, QStringLiteral("Катег."));
        window->add(CREATE::Button, QStringLiteral("?BUTTON4"), categories, Categories);
        QLabel* codePrompt = prompt("?WRK:NRAS:PROMPT", "Шифр ед. Расценок:", Code - 1);
        Control& code = window->add(CREATE::Entry, QStringLiteral("?WRK:NRAS"), ui::newEntry(36), Code);
        code.bind(w.NRAS);
        hint(code, "Шифр Ед");
        QLabel* namePrompt = prompt("?WRK:NAME:PROMPT:3", "Наименование работы:", Name - 1);
        Control& name = ui::addTextBox(*window, QStringLiteral("?WRK:NAME"), w.NAME, Name);
        hint(name, "Наименование работы");
        QLabel* unitPrompt = prompt("?WRK:EDIZM:PROMPT", "Ед. Измерения:", Unit - 1);
        Control& unit = window->add(CREATE::Entry, QStringLiteral("?WRK:EDIZM"), ui::newEntry(25), Unit);
        unit.bind(w.EDIZM);
        hint(unit, "Ед. Измерения");
        auto* units = new QPushButton(triangle, QString());
        window->add(CREATE::Button, QStringLiteral("?BUTTON5"), units, Units);
        for (auto [label, control] : {std::pair{numberPrompt, &number}, {groupPrompt, &group}, {codePrompt, &code},
                                      {namePrompt, &name}, {unitPrompt, &unit}})
            label->setBuddy(control->widget());

        grid->addWidget(numberPrompt, 0, 0);
        grid->addWidget(number.widget(), 0, 1);
        grid->addWidget(groupPrompt, 0, 2);
        grid->addWidget(group.widget(), 0, 3);
        grid->addWidget(categories, 0, 4);
        grid->addWidget(codePrompt, 1, 0);
        // Code and name span columns 1 to 4. Unit spans only 1 to 3, so that the Units button fits
        // in column 4 beside it.
        grid->addWidget(code.widget(), 1, 1, 1, 4);
        grid->addWidget(namePrompt, 2, 0, Qt::AlignTop);
        grid->addWidget(name.widget(), 2, 1, 1, 4);
        grid->addWidget(unitPrompt, 3, 0);
        grid->addWidget(unit.widget(), 3, 1, 1, 3);
        grid->addWidget(units, 3, 4);

        // controls 14 to 22: the prices; "Общая:" (18) is the prompt of the total (15)
        auto* box = new QGroupBox(QStringLiteral("Стоимость ед, руб:"));
        window->add(CREATE::Group, QStringLiteral("?GROUP1"), box, Prices);
        auto* prices = new QGridLayout(box);
        // One picture and a step of 1 are shared by all four price spins.
        const QString picture = QStringLiteral("@n-10.2");
        const Decimal step(1L);
        Control& total = ui::addSpin(*window, QStringLiteral("?WRK:CENA_OB"), w.CENA_OB, picture, step);
        hint(total, "Цена общая");
        QLabel* wagesPrompt = prompt("?WRK:CENA_TZ:PROMPT", "З/Пл.:", Total + 1);
        Control& wages = ui::addSpin(*window, QStringLiteral("?WRK:CENA_TZ"), w.CENA_TZ, picture, step);
        hint(wages, "Цена");
        QLabel* totalPrompt = prompt("?WRK:CENA_OB:PROMPT", "Общая:", TotalPrompt);
        QLabel* machinesPrompt = prompt("?WRK:EKSPLM:PROMPT", "Эксплуатация машин:", TotalPrompt + 1);
        Control& machines = ui::addSpin(*window, QStringLiteral("?WRK:EKSPLM"), w.EKSPLM, picture, step);
        hint(machines, "Эксплуатация машин");
        QLabel* machinistsPrompt = prompt("?WRK:ZARPLM:PROMPT", "Зар.Пл.Машиниста:", TotalPrompt + 3);
        Control& machinists = ui::addSpin(*window, QStringLiteral("?WRK:ZARPLM"), w.ZARPLM, picture, step);
        hint(machinists, "Зар.Пл.Машиниста");
        const std::pair<QLabel*, Control*> priceRows[] = {
            {totalPrompt, &total}, {wagesPrompt, &wages}, {machinesPrompt, &machines}, {machinistsPrompt, &machinists}};
        // Two pairs per row: i = 0 puts the total at row 0, columns 0–1; i = 1 the wages at row 0,
        // columns 2–3; i = 2 the machines at row 1, columns 0–1; i = 3 the machinists at row 1,
        // columns 2–3.
        for (int i = 0; i < 4; ++i) {
            auto [label, control] = priceRows[i];
            label->setBuddy(control->widget());
            prices->addWidget(label, i / 2, (i % 2) * 2);
            prices->addWidget(control->widget(), i / 2, (i % 2) * 2 + 1);
        }
        // The price box takes the fifth grid row across all five columns.
        grid->addWidget(box, 4, 0, 1, 5);

        ui::layOutForm(*window, sheet, {Ok, Cancel});
    }

    ui::vsMouseWheelClass wheel_;
    // True once Init has opened the three files; Kill closes them only then.
    bool opened_ = false;
};

}  // namespace

void UpdateRaszenki()
{
    RateForm form;
    form.Run();
}
