/*
 * Shows a cell's text as a tooltip only when the style would draw it cut, measuring the text
 * against the room the style gives it.
 */
#include "platform/ui/controls/cut_cell_tips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace ui {

bool CutCellTips::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index)
{
    // Other help events, and a tooltip over no cell, are left to the base delegate.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    // The option is filled as it is for painting, so the text and font are those the cell is drawn
    // with.
    initStyleOption(&cell, index);
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    // the style draws the text inside this room less a margin on either side
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget).width() -
                     2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1);
    const QString text = cell.text;
    // With a text rect of 100 pixels and a focus margin of 2, the text may be 94 pixels wide
    // before it is cut.
    if (cell.fontMetrics.horizontalAdvance(text) > room)
        QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index));
    else
        QToolTip::hideText();
    // The event counts as handled either way, so the base delegate never shows a tooltip from the
    // model.
    return true;
}

}  // namespace ui
