/*
 * Previews a report's pages one under another in a scrolling viewport, each page scaled from
 * thousandths of an inch to pixels by scale_. The zoom mode works out scale_ from the viewport's
 * size (whole page or page width), or leaves it to zoomIn and zoomOut. Every change of scale or
 * size sets the scroll ranges again, and painting draws only the pages the damaged rect meets.
 */
#include "platform/ui/report/page_view.h"

#include "platform/ui/report/report_layout.h"
#include "platform/ui/report/report_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ui::report {

namespace {

constexpr int kMargin = 12;  // pixels around and between the pages
constexpr double kZoomStep = 1.25;
// The scale is in pixels per thousandth of an inch: at 1.0 an inch is 1000 pixels, and at 0.01 it
// is 10.
constexpr double kSmallest = 0.01, kLargest = 1.0;

}  // namespace

PageView::PageView(const PageModel& model, QWidget* parent) : QAbstractScrollArea(parent), model_(model)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // a fitted width does not change with it
    // The viewport is opaque because paintEvent fills its whole rect itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    // Each scroll repaints the whole viewport rather than scrolling its pixels.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

QSize PageView::pageSize() const
{
    const QSize mils = pageSizeMils(model_.orientation);
    // One page in pixels at the current scale: a page 8500 mils wide at 0.1 is 850 pixels.
    return QSize(int(std::lround(mils.width() * scale_)), int(std::lround(mils.height() * scale_)));
}

// Each page has a margin above it, so with pages 1100 pixels high, page 2 starts at 12 + 2 × 1112
// = 2236.
int PageView::pageTop(int page) const { return kMargin + page * (pageSize().height() + kMargin); }

void PageView::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    const QSize mils = pageSizeMils(model_.orientation);
    // The scale is the viewport's room, less a margin on either side, per mil of page: a viewport
    // 874 pixels wide and a page 8500 mils wide give 0.1.
    const double across = double(viewport()->width() - 2 * kMargin) / mils.width();
    const double down = double(viewport()->height() - 2 * kMargin) / mils.height();
    if (mode == WholePage) setScale(std::min(across, down));
    // Custom leaves the scale as it is.
    if (mode == FitWidth) setScale(across);
}

void PageView::zoomIn()
{
    mode_ = Custom;
    // Each step multiplies the scale by 1.25, within the limits setScale keeps.
    setScale(scale_ * kZoomStep);
}

void PageView::zoomOut()
{
    mode_ = Custom;
    setScale(scale_ / kZoomStep);
}

void PageView::setScale(double scale)
{
    // the page that was at the top of the view stays there
    const double at = double(verticalScrollBar()->value()) / std::max(1, pageSize().height() + kMargin);
    scale_ = std::clamp(scale, kSmallest, kLargest);
    // The range is set first, so the new value is not clamped to the old scale's range.
    updateScrollBars();
    verticalScrollBar()->setValue(int(std::lround(at * (pageSize().height() + kMargin))));
    viewport()->update();
}

void PageView::updateScrollBars()
{
    const QSize page = pageSize();
    // The height runs down to where a page after the last would start, so a margin follows the
    // last page.
    const int width = page.width() + 2 * kMargin, height = pageTop(pageCount());
    // A range stays 0 when everything fits in the viewport.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A fitted mode works out its scale again for the new size, while a custom scale only needs
    // new ranges.
    if (mode_ == Custom)
        updateScrollBars();
    else
        setZoomMode(mode_);
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The dark fill shows between and beside the pages.
    painter.fillRect(event->rect(), palette().dark());
    const QSize page = pageSize();
    const int step = page.height() + kMargin;
    // a narrow page stands in the middle
    const int left = std::max(kMargin, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value() + event->rect().top();
    const int bottom = verticalScrollBar()->value() + event->rect().bottom();
    // Only the pages that the damaged rows meet are painted: with pages 1112 apart, content rows
    // 1200 to 1900 give page 1 alone.
    const int first = std::max(0, (top - kMargin) / step);
    const int last = std::min(pageCount() - 1, (bottom - kMargin) / step);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int p = first; p <= last; ++p) {
        const QRect paper(left, pageTop(p) - verticalScrollBar()->value(), page.width(), page.height());
        painter.fillRect(paper, Qt::white);
        painter.save();
        // The clip keeps every item within its own page.
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        // scale_ is pixels per mil, so times 1000 it is pixels per inch.
        paintPage(painter, model_, model_.pages[std::size_t(p)], scale_ * 1000.0);
        painter.restore();
        // The counter grows by one for every page painted, over the view's whole life.
        ++pagesPainted_;
    }
}

}  // namespace ui::report
