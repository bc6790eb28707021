/*
 * A dialog that edits one line of an estimate: its quantity, its estimate, section and line
 * numbers, its rate code, name and unit, its four unit prices and its four amounts. Whenever the
 * quantity or a unit price changes, by a spin step or an accepted entry, the amounts are computed
 * again by CostLine, and the Recalc button or F5 applies the coefficient through RecalculateLine.
 * shown_ holds the line as the window last showed it, so a refused change puts back the old value,
 * and refused_ keeps the OK of that same press from closing the form. The rate catalogue fills the
 * line from a chosen rate, and the unit list fills its unit. A new or moved line is accepted only
 * when its estimate has that section.
 */
#include "estimate/lines/update_wrks_in_smt.h"

#include "data/globals.h"
#include "data/thread_data.h"
#include "estimate/act/act_lines.h"
#include "estimate/lines/line_costing.h"
#include "estimate/sections/section_rules.h"
#include "platform/core/message.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/windows/control_colors.h"
#include "platform/ui/windows/entry.h"
#include "platform/ui/windows/form_buttons.h"
#include "platform/ui/windows/help.h"
#include "platform/ui/windows/number_entry.h"
#include "platform/ui/windows/procedures.h"
#include "platform/ui/windows/prompt.h"
#include "platform/ui/windows/spin_box.h"
#include "platform/ui/windows/text_box.h"
#include "platform/ui/windows/window_manager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using records::Level;
using ui::Control;
namespace CREATE = ui::CREATE;

// Control numbers shared by the event handlers and build(); each unit price and each amount has
// its prompt at the number just below its own, for example Price 23 with prompt 22.
enum : int {
    CallLookup = 1,
    Sheet = 2,
    Quantity = 4,
    Koeff = 6,
    Recalc = 7,
    Code = 8,
    Estimate = 10,
    Section = 12,
    Line = 14,
    Name = 17,
    Unit = 19,
    ChooseUnit = 20,
    Price = 23,
    Wages = 25,
    Machines = 27,
    Machinists = 29,
    Ok = 39,
    Cancel = 40,
    Help = 41,
};

// The procedures behind the two lookups; CallProcedure runs kRates for CallLookup and kUnits for
// any other number.
const QString kRates = QStringLiteral("BrowseRaszenki");
const QString kUnits = QStringLiteral("BrowseEdIzmer");
// The alert key registered in Init; TakeEvent turns it into a click of the Recalc button.
constexpr int kF5 = KEY::F1 + 4;

using Price7 = DecimalField<7, 2> WrksInSmtRecord::*;

// The controls whose values the amounts follow, and their fields.
Price7 costedField(int control)
{
    // A null result marks a control whose value the amounts do not follow, so the function doubles
    // as the test used by the event handlers; the quantity and the four unit prices share one
    // field type, which lets a single member pointer serve all five.
    switch (control) {
    case Quantity: return &WrksInSmtRecord::CHELCH;
    case Price: return &WrksInSmtRecord::CENA_OB;
    case Wages: return &WrksInSmtRecord::CENA_TZ;
    case Machines: return &WrksInSmtRecord::EKSPLM;
    case Machinists: return &WrksInSmtRecord::ZARPLM;
    default: return nullptr;
    }
}

// Every message of this form is informational and carries the same title.
void info(const char* text) { Message(QString::fromUtf8(text), QStringLiteral("Смета"), MessageIcon::Information); }

class LineForm : public ui::WindowManager {
public:
    LineForm() : WindowManager(QStringLiteral("UpdateWrksInSmt")) {}

    // All four files are opened before the line file becomes PRIMARY; the catalogue button is
    // disabled when no rates procedure is available, so it cannot be pressed.
    Level Init() override
    {
        WindowManager::Init();
        build();
        FIRSTFIELD = CallLookup;
        CANCELCONTROL = Cancel;
        AddButton(Cancel, ui::RESPONSE::Cancelled);
        AddFile(Access(FileId::WrksInSmt));
        for (FileId f : kFiles) Relate(f).Open();
        opened_ = true;
        PRIMARY = &Relate(FileId::WrksInSmt);
        INSERTACTION = 4;
        CHANGEACTION = 2;
        OKCONTROL = Ok;
        if (!PrimeUpdate()) return Level::Notify;  // a delete (or a refused priming) ends here
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // The window has to report F5 as an alert key before TakeEvent can see it.
        window->alertKey(kF5);
        if (REQUEST == ui::REQUEST::InsertRecord)
            window->setTitle(QStringLiteral("Добавление работы в смете"));
        else if (REQUEST == ui::REQUEST::ChangeRecord)
            window->setTitle(QStringLiteral("Изменение работы в смете"));
        if (!ui::hasProcedure(kRates)) window->control(CallLookup)->disable();
        Reset();
        // Unlike the headers form, this selection does not check for a missing control.
        window->control(FIRSTFIELD)->select();
        return Level::Benign;
    }

    Level PrimeFields() override
    {
        WrksInSmtRecord& line = NSB();
        // A line already numbered and reserved (by the editor, or for the next line after a
        // stored one) keeps its estimate and section: it is already filed under them.
        if (!PRIMARY->ME.AUTOINCDONE) {
            // The section number comes from the GroupsWks buffer and must fit the line's one-byte
            // field: 300 is refused with a message and a Cancelled response, while 12 becomes
            // GRINSMETA 12.
            const std::int16_t section = GRO().NUMINSMETA;
            if (section < 0 || section > 255) {
                info("Номер раздела должен быть от 0 до 255.");
                RESPONSE = ui::RESPONSE::Cancelled;
                return Level::Notify;
            }
            line.GRINSMETA = std::uint8_t(section);
        }
        // Every priming starts the quantity at 0 and the coefficient at 1.
        line.CHELCH = Decimal();
        koeff_ = Decimal(1);
        if (!PRIMARY->ME.AUTOINCDONE) line.CODER = std::int16_t(GLO::CurrentSmeta);
        return Level::Benign;
    }

    Level TakeEvent() override
    {
        // An acceptance refused just before OK, by the same press, keeps the form open.
        if (EVENT() == EVENT::Accepted && FIELD() == Ok && refused_) {
            refused_ = false;
            return Level::Benign;
        }
        // F5 goes the same way as a press of the Recalc button.
        if (EVENT() == EVENT::AlertKey && KEYCODE() == kF5) {
            static_cast<QPushButton*>(window->control(Recalc)->widget())->click();
            return Level::Benign;
        }
        const Level l = WindowManager::TakeEvent();
        // Once the window has no events pending, the press that caused a refusal is over, and the
        // flag is cleared so that it cannot block a later OK.
        if (!window->hasEvents()) refused_ = false;
        return l;
    }

    Level TakeNewSelection() override
    {
        // a spin's step: the amounts follow the stepped value
        Control* c = window->control(FIELD());
        // update() copies the stepped value into the record before costing; the coefficient spin
        // is not costed, so stepping it only changes koeff_.
        if (c && c->type() == CREATE::Spin) {
            c->update();
            if (costedField(FIELD())) cost(FIELD());
        }
        return Level::Benign;
    }

    Level TakeAccepted() override
    {
        // the amounts first, before the window layer's handling
        const int field = FIELD();
        // The coefficient's typed value is read into koeff_ first, or RecalculateLine would use
        // the value from before the typing.
        if (field == Recalc) {
            window->control(Koeff)->update();
            change([this] { return RecalculateLine(NSB(), koeff_); });
        } else if (costedField(field)) {
            cost(field);
        }
        // The window layer handles the event only after the amounts are settled; the lookups, the
        // code reset and the help run after that.
        const Level l = WindowManager::TakeAccepted();
        switch (field) {
        case CallLookup: takeRate(); break;
        case ChooseUnit: takeUnit(); break;
        case Code: Reset(true); break;
        case Ok: Update(); break;
        case Help: ui::showHelpTopic(QStringLiteral("UpdateWrksInSmt")); break;
        default: break;
        }
        return l;
    }

    Level TakeCompleted() override
    {
        // The typed position must be in the record before the section check; a missing section
        // skips the base completion and puts focus on the section entry.
        Update();
        if (!sectionFound()) {
            info("В смете нет раздела с таким номером.");
            window->control(Section)->select();
            return Level::Notify;
        }
        return WindowManager::TakeCompleted();
    }

    // The act quantity is the act window's: a fill or an act edit made while the form is open
    // survives its OK.
    Level WriteBack() override { return PRIMARY->Update(KeepStoredAct); }

    void Reset(bool force = false) override
    {
        // shown_ is refreshed after every reset, so it always matches what the controls show, and
        // cost() restores from it.
        WindowManager::Reset(force);
        shown_ = NSB();
    }

    void CallProcedure(int number) override
    {
        // When the procedure cannot be called, the request is cleared to 0.
        if (!ui::callProcedure(number == CallLookup ? kRates : kUnits)) ProcRequest() = 0;
    }

    Level Kill() override
    {
        // Closes the files only when Init got as far as opening them.
        if (opened_)
            for (FileId f : kFiles) Relate(f).Close();
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    // The files opened in Init and closed in Kill, in this order.
    static constexpr FileId kFiles[] = {FileId::EdIzmer, FileId::Raszenki, FileId::WrksInSmt, FileId::GroupsWks};

    // The amounts after one of their controls changed; refused, the control shows its value
    // from before the change again.
    void cost(int control)
    {
        // On a refused costing only the changed field goes back: a quantity stepped from 2 to 3
        // returns to 2 in the record and the control shows 2 again.
        if (change([] { return CostLine(NSB()); })) return;
        const Price7 field = costedField(control);
        NSB().*field = shown_.*field;
        window->control(control)->display();
    }

    // A change that leads to the amounts, applied whole or refused with its message.
    template <class Apply>
    bool change(Apply apply)
    {
        // A refusal shows the message and sets refused_; an accepted change resets the controls,
        // which also brings shown_ up to date.
        if (!apply()) {
            info("Стоимость не помещается в поле. Изменение не принято.");
            refused_ = true;
            return false;
        }
        Reset();
        return true;
    }

    void takeRate()
    {
        // Typed values are saved to the record before the catalogue opens, and the controls are
        // forced to show the record again once it closes.
        Update();
        const std::uint8_t answer = RunProcedure(CallLookup, ui::REQUEST::SelectRecord);
        Reset(true);
        window->control(Quantity)->select();
        // a catalogue closed without a choice leaves the line as it was
        if (answer != ui::RESPONSE::Completed) return;
        WrksInSmtRecord& line = NSB();
        // A copy of the whole line, so that a costing refused after the rate is copied in restores
        // the code, name, unit and prices as well.
        const WrksInSmtRecord before = line;
        const RaszenkiRecord& rate = WRK();
        line.NRAS = rate.NRAS;
        line.NAME = rate.NAME;
        line.EDIZM = rate.EDIZM;
        line.CENA_OB = rate.CENA_OB;
        line.CENA_TZ = rate.CENA_TZ;
        line.EKSPLM = rate.EKSPLM;
        line.ZARPLM = rate.ZARPLM;
        line.CENA_M = rate.CENA_M;
        if (!change([] { return CostLine(NSB()); })) NSB() = before;
        Reset();
    }

    void takeUnit()
    {
        Update();
        // The unit changes only when the list returns a completed choice; the final Reset shows
        // it.
        const std::uint8_t answer = RunProcedure(ChooseUnit, ui::REQUEST::SelectRecord);
        Reset(true);
        if (answer == ui::RESPONSE::Completed) NSB().EDIZM = EDI().EDIZM;
        Reset();
        window->control(Unit)->select();  // the user goes on from the unit, not from the button
    }

    // A new line, or one moved to other numbers, goes only where its estimate has that section.
    bool sectionFound() const
    {
        const WrksInSmtRecord& line = NSB();
        // SAVED holds the record as it was before editing, read here as a line record.
        const auto& before = *reinterpret_cast<const WrksInSmtRecord*>(SAVED.data());
        // Only a change of estimate or section counts as a move; renumbering the line within its
        // section skips the lookup.
        const bool moved = line.CODER != before.CODER || line.GRINSMETA != before.GRINSMETA;
        if (REQUEST != ui::REQUEST::InsertRecord && !moved) return true;
        return SectionExists(line.CODER, line.GRINSMETA);
    }

    void build();

    DecimalField<11, 4> koeff_;
    WrksInSmtRecord shown_;  // the line as the window last showed it
    bool refused_ = false;
    ui::vsMouseWheelClass wheel_;
    bool opened_ = false;
};

void setHint(Control& c, const QString& tip, const QString& status)
{
    c.widget()->setToolTip(tip);
    c.widget()->setStatusTip(status);
}

void LineForm::build()
{
    window = std::make_unique<ui::Window>(ui::WindowKind::Dialog, QStringLiteral("Работа в смете"), 330, 250);
    window->setIcon(QStringLiteral(":/icons/insert.png"));
    window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
    ui::Window& w = *window;
    // Every control below is bound either to this record buffer or to koeff_.
    WrksInSmtRecord& l = NSB();

    auto* lookup = new QPushButton(QStringLiteral("Справочник"));
    lookup->setCursor(Qt::PointingHandCursor);
    w.add(CREATE::Button, QStringLiteral("?CALLLOOKUP:2"), lookup, CallLookup);
    auto* sheet = new QTabWidget;
    w.add(CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, Sheet);
    auto* page = new QWidget;
    sheet->addTab(page, QStringLiteral("Расчет стоимости"));
    auto* grid = new QGridLayout(page);

    // a control and its prompt on a row of the grid
    auto place = [&](Control& c, int promptNumber, const char* prompt, const char* hint, int row, int column,
                     int span = 1) {
        Control& p = ui::addPrompt(w, c.name() + QStringLiteral(":PROMPT"), QString::fromUtf8(prompt), c, promptNumber);
        grid->addWidget(p.widget(), row, column);
        grid->addWidget(c.widget(), row, column + 1, 1, span);
        if (*hint) setHint(c, QString::fromUtf8(hint), QString::fromUtf8(hint));
    };
    const Decimal one(1);
    Control& quantity = ui::addSpin(w, QStringLiteral("?NSB:CHELCH"), l.CHELCH, QStringLiteral("@n-10.2"), one, Quantity);
    place(quantity, 3, "Количество:", "Количество Работы", 0, 0);
    // The coefficient spin is bound to koeff_, not to a field of the line, so it is never written
    // to the record.
    Control& koeff = ui::addSpin(w, QStringLiteral("?KOEFF"), koeff_, QStringLiteral("@n-13.4"), Decimal::fromScaled(1, 2), Koeff);
    place(koeff, 5, "С коэффициентом:", "", 0, 2);
    auto* recalc = new QPushButton(QStringLiteral("Счет"));
    Control& recalcControl = w.add(CREATE::Button, QStringLiteral("?BUTTON6"), recalc, Recalc);
    setHint(recalcControl,
            QStringLiteral("F5 - (Recalc)\nрасценка умножится на коэффициент, \nданные пересчитаются, и Вы можете \n"
                           "ввести ещё один коэфициент"),
            QStringLiteral("Пересчет"));
    grid->addWidget(recalc, 0, 4);

    Control& estimate = ui::addNumberEntry(w, QStringLiteral("?NSB:CODER"), l.CODER, QStringLiteral("@n-_6"), Estimate);
    place(estimate, 9, "Номер Сметы:", "Номер Сметы", 1, 0);
    Control& section = ui::addNumberEntry(w, QStringLiteral("?NSB:GRINSMETA"), l.GRINSMETA, QStringLiteral("@n_3"), Section);
    place(section, 11, "Группа в смете:", "Группа в смете", 1, 2);
    Control& line = ui::addNumberEntry(w, QStringLiteral("?NSB:NUMINGROUP"), l.NUMINGROUP, QStringLiteral("@n-_6"), Line);
    place(line, 13, "Номер в группе:", "Номер в группе", 2, 0);

    Control& code = w.add(CREATE::Entry, QStringLiteral("?NSB:NRAS"), ui::newEntry(36), Code);
    code.bind(l.NRAS);
    place(code, 15, "Шифр ед. Расценок:", "Шифр Ед", 3, 0);
    Control& name = ui::addTextBox(w, QStringLiteral("?NSB:NAME"), l.NAME, Name);
    place(name, 16, "Наименование работы:", "Наименование работы", 4, 0, 4);
    Control& unit = w.add(CREATE::Entry, QStringLiteral("?NSB:EDIZM"), ui::newEntry(25), Unit);
    unit.bind(l.EDIZM);
    place(unit, 18, "Ед. Измерения:", "Ед. Измерения", 5, 0);
    auto* chooseUnit = new QPushButton(QStringLiteral("Выбрать из списка"));
    w.add(CREATE::Button, QStringLiteral("?BUTTON7"), chooseUnit, ChooseUnit);
    grid->addWidget(chooseUnit, 5, 2);

    // the two groups: unit prices (spins) and line amounts (entries)
    auto group = [&](const char* title, const char* name, int number, int row) {
        auto* box = new QGroupBox(QString::fromUtf8(title));
        w.add(CREATE::Group, QString::fromUtf8(name), box, number);
        grid->addWidget(box, row, 0, 1, 5);
        return new QGridLayout(box);
    };
    // Places two pairs on each row: i=0 in row 0 at columns 0-1, i=1 in row 0 at columns 2-3, i=2
    // in row 1 at columns 0-1, i=3 in row 1 at columns 2-3.
    auto placeIn = [&](QGridLayout* g, Control& c, int promptNumber, const char* prompt, const char* hint, int i) {
        Control& p = ui::addPrompt(w, c.name() + QStringLiteral(":PROMPT"), QString::fromUtf8(prompt), c, promptNumber);
        g->addWidget(p.widget(), i / 2, (i % 2) * 2);
        g->addWidget(c.widget(), i / 2, (i % 2) * 2 + 1);
        setHint(c, QString::fromUtf8(hint), QString::fromUtf8(hint));
    };
    QGridLayout* unitPrices = group("Стоимость единицы", "?GROUP1", 21, 6);
    const struct {
        const char* name;
        DecimalField<7, 2>& field;
        int number;
        const char *prompt, *hint;
    } prices[] = {{"?NSB:CENA_OB", l.CENA_OB, Price, "Общая:", "Цена общая"},
                  {"?NSB:CENA_TZ", l.CENA_TZ, Wages, "В т.ч. З/Пл.:", "Цена"},
                  {"?NSB:EKSPLM", l.EKSPLM, Machines, "Экспл. машин:", "Эксплуатация машин"},
                  {"?NSB:ZARPLM", l.ZARPLM, Machinists, "В т.ч.Зар.Пл.Маш:", "Зар.Пл.Машиниста"}};
    int i = 0;
    // The unit prices are spins stepping by one, so that TakeNewSelection can cost each step.
    for (const auto& p : prices) {
        Control& c = ui::addSpin(w, QString::fromUtf8(p.name), p.field, QStringLiteral("@n-10.2"), one, p.number);
        placeIn(unitPrices, c, p.number - 1, p.prompt, p.hint, i++);
    }
    QGridLayout* lineAmounts = group("Стоимость общая", "?GROUP2", 30, 7);
    const struct {
        const char* name;
        DecimalField<11, 2>& field;
        const char* picture;
        int number;
        const char *prompt, *hint;
    } amounts[] = {{"?NSB:KCHELCHM", l.KCHELCHM, "@n-15.2", 32, "Всего:", "Общ. Стоимость Всего"},
                   {"?NSB:VOZVRAT", l.VOZVRAT, "@n-15.2", 34, "В т.ч. З/Пл.:", "Об. Ст-ть З/пл."},
                   {"?NSB:ITEXPMASH", l.ITEXPMASH, "@n-15.2", 36, "Итого за машины:", "Итого за машины"},
                   {"?NSB:ITZARPMASH", l.ITZARPMASH, "@n-14.2", 38, "Итого З/П маш.:", "Итого З/П маш."}};
    i = 0;
    // The amounts are plain entries on a coloured background, numbered 32 to 38 with their prompts
    // at 31 to 37.
    for (const auto& a : amounts) {
        Control& c = ui::addNumberEntry(w, QString::fromUtf8(a.name), a.field, QString::fromUtf8(a.picture), a.number);
        placeIn(lineAmounts, c, a.number - 1, a.prompt, a.hint, i++);
        ui::setBackgroundColor(c, QColor(221, 245, 253));
    }

    ui::setTextColor(quantity, QColor(255, 0, 0));
    ui::setBackgroundColor(quantity, QColor(255, 255, 0));
    for (Control* c : {&estimate, &section, &line}) ui::setBackgroundColor(*c, QColor(192, 192, 192));
    for (Control* c : {&code, &name, &unit}) ui::setBackgroundColor(*c, QColor(181, 251, 226));

    // The lookup button joins Ok, Cancel and Help in the button row.
    ui::layOutForm(w, sheet, {Ok, Cancel, Help, lookup});
}

}  // namespace

// Each call runs a new form on the stack, and the form is destroyed when Run returns.
void UpdateWrksInSmt()
{
    LineForm form;
    form.Run();
}
