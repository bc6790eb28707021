#pragma once
// Cells drawn as usual, but a cell whose text its column cuts shows the text whole in a tooltip;
// a cell shown whole has none.

#include <QStyledItemDelegate>

namespace ui {

class CutCellTips : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

}  // namespace ui
