/*
 * Sizes each heading section so that its heading breaks between words: as wide as its widest word,
 * and as tall as the lines that width gives.
 */
#include "platform/ui/controls/wrapped_headings.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace ui {

WrappedHeadings::WrappedHeadings(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    setTextElideMode(Qt::ElideNone);  // broken into lines, never cut
    // measured plain, as they are drawn: Qt measures headings bold for highlighted sections
    setHighlightSections(false);
}

QSize WrappedHeadings::sectionSizeFromContents(int logicalIndex) const
{
    // With no model there is no heading to measure.
    if (!model()) return {};
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // Laying the text out in a box as wide as its widest word breaks each line between words. For
    // example, "Unit price" with words 30 and 35 pixels wide gives two lines in 35 pixels.
    const QRect lines = metrics.boundingRect(QRect(0, 0, widest, 1000), int(defaultAlignment()), text);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // The section takes the larger of the two widths, plus the header margin on each side in both
    // directions.
    return {std::max(widest, lines.width()) + 2 * margin, lines.height() + 2 * margin};
}

}  // namespace ui
