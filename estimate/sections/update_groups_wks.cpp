/*
 * A dialog that inserts, changes or deletes one section of an estimate in the GroupsWks file, with
 * fields for its name, its estimate's number and its number within that estimate. Init builds the
 * form, opens the file, makes it the primary file and primes the update; a delete is carried out
 * there without the window opening. TakeCompleted checks the edited record with CheckSection
 * before the base class completes it. WriteBack and DeletePrimary both go through
 * WriteSectionWithLines and choose their message by whether the write had begun. Kill closes the
 * file only if Init opened it.
 */
#include "estimate/sections/update_groups_wks.h"

#include "data/thread_data.h"
#include "estimate/sections/section_rules.h"
#include "platform/core/message.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/windows/control_colors.h"
#include "platform/ui/windows/entry.h"
#include "platform/ui/windows/form_buttons.h"
#include "platform/ui/windows/number_entry.h"
#include "platform/ui/windows/prompt.h"
#include "platform/ui/windows/window_manager.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using records::Level;
using records::Msg;
using ui::Control;
namespace CREATE = ui::CREATE;

// Controls numbered one below a field (2, 4, 6) are that field's prompts, which build creates. Ok
// and Cancel take 8 and 9.
enum : int { Sheet = 1, Name = 3, Estimate = 5, Number = 7, Ok = 8, Cancel = 9 };

class SectionForm : public ui::WindowManager {
public:
    SectionForm() : WindowManager(QStringLiteral("UpdateGroupsWks")) {}

    Level Init() override
    {
        WindowManager::Init();
        build();
        // The Name field gets the focus once the window is shown.
        FIRSTFIELD = Name;
        AddFile(Access(FileId::GroupsWks));
        CANCELCONTROL = Cancel;
        // Cancel answers with a Cancelled response.
        AddButton(Cancel, ui::RESPONSE::Cancelled);
        Relate(FileId::GroupsWks).Open();
        opened_ = true;
        // PRIMARY has to be set before PrimeUpdate and before any report, since report reads the
        // file manager through it.
        PRIMARY = &Relate(FileId::GroupsWks);
        OKCONTROL = Ok;
        if (!PrimeUpdate()) return Level::Notify;  // a delete ends here, without the window
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        // Any other request keeps the title given in build.
        if (REQUEST == ui::REQUEST::InsertRecord)
            window->setTitle(QStringLiteral("Добавление раздела в смете"));
        else if (REQUEST == ui::REQUEST::ChangeRecord)
            window->setTitle(QStringLiteral("Изменение раздела в смете"));
        Reset();
        // Focus goes to the first field after Reset.
        window->control(FIRSTFIELD)->select();
        return Level::Benign;
    }

    Level PrimeFields() override
    {
        // The section's total starts from a default-constructed Decimal.
        GRO().ITOGOONGROUP = Decimal();
        return Level::Benign;
    }

    Level TakeCompleted() override
    {
        // The check reads the record, so Update runs first.
        Update();
        // A refused section returns Notify without calling the base class's TakeCompleted.
        if (!acceptable()) return Level::Notify;
        return WindowManager::TakeCompleted();
    }

    Level WriteBack() override
    {
        bool began = false;
        // began reports whether the write had started. A failure after that is a put failure, one
        // before it is the logout message.
        if (WriteSectionWithLines(SectionWrite::Update, began) == records::kNoError) return Level::Benign;
        report(began ? Msg::PutFailed : Msg::LogoutFailed);
        return Level::Notify;
    }

    Level DeletePrimary(bool ask) override
    {
        // With ask set, a refusal to confirm returns Cancel and nothing is written.
        if (ask && !report(Msg::ConfirmDelete)) return Level::Cancel;
        // A delete that had begun and failed is retried for as long as the user agrees. A failure
        // before it began ends at once, with no retry offered.
        for (;;) {
            bool began = false;
            if (WriteSectionWithLines(SectionWrite::Delete, began) == records::kNoError) return Level::Benign;
            if (!began) {
                report(Msg::LogoutFailed);
                return Level::Notify;
            }
            report(Msg::DeleteFailed);
            if (!report(Msg::RetryDelete)) return Level::Notify;
        }
    }

    Level Kill() override
    {
        if (opened_) Relate(FileId::GroupsWks).Close();
        wheel_.Detach();
        SaveWindow();
        return WindowManager::Kill();
    }

private:
    // The answer from the reporter is what the delete confirm and retry questions test.
    bool report(Msg message)
    {
        records::FileManager& me = PRIMARY->ME;
        return me.ERRORS->report(message, me.FILENAMEVALUE, me.lastErrorText());
    }

    // A refused section says why and puts the focus on the number to mend.
    bool acceptable()
    {
        const auto& before = *reinterpret_cast<const GroupsWksRecord*>(SAVED.data());
        // CheckSection is given the edited record, the record as it was saved, whether this is an
        // insert and the current file position.
        const SectionProblem problem = CheckSection(GRO(), before, REQUEST == ui::REQUEST::InsertRecord,
                                                    PRIMARY->ME.file().position());
        QString text;
        // Most problems put the focus on the section number. A missing estimate puts it on the
        // estimate field instead.
        int control = Number;
        switch (problem) {
        case SectionProblem::None: return true;
        case SectionProblem::NumberOutOfRange: text = QStringLiteral("Номер раздела должен быть от 0 до 255."); break;
        case SectionProblem::NumberTaken: text = QStringLiteral("В смете уже есть раздел с таким номером."); break;
        case SectionProblem::NoEstimate:
            text = QStringLiteral("Сметы с таким номером нет.");
            control = Estimate;
            break;
        }
        // The message is informational, and the form stays up with the offending field selected.
        Message(text, QStringLiteral("Смета"), MessageIcon::Information);
        window->control(control)->select();
        return false;
    }

    void build()
    {
        window = std::make_unique<ui::Window>(ui::WindowKind::Dialog, QStringLiteral("Редактирование Группы работ"), 260, 90);
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        GroupsWksRecord& g = GRO();
        auto* sheet = new QTabWidget;
        window->add(CREATE::Sheet, QStringLiteral("?CURRENTTAB"), sheet, Sheet);
        auto* page = new QWidget;
        sheet->addTab(page, QStringLiteral("Главное"));
        auto* form = new QFormLayout(page);

        // The entry is bound to the record's NAME, so it edits GRO() directly.
        Control& name = window->add(CREATE::Entry, QStringLiteral("?GRO:NAME"), ui::newEntry(80), Name);
        name.bind(g.NAME);
        Control& estimate = ui::addNumberEntry(*window, QStringLiteral("?GRO:NUMSMET"), g.NUMSMET, QStringLiteral("@N_6"), Estimate);
        Control& number =
            ui::addNumberEntry(*window, QStringLiteral("?GRO:NUMINSMETA"), g.NUMINSMETA, QStringLiteral("@n_3"), Number);
        const struct {
            Control& control;
            const char* prompt;
            const char* hint;
        } rows[] = {{name, "&Наименование раздела:", "Наименование"},
                    {estimate, "&Номер Сметы:", "Номер Сметы"},
                    {number, "&Номер раздела в смете:", "Номер в смете"}};
        // Each prompt is named after its field plus ":Prompt", numbered one below it, and put
        // beside it as a form row. The hint becomes both the tooltip and the status tip.
        for (const auto& r : rows) {
            Control& prompt = ui::addPrompt(*window, r.control.name() + QStringLiteral(":Prompt"),
                                            QString::fromUtf8(r.prompt), r.control, r.control.number() - 1);
            form->addRow(prompt.widget(), r.control.widget());
            r.control.widget()->setToolTip(QString::fromUtf8(r.hint));
            r.control.widget()->setStatusTip(QString::fromUtf8(r.hint));
        }
        // The estimate and section number fields share one background colour.
        for (Control* c : {&estimate, &number}) ui::setBackgroundColor(*c, ui::colorOfRef(0x00C0C0C0));

        // The Ok and Cancel buttons are laid out together with the sheet.
        ui::layOutForm(*window, sheet, {Ok, Cancel});
    }

    ui::vsMouseWheelClass wheel_;
    bool opened_ = false;
};

}  // namespace

void UpdateGroupsWks()
{
    // The form lives on this stack frame while Run works with it.
    SectionForm form;
    form.Run();
}
