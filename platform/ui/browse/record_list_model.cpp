/*
 * Serves a drop-down list's records to Qt views as a flat table, one row per record and one column
 * per browse column. A cell is formatted only when a view asks for its text.
 */
#include "platform/ui/browse/record_list_model.h"

namespace ui {

RecordListModel::RecordListModel(std::vector<BrowseColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void RecordListModel::setRecords(std::vector<Record> records)
{
    // A reset makes views drop every row and index they held before the records are swapped.
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

// The table has no children: only the invisible root has rows.
int RecordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(records_.size()); }

int RecordListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    // The display and edit roles both get the column's text for the record's bytes, and every
    // other role gets nothing.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return columns_[std::size_t(index.column())].textOf(record(index.row()).data());
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headings, and sections outside the columns, are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns_[std::size_t(section)].heading;
}

}  // namespace ui
