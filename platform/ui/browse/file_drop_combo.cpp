/*
 * Fills an editable combo box with every record of a file, read in one key's order and shown in a
 * table drop-down with the given columns. A choice from the list or a modified text is only noted
 * when it happens. It is acted on when TakeEvent sees an Accepted event for this control. The
 * result is the activated row, the first row whose first column starts with the typed text, or a
 * record NotFound adds, chosen after a reload. Chosen is then called with that record. Show
 * selects a row by predicate without calling Chosen, and signals are blocked whenever the code
 * itself changes the current row.
 */
#include "platform/ui/browse/file_drop_combo.h"

#include "platform/core/collation.h"
#include "platform/records/cursor.h"
#include "platform/ui/browse/record_list_model.h"
#include "platform/ui/windows/control.h"
#include "platform/ui/windows/window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <climits>

namespace ui {

QComboBox* newFileDropCombo(const std::vector<BrowseColumn>& columns)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // a typed text is taken as the user typed it
    // its width from its layout, not from measuring every record's text
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    // FileDropCombo later casts this model back to RecordListModel, so the combo's model must stay
    // the one set here.
    combo->setModel(new RecordListModel(columns, combo));
    auto* view = new QTableView;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    combo->setView(view);
    // Column 0 gives the text shown in the edit line.
    combo->setModelColumn(0);
    return combo;
}

FileDropCombo::FileDropCombo(WindowManager& manager, Control& combo, records::RecordFile& file, int key,
                             std::vector<BrowseColumn> columns)
    : control_(combo),
      combo_(qobject_cast<QComboBox*>(combo.widget())),
      file_(file),
      key_(key),
      columns_(std::move(columns)),
      model_(qobject_cast<RecordListModel*>(combo_->model())),
      signals_(std::make_unique<QObject>())
{
    // Activation only records the row; TakeEvent acts on it.
    QObject::connect(combo_, qOverload<int>(&QComboBox::activated), signals_.get(), [this](int row) { activated_ = row; });
    QLineEdit* edit = combo_->lineEdit();
    QObject::connect(edit, &QLineEdit::editingFinished, signals_.get(), [this, edit] {
        // editingFinished also fires when focus leaves an unchanged text. The modified flag
        // filters those out, and it is reset so the next event needs new typing.
        if (!edit->isModified()) return;
        edit->setModified(false);
        typed_ = true;
        control_.window().post(EVENT::Accepted, control_.number());
    });
    manager.AddComponent(this);
}

FileDropCombo::~FileDropCombo() = default;

void FileDropCombo::Reload()
{
    // The edit text is saved and put back after the refill, which clears the current row.
    const QString text = combo_->currentText();
    std::vector<RecordListModel::Record> records;
    records::Cursor cursor(file_, key_);
    cursor.toStart();
    const std::size_t size = file_.layout().recordSize;
    // Reads every record from the start in key_'s order, copying recordSize bytes of each. A
    // negative result drops the whole list.
    if (cursor.read(true, INT_MAX, [&](records::Position, const void* r) {
            const auto* bytes = static_cast<const unsigned char*>(r);
            records.emplace_back(bytes, bytes + size);
        }) < 0)
        records.clear();
    fill(std::move(records));
    combo_->setEditText(text);
}

void FileDropCombo::fill(std::vector<std::vector<unsigned char>> records)
{
    // Signals are blocked so that clearing the current row does not emit activated. Column widths
    // come from widthDu through duX.
    const QSignalBlocker quiet(combo_);
    model_->setRecords(std::move(records));
    selected_ = -1;
    combo_->setCurrentIndex(-1);
    if (auto* view = qobject_cast<QTableView*>(combo_->view())) {
        const Window& w = control_.window();
        for (int c = 0; c < int(columns_.size()); ++c) view->setColumnWidth(c, w.duX(columns_[std::size_t(c)].widthDu));
    }
}

int FileDropCombo::Rows() const { return model_->rowCount(); }
const void* FileDropCombo::Record(int row) const { return model_->record(row).data(); }

int FileDropCombo::rowOf(const std::function<bool(const void*)>& which) const
{
    // A linear scan that returns the first matching row in key order, or -1.
    for (int row = 0; row < Rows(); ++row)
        if (which(Record(row))) return row;
    return -1;
}

void FileDropCombo::Show(const std::function<bool(const void* record)>& which)
{
    const QSignalBlocker quiet(combo_);
    selected_ = rowOf(which);
    combo_->setCurrentIndex(selected_);
    // With no match, the edit text is cleared as well.
    if (selected_ < 0) combo_->setEditText({});
}

void FileDropCombo::choose(int row)
{
    {
        // Only the index change is silenced; Chosen below is still called with the chosen row's
        // record.
        const QSignalBlocker quiet(combo_);
        selected_ = row;
        combo_->setCurrentIndex(row);
    }
    if (Chosen) Chosen(Record(row));
}

void FileDropCombo::takeTyped(const QString& text)
{
    if (text.isEmpty()) return;
    const QString upper = collation::toUpper(text);
    // Matched on the first column as a case-folded prefix, so "sm" matches "Smith".
    const int row = rowOf([&](const void* r) { return collation::toUpper(columns_.front().field.get(r)).startsWith(upper); });
    if (row >= 0) {
        choose(row);
        return;
    }
    // When NotFound returns true, the file's buffer is taken as the added record. Its bytes are
    // copied before the reload, then the row is found by comparing every component of key key_.
    if (NotFound && NotFound(text)) {
        const std::vector<unsigned char> added(static_cast<const unsigned char*>(file_.buffer()),
                                               static_cast<const unsigned char*>(file_.buffer()) + file_.layout().recordSize);
        Reload();
        const records::Key& key = file_.layout().keys[std::size_t(key_)];
        const int at = rowOf([&](const void* r) {
            for (int c : key.components)
                if (!file_.layout().columns[std::size_t(c)].equal(r, added.data())) return false;
            return true;
        });
        if (at >= 0) {
            choose(at);
            return;
        }
    }
    // nothing chosen: the text goes, the focus stays
    {
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(-1);
        combo_->setEditText({});
    }
    selected_ = -1;
    combo_->setFocus(Qt::OtherFocusReason);
}

Level FileDropCombo::TakeEvent(const Event& e)
{
    // Any other event, or one for another control, is ignored; the result is always Benign.
    if (e.event != EVENT::Accepted || e.field != control_.number()) return Level::Benign;
    const int chosen = activated_;
    const bool typed = typed_;
    // Both flags are cleared before acting, so one Accepted event acts once. An activated row out
    // of range falls through to the typed text.
    activated_ = -1;
    typed_ = false;
    if (chosen >= 0 && chosen < Rows())
        choose(chosen);
    else if (typed)
        takeTyped(combo_->currentText());
    return Level::Benign;
}

}  // namespace ui
