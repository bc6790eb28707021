/*
 * Gives a table view the list look that the whole program shares.
 */
#include "platform/ui/controls/list_look.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace ui {

void setUpListLook(QTableView& view)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    // Rows all get one fixed height, the font's height plus 4 pixels, and cannot be dragged to
    // another height.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    // a selected row selects every column: highlighted, every heading would turn bold and wider
    view.horizontalHeader()->setHighlightSections(false);
    QPalette headerPalette = view.horizontalHeader()->palette();
    // The header's window brush comes from the application's palette rather than the one the view
    // inherits.
    headerPalette.setBrush(QPalette::Window, QApplication::palette().window());
    view.horizontalHeader()->setPalette(headerPalette);
}

}  // namespace ui
