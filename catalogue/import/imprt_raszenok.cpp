/*
 * A wizard dialog that maps the fields of a chosen CSV file onto the rate fields, then starts the
 * import. Init opens the rate file and has the user choose the import file. It builds the source
 * and target lists, and stops with Fatal when no file is opened or the first record cannot be
 * read. Every button first reads the selected row of each list into source_ and target_ (1-based,
 * 0 for none); the handlers then change sources_ or targets_ and redraw the table. OK passes the
 * mapping and the header choice to RunRateImport; Kill closes the import file and the rate file.
 */
#include "catalogue/import/imprt_raszenok.h"

#include "catalogue/import/csv_reader.h"
#include "catalogue/import/enter_picture.h"
#include "catalogue/import/import_mapping.h"
#include "catalogue/import/import_run.h"
#include "data/thread_data.h"
#include "platform/core/message.h"
#include "platform/ui/addons/mouse_wheel.h"
#include "platform/ui/controls/cut_cell_tips.h"
#include "platform/ui/controls/list_look.h"
#include "platform/ui/controls/wrapped_headings.h"
#include "platform/ui/windows/help.h"
#include "platform/ui/windows/window_manager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using records::Level;

// Control numbers; the two lists are 1 and 2, and the handlers switch on these.
enum Control {
    ImportFieldsList = 1,
    TargetFieldsList,
    NextButton,
    RecordNumberPrompt,
    RecordNumber,
    PictureButton,
    AssignButton,
    AutoAssignButton,
    UnassignButton,
    StripHeaderRecord,
    OkButton,
    CancelButton,
    HelpButton
};

class ImportWizard : public ui::WindowManager {
public:
    ImportWizard() : WindowManager(QStringLiteral("ImprtRaszenok")) {}

    Level Init() override
    {
        WindowManager::Init();
        // The rate file is opened, and opened_ set, before any Fatal return, so Kill closes it on
        // every path.
        Relate(FileId::Raszenki).Open();
        opened_ = true;
        // 0 means no file was opened: the dialog was cancelled or the open failed.
        if (ChooseImportFile() == 0) return Level::Fatal;
        targets_ = RateTargetFields();
        switch (BuildSourceFields(sources_)) {
        case QueueBuild::Built: break;
        // A read error is reported here; NoFields ends without a message.
        case QueueBuild::ReadError: ReportImportReadError(); return Level::Fatal;
        case QueueBuild::NoFields: return Level::Fatal;
        }
        // BuildSourceFields leaves the first record current, so numbering starts at 1.
        recordNumber_ = 1;
        build();
        RestoreWindow();
        Open();
        wheel_.Attach(*window);
        showSources();
        showTargets();
        showRecordNumber();
        return Level::Benign;
    }

    Level TakeAccepted() override
    {
        // Fetched first because every handler below works from source_ and target_.
        fetchSelections();
        switch (FIELD()) {
        case NextButton: nextRecord(); return Level::Notify;
        case PictureButton: enterPicture(); return Level::Notify;
        case AssignButton: assign(); return Level::Notify;
        case AutoAssignButton: autoAssign(); return Level::Notify;
        case UnassignButton: unassign(); return Level::Notify;
        // Only the member is updated here; autoAssign sets both it and the box.
        case StripHeaderRecord: stripHeader_ = check(StripHeaderRecord)->isChecked(); return Level::Notify;
        case OkButton: return startImport();
        case HelpButton: ui::showHelpTopic(QStringLiteral("import")); return Level::Notify;
        case CancelButton:
            // Cancel ends the dialog by posting a close, with RESPONSE Cancelled.
            RESPONSE = ui::RESPONSE::Cancelled;
            PostClose();
            return Level::Notify;
        }
        // Controls not handled here go to the base class.
        return WindowManager::TakeAccepted();
    }

    Level TakeNewSelection() override
    {
        fetchSelections();
        // Selecting a source moves the target list to the first target it feeds. A source that
        // feeds none leaves the target list where it was.
        if (FIELD() == ImportFieldsList && source_ > 0) {
            // the first target fed by this field
            const QString& field = sources_[std::size_t(source_ - 1)].FIELD;
            for (std::size_t i = 0; i < targets_.size(); ++i)
                if (targets_[i].SOURCEFIELD == field) {
                    // selectRow blocks the table's signals, so this move posts no NewSelection of
                    // its own.
                    selectRow(TargetFieldsList, int(i));
                    break;
                }
        } else if (FIELD() == TargetFieldsList && target_ > 0) {
            const QString& field = targets_[std::size_t(target_ - 1)].SOURCEFIELD;
            for (std::size_t i = 0; i < sources_.size() && !field.isEmpty(); ++i)
                if (sources_[i].FIELD == field) {
                    selectRow(ImportFieldsList, int(i));
                    break;
                }
        }
        return Level::Benign;
    }

    Level Kill() override
    {
        CloseImportFile();
        if (opened_) Relate(FileId::Raszenki).Close();
        wheel_.Detach();
        SaveWindow();
        sources_.clear();
        targets_.clear();
        return WindowManager::Kill();
    }

private:
    void build()
    {
        window = std::make_unique<ui::Window>(ui::WindowKind::Dialog, QStringLiteral("Выберите поля для импорта..."),
                                              328, 152);
        window->setWallpaper(QStringLiteral(":/images/wizbck02.png"));
        auto* layout = new QVBoxLayout(window->content());
        // margins and spacing of the dialog's own units, so the lists keep the room it has
        layout->setContentsMargins(window->duX(4), window->duY(4), window->duX(4), window->duY(4));
        layout->setSpacing(window->duY(3));
        auto* lists = new QHBoxLayout;
        lists->setSpacing(window->duX(4));
        const struct {
            const char* name;
            int number;
            const char* headings[3];
        } listSpecs[] = {
            {"?IMPORTFIELDSLIST", ImportFieldsList, {"Импорт. поле", "Вид", "Значение"}},
            {"?TARGETFIELDSLIST", TargetFieldsList, {"Поле в справочнике", "=", "Импортируемое поле"}},
        };
        for (const auto& spec : listSpecs) {
            auto* table = new QTableWidget(0, 3);
            // the headings in lines where that leaves the values more room
            auto* header = new ui::WrappedHeadings(table);
            // The wrapped header replaces the table's own before the labels are set.
            table->setHorizontalHeader(header);
            QStringList headings;
            for (const char* h : spec.headings) headings << QString::fromUtf8(h);
            table->setHorizontalHeaderLabels(headings);
            ui::setUpListLook(*table);
            table->setTabKeyNavigation(false);  // Tab goes on to the next control
            table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // the names and their headings whole; the last column takes what is left, and a
            // value too long for it shows whole in its tooltip
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            // Every column fits its contents except the last, which stretches; only the source
            // list gets cut-cell tooltips on its value column.
            header->setSectionResizeMode(table->columnCount() - 1, QHeaderView::Stretch);
            if (spec.number == ImportFieldsList)
                table->setItemDelegateForColumn(table->columnCount() - 1, new ui::CutCellTips(table));
            window->add(ui::CREATE::List, QString::fromLatin1(spec.name), table, spec.number);
            ui::Window* w = window.get();
            const int number = spec.number;
            // A change of current row posts NewSelection with the list's number, which reaches
            // TakeNewSelection. A move between columns of the same row posts nothing.
            QObject::connect(table, &QTableWidget::currentCellChanged, w,
                             [w, number](int row, int, int previous, int) {
                                 if (row != previous) w->post(EVENT::NewSelection, number);
                             });
            // The targets get stretch 0 and a fixed width below; the sources take the rest of the
            // row.
            lists->addWidget(table, number == TargetFieldsList ? 0 : 1);
        }
        layout->addLayout(lists, 1);
        // the targets as wide as their names and headings need; the values take the rest
        showTargets();
        QTableWidget& targets = *table(TargetFieldsList);
        const QAbstractItemView& cells = targets;  // a table view keeps its cells' width hint to itself
        // The width is both frame edges plus the always-shown vertical scroll bar plus, for each
        // column, the larger of the heading's and the contents' size hints.
        int width = 2 * targets.frameWidth() + targets.verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < targets.columnCount(); ++c)
            width += std::max(targets.horizontalHeader()->sectionSizeHint(c), cells.sizeHintForColumn(c));
        targets.setFixedWidth(width);

        // Each button is registered under its control number; TakeAccepted switches on that
        // number.
        auto button = [&](const char* name, const char* caption, int number) {
            auto* b = new QPushButton(QString::fromUtf8(caption));
            window->add(ui::CREATE::Button, QString::fromLatin1(name), b, number);
            return b;
        };
        auto* row = new QHBoxLayout;
        row->addWidget(button("?NEXTBUTTON", "&След.", NextButton));
        auto* prompt = new QLabel(QStringLiteral("Зап№"));
        window->add(ui::CREATE::Prompt, QStringLiteral("?RECORDNUMBER:PROMPT"), prompt, RecordNumberPrompt);
        row->addWidget(prompt);
        auto* number = new QLabel;
        window->add(ui::CREATE::String, QStringLiteral("?RECORDNUMBER"), number, RecordNumber);
        row->addWidget(number);
        row->addWidget(button("?PICTUREBUTTON", "&Вид", PictureButton));
        row->addStretch();
        row->addWidget(button("?ASSIGNBUTTON", "&Присв.", AssignButton));
        row->addWidget(button("?AUTOASSIGNBUTTON", "&Авто", AutoAssignButton));
        row->addWidget(button("?UNASSIGNBUTTON", "&Не присв.", UnassignButton));
        layout->addLayout(row);

        auto* bottom = new QHBoxLayout;
        auto* strip = new QCheckBox(QStringLiteral("Strip &header record (field names)"));
        window->add(ui::CREATE::Check, QStringLiteral("?STRIPHEADERRECORD"), strip, StripHeaderRecord);
        bottom->addWidget(strip);
        bottom->addStretch();
        bottom->addWidget(button("?OKBUTTON", "&OK", OkButton));
        bottom->addWidget(button("?CANCELBUTTON", "О&тмена", CancelButton));
        bottom->addWidget(button("?HELPBUTTON", "Помощь", HelpButton));
        layout->addLayout(bottom);
    }

    // The casts take the controls to hold the widgets build added under those numbers.
    QTableWidget* table(int control) const { return static_cast<QTableWidget*>(window->control(control)->widget()); }
    QCheckBox* check(int control) const { return static_cast<QCheckBox*>(window->control(control)->widget()); }

    // `centred`: the column shown centred ("=" of the targets), -1 for none
    static void fill(QTableWidget& t, int row, const QStringList& cells, int centred = -1)
    {
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = t.item(row, c);
            // Items are created only on the first fill, and that is when the alignment is set;
            // later fills change only the text.
            if (!item) {
                item = new QTableWidgetItem;
                if (c == centred) item->setTextAlignment(Qt::AlignCenter);
                t.setItem(row, c, item);
            }
            item->setText(cells[c]);
        }
    }

    void showSources()
    {
        QTableWidget& t = *table(ImportFieldsList);
        // Signals are blocked, so refilling and setting the current cell post no NewSelection.
        const QSignalBlocker blocker(t);
        t.setRowCount(int(sources_.size()));
        for (std::size_t i = 0; i < sources_.size(); ++i)
            fill(t, int(i), {sources_[i].FIELD, sources_[i].DISPLAYPICTURE, sources_[i].VALUE});
        // The first row is made current only when no row is.
        if (t.currentRow() < 0 && t.rowCount() > 0) t.setCurrentCell(0, 0);
    }

    void showTargets()
    {
        QTableWidget& t = *table(TargetFieldsList);
        const QSignalBlocker blocker(t);
        t.setRowCount(int(targets_.size()));
        for (std::size_t i = 0; i < targets_.size(); ++i)
            fill(t, int(i), {targets_[i].FIELD, targets_[i].EQUALS, targets_[i].SOURCEFIELD}, 1);
        // There are always 13 targets, so row 0 exists.
        if (t.currentRow() < 0) t.setCurrentCell(0, 0);
    }

    // At most four digits are shown: record 12345 shows as "1234".
    void showRecordNumber() { window->control(RecordNumber)->setText(QString::number(recordNumber_).left(4)); }

    void selectRow(int list, int row)
    {
        QTableWidget& t = *table(list);
        const QSignalBlocker blocker(t);
        t.setCurrentCell(row, 0);
        // The signals were blocked, so the selections are read here directly instead.
        fetchSelections();
    }

    // Before each button: the selected row of each list.
    void fetchSelections()
    {
        // currentRow is -1 with no row, which gives 0 for none.
        source_ = table(ImportFieldsList)->currentRow() + 1;
        target_ = table(TargetFieldsList)->currentRow() + 1;
    }

    void focus(int list) { window->control(list)->select(); }

    void nextRecord()
    {
        std::uint64_t bytes = 0;
        const CsvRead r = ReadNextCsvRecord(bytes);
        if (r != CsvRead::Line) {
            // On End the Next button is disabled without a message; on Error the error is reported
            // first.
            if (r == CsvRead::Error) ReportImportReadError();
            window->control(NextButton)->disable();
            return;
        }
        ++recordNumber_;
        ShowRecordValues(sources_);
        // Auto-assign matches VALUE against target names, and VALUE now holds a later record, so
        // it is switched off from the second record on.
        window->control(AutoAssignButton)->disable();
        showRecordNumber();
        showSources();
        focus(ImportFieldsList);
    }

    void enterPicture()
    {
        if (source_ > 0) {
            SourceField& s = sources_[std::size_t(source_ - 1)];
            const QString picture = EnterPicture(s.PICTURE);
            // A blank answer leaves the picture as it was; otherwise the picture is stored
            // trimmed.
            if (!picture.trimmed().isEmpty()) {
                s.PICTURE = picture.trimmed();
                s.DISPLAYPICTURE = DisplayPictureOf(s.PICTURE);
                showSources();
            }
        }
        focus(ImportFieldsList);
    }

    void assignTo(TargetField& target, const SourceField& source)
    {
        // The "=" fills the centred middle column of the targets.
        target.EQUALS = QStringLiteral("=");
        target.SOURCEFIELD = source.FIELD;
    }

    void assign()
    {
        if (target_ > 0 && source_ > 0) {
            assignTo(targets_[std::size_t(target_ - 1)], sources_[std::size_t(source_ - 1)]);
            showTargets();
        }
        focus(TargetFieldsList);
    }

    void autoAssign()
    {
        for (TargetField& target : targets_) {
            // Targets already assigned are kept. Each other target takes the first source whose
            // value, with trailing spaces removed, equals its name exactly, e.g. "WRK:NRAS".
            if (!target.SOURCEFIELD.isEmpty()) continue;
            for (const SourceField& source : sources_) {
                QString value = source.VALUE;
                while (value.endsWith(u' ')) value.chop(1);
                if (value == target.FIELD) {
                    assignTo(target, source);
                    break;
                }
            }
        }
        showTargets();
        // The matched values are taken as a header of field names, so stripping is turned on in
        // both the member and the check box.
        stripHeader_ = true;
        check(StripHeaderRecord)->setChecked(true);
    }

    void unassign()
    {
        if (target_ > 0) {
            TargetField& target = targets_[std::size_t(target_ - 1)];
            // Both the "=" and the source are cleared.
            target.EQUALS.clear();
            target.SOURCEFIELD.clear();
            showTargets();
        }
        focus(TargetFieldsList);
    }

    Level startImport()
    {
        const bool anyAssigned =
            std::any_of(targets_.begin(), targets_.end(), [](const TargetField& t) { return !t.SOURCEFIELD.isEmpty(); });
        // Without any assigned target, no import is started and the focus goes back to the source
        // list.
        if (!anyAssigned) {
            Message(QStringLiteral("You must select one or more fields to import."),
                    QStringLiteral("No Fields Selected for Import!"), MessageIcon::Information);
            focus(ImportFieldsList);
            return Level::Notify;
        }
        RunRateImport(sources_, targets_, stripHeader_);
        // Completed is set once RunRateImport has returned.
        RESPONSE = ui::RESPONSE::Completed;
        PostClose();
        return Level::Notify;
    }

    std::vector<SourceField> sources_;
    std::vector<TargetField> targets_;
    int recordNumber_ = 0;
    bool stripHeader_ = false;
    // Selected rows, 1-based, 0 for none; fetchSelections sets them.
    int source_ = 0;
    int target_ = 0;
    ui::vsMouseWheelClass wheel_;
    // True once Init has opened the rate file; Kill closes it only then.
    bool opened_ = false;
};

}  // namespace

void ImprtRaszenok()
{
    ImportWizard wizard;
    wizard.Run();
}
