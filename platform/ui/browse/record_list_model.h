#pragma once
// The records of a drop-down list in columns, each cell's text made when the view asks for it:
// a list of many thousand records is filled by copying their bytes, not by formatting every
// cell of every row before the first is shown.

#include "platform/ui/browse/browse_column.h"

#include <QAbstractTableModel>

#include <vector>

namespace ui {

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Record = std::vector<unsigned char>;

    RecordListModel(std::vector<BrowseColumn> columns, QObject* parent);

    void setRecords(std::vector<Record> records);
    const Record& record(int row) const { return records_[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<BrowseColumn> columns_;
    std::vector<Record> records_;
};

}  // namespace ui
