/*
 * Shows a browse's rows in two tables that share one model and one selection model. Any leading
 * fixed columns sit in a narrow table beside the scrolled one. A separate scroll bar stands for a
 * position from 0 to 100, not for the rows. The views never move the highlight themselves: an
 * event filter turns navigation keys, list keys, typed characters and mouse presses into events
 * posted to the owning Window with the list's control number, and scroll-bar actions are posted
 * the same way. The browse answers through showHighlight, setThumb and setCellEditor. Column
 * widths pass in and out in du units, converted with the window's duX or doubled when there is no
 * window.
 */
#include "platform/ui/browse/browse_list.h"

#include "platform/core/codepage.h"
#include "platform/ui/browse/browse_groups.h"
#include "platform/ui/controls/list_look.h"
#include "platform/ui/windows/control.h"
#include "platform/ui/windows/event.h"
#include "platform/ui/windows/input_filter.h"
#include "platform/ui/windows/window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>

#include <utility>

namespace ui {

namespace {

// Cells drawn with their indent from the aligned edge.
class IndentedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the item's background and selection with the text removed. The text is then
    // drawn here, inside the text rectangle narrowed by IndentRole on the aligned side; centred
    // text gets no indent.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        // a cell's own colours: the foreground and background roles in initStyleOption, the
        // selected ones here
        initStyleOption(&opt, index);
        // A valid selected-colour role from the model replaces the palette's highlight colour; an
        // invalid one leaves the style's colour.
        for (const auto& [role, colorRole] : {std::pair{BrowseModel::SelectedForegroundRole, QPalette::HighlightedText},
                                              std::pair{BrowseModel::SelectedBackgroundRole, QPalette::Highlight}})
            if (const QVariant c = index.data(role); c.isValid()) opt.palette.setColor(colorRole, c.value<QColor>());
        const QString text = opt.text;
        // Cleared so the style does not draw the text without its indent; it is drawn below
        // instead.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const int indent = index.data(BrowseModel::IndentRole).toInt();
        if (opt.displayAlignment & Qt::AlignRight)
            r.adjust(0, 0, -indent, 0);
        else if (opt.displayAlignment & Qt::AlignLeft)
            r.adjust(indent, 0, 0, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // Elided to the narrowed width, so an indented cell loses its tail before it runs into the
        // next cell.
        painter->drawText(r, int(opt.displayAlignment), opt.fontMetrics.elidedText(text, opt.textElideMode, r.width()));
        painter->restore();
    }
};

// Decimal cells are right-aligned like Right ones. Left, and any value outside the switch, falls
// through to AlignLeft.
Qt::Alignment alignmentOf(ColumnAlign align)
{
    switch (align) {
    case ColumnAlign::Right:
    case ColumnAlign::Decimal: return Qt::AlignRight;
    case ColumnAlign::Centre: return Qt::AlignHCenter;
    case ColumnAlign::Left: break;
    }
    return Qt::AlignLeft;
}

// The navigation keys of a list and the events they become.
int scrollEventOf(const QKeyEvent& key)
{
    // The keypad modifier is masked off, so keypad arrows and Page keys count as plain keys.
    const Qt::KeyboardModifiers m = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = m == Qt::NoModifier;
    switch (key.key()) {
    case Qt::Key_Up: return plain ? EVENT::ScrollUp : 0;
    case Qt::Key_Down: return plain ? EVENT::ScrollDown : 0;
    case Qt::Key_PageUp: return plain ? EVENT::PageUp : 0;
    case Qt::Key_PageDown: return plain ? EVENT::PageDown : 0;
    // Home and End are also taken with Ctrl. Any other modifier gives 0, which lets takeKey try
    // its other checks.
    case Qt::Key_Home: return plain || m == Qt::ControlModifier ? EVENT::ScrollTop : 0;
    case Qt::Key_End: return plain || m == Qt::ControlModifier ? EVENT::ScrollBottom : 0;
    default: return 0;
    }
}

// The keys the browse acts on besides navigation and typing.
bool isListKey(int code)
{
    // Ctrl+Enter is matched as one combined code, separately from a plain Enter.
    return code == KEY::Insert || code == KEY::Delete || code == KEY::Enter || code == (KEY::Ctrl | KEY::Enter) ||
           code == KEY::AppsKey;
}

// The list's scroll bar: an empty list has no place to show, so its bar shows no thumb.
class ThumbBar : public QScrollBar {
public:
    ThumbBar(const BrowseModel& model, QWidget* parent) : QScrollBar(Qt::Vertical, parent), model_(model)
    {
        // The thumb depends on whether there are rows, so the bar repaints after each model reset.
        connect(&model, &QAbstractItemModel::modelReset, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // With rows, the default drawing is used. An empty list draws every sub-control except the
        // slider.
        if (model_.rowCount() > 0) return QScrollBar::paintEvent(event);
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SubControls(QStyle::SC_All);
        option.subControls &= ~QStyle::SC_ScrollBarSlider;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }

private:
    const BrowseModel& model_;
};

// What both views of a list share; the rows scroll only as the browse moves them.
void setUpView(QTableView& view, BrowseModel& model)
{
    // Both views read the same model. Their own vertical bars are off because ThumbBar replaces
    // them, and the horizontal scroll moves by pixels.
    view.setModel(&model);
    view.setItemDelegate(new IndentedCells(&view));
    setUpListLook(view);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

}  // namespace

// fixed_ has no parent until the layout places it in fixedBox_. fixedStrip_ is a blank filler
// under the fixed table, shown only while the scrolled view shows its horizontal bar.
BrowseList::BrowseList(QWidget* parent)
    : QWidget(parent), fixed_(new QTableView), fixedBox_(new QWidget(this)), fixedStrip_(new QWidget),
      view_(new QTableView(this)),
      bar_(new ThumbBar(model_, this))
{
    auto* fixedLayout = new QVBoxLayout(fixedBox_);
    fixedLayout->setContentsMargins(0, 0, 0, 0);
    fixedLayout->setSpacing(0);
    fixedLayout->addWidget(fixed_);
    fixedLayout->addWidget(fixedStrip_);
    // The filler is as tall as the horizontal bar's size hint, so the last rows of both tables
    // stay level.
    fixedStrip_->setFixedHeight(view_->horizontalScrollBar()->sizeHint().height());
    fixedStrip_->hide();
    // exactly as wide as its columns: the scrolled columns follow them without a gap, and the
    // room the list has beyond its columns goes to the scrolled view
    fixedBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fixedBox_);
    layout->addWidget(view_);
    layout->addWidget(bar_);
    fixedBox_->hide();

    setUpView(*view_, model_);
    setUpView(*fixed_, model_);
    // With one selection model, a row highlighted in the scrolled view is highlighted in the fixed
    // one too.
    fixed_->setSelectionModel(view_->selectionModel());
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setFocusPolicy(Qt::NoFocus);  // the keys go to the scrolled view
    // a row scrolled into view in one (the in-place editor's) is in view in the other
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(), &QScrollBar::setValue);
    connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(), &QScrollBar::setValue);
    // When a fixed column is resized, the fixed table's width follows it.
    connect(fixed_->horizontalHeader(), &QHeaderView::sectionResized, this, &BrowseList::fitFixedView);
    // a new model forgets which sections were hidden
    connect(&model_, &QAbstractItemModel::modelReset, this, &BrowseList::showFixedColumns);
    view_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(view_);
    // Filtered objects: the scrolled view for keys and focus, both viewports for the mouse, and
    // the horizontal bar for show and hide.
    for (QWidget* w : {static_cast<QWidget*>(view_), view_->viewport(), fixed_->viewport(),
                       static_cast<QWidget*>(view_->horizontalScrollBar())})
        w->installEventFilter(this);

    // Tracking is off, so a drag changes the value only on release. The release stores the dropped
    // position in droppedThumb_ and posts ScrollDrag; the other bar actions are mapped in
    // takeScrollAction.
    bar_->setRange(0, 100);
    bar_->setPageStep(10);
    bar_->setTracking(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    connect(bar_, &QScrollBar::actionTriggered, this, &BrowseList::takeScrollAction);
    connect(bar_, &QScrollBar::sliderReleased, this, [this] {
        droppedThumb_ = bar_->sliderPosition();
        post(EVENT::ScrollDrag);
    });
}

void BrowseList::post(int event, int keyCode)
{
    // Without a Window the event is dropped.
    if (Window* w = Window::of(this)) w->post(event, number_, keyCode);
}

std::vector<int> BrowseList::columnWidthsDu() const
{
    const Window* window = Window::of(this);
    // The scale uses 1000 units to keep fractions. For example, duX(1000) = 1750 gives 1.75 pixels
    // per unit, so a 140-pixel column reads back as 80.
    const double pixelsPerUnit = window ? window->duX(1000) / 1000.0 : 2.0;
    std::vector<int> widths;
    // Each column's width is read from the view that shows it.
    for (int i = 0; i < model_.columnCount(); ++i) widths.push_back(qRound(viewOf(i)->columnWidth(i) / pixelsPerUnit));
    return widths;
}

// Columns with an index below fixedCount_ are shown by fixed_.
QTableView* BrowseList::viewOf(int column) const { return column < fixedCount_ ? fixed_ : view_; }

void BrowseList::setColumnWidthsDu(const std::vector<int>& widths)
{
    const Window* window = Window::of(this);
    // Widths beyond the column count are ignored. Columns without a width keep their current one.
    for (int i = 0; i < model_.columnCount() && i < int(widths.size()); ++i)
        viewOf(i)->setColumnWidth(i, window ? window->duX(widths[std::size_t(i)]) : widths[std::size_t(i)] * 2);
}

void BrowseList::setColumns(const std::vector<BrowseColumn>& columns, const std::vector<BrowseColumnGroup>& groups)
{
    const Window* window = Window::of(this);
    auto du = [window](int units) { return window ? window->duX(units) : units * 2; };
    std::vector<BrowseModel::Column> looks;
    std::vector<int> widths;
    std::vector<bool> endsLine;
    for (const BrowseColumn& c : columns) {
        looks.push_back({c.heading, alignmentOf(c.align), alignmentOf(c.headingAlign), du(c.indentDu)});
        widths.push_back(du(c.widthDu));
        endsLine.push_back(c.endsLine);
    }
    model_.setColumns(std::move(looks));
    // With groups, layoutColumns replaces the widths with its section widths, and the groups are
    // applied to the scrolled view only.
    if (!groups.empty()) {
        std::vector<int> groupWidths;
        for (const BrowseColumnGroup& g : groups) groupWidths.push_back(du(g.widthDu));
        const ColumnLayout layout = layoutColumns(widths, endsLine, groups, groupWidths);
        applyColumnGroups(*view_, layout, groups);
        widths = layout.sectionWidths;
    }
    fixedCount_ = 0;
    while (fixedCount_ < int(columns.size()) && columns[std::size_t(fixedCount_)].fixed) ++fixedCount_;
    if (fixedCount_ == int(columns.size())) fixedCount_ = 0;  // nothing scrolls beside them
    for (int i = 0; i < int(columns.size()); ++i) {
        const BrowseColumn& c = columns[std::size_t(i)];
        // Both views get every column's resize mode and width, because fixedCount_ decides later
        // which view shows each column.
        for (QTableView* v : {view_, fixed_}) {
            v->horizontalHeader()->setSectionResizeMode(i, c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
            v->setColumnWidth(i, widths[std::size_t(i)]);
        }
    }
    showFixedColumns();
}

void BrowseList::showFixedColumns()
{
    fixedBox_->setVisible(fixedCount_ > 0);
    // With no fixed columns the box is hidden, and the scrolled view's hidden columns are left as
    // the groups set them.
    if (fixedCount_ == 0) return;  // the view's hidden columns are its groups'
    for (int i = 0; i < model_.columnCount(); ++i) {
        // Each column is hidden in exactly one of the two views.
        fixed_->setColumnHidden(i, i >= fixedCount_);
        view_->setColumnHidden(i, i < fixedCount_);
    }
    // rows level with the scrolled view's: the same header height and row height
    fixed_->horizontalHeader()->setFixedHeight(view_->horizontalHeader()->sizeHint().height());
    fixed_->verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
    fitFixedView();
}

void BrowseList::fitFixedView()
{
    // Header length plus the frame on both sides, so the box is exactly as wide as its columns.
    if (fixedCount_ > 0) fixed_->setFixedWidth(fixed_->horizontalHeader()->length() + 2 * fixed_->frameWidth());
}

int BrowseList::columnsWidth() const
{
    const int fixed = fixedCount_ > 0 ? fixed_->width() : 0;
    // The width the list needs to show all its columns and the bar without scrolling.
    return fixed + view_->horizontalHeader()->length() + 2 * view_->frameWidth() + bar_->sizeHint().width();
}

int BrowseList::visibleRows() const
{
    const int rowHeight = view_->verticalHeader()->defaultSectionSize();
    // At least 1 row, even when the viewport is shorter than a row. A 200-pixel viewport with
    // 22-pixel rows gives 9.
    return std::max(1, view_->viewport()->height() / std::max(1, rowHeight));
}

void BrowseList::showHighlight(int row)
{
    // An out-of-range row, such as -1, clears the highlight instead of moving it.
    if (row < 0 || row >= model_.rowCount()) {
        view_->clearSelection();
        return;
    }
    // Makes the row current and selects the whole row, replacing any earlier selection.
    view_->selectionModel()->setCurrentIndex(model_.index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BrowseList::setThumb(int percent) { bar_->setValue(percent); }

int BrowseList::thumb() const { return bar_->value(); }

bool BrowseList::hasFocusWithin() const
{
    // Walks up from the focus widget, so focus in a cell editor or either table also counts.
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

QPoint BrowseList::rowPoint(int row) const
{
    // Uses column 0's view. A negative row is treated as row 0. A row with no visible rectangle
    // maps the viewport's origin to the screen instead.
    const QTableView* v = viewOf(0);
    const QRect r = v->visualRect(model_.index(std::max(row, 0), 0));
    return v->viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(0, 0));
}

void BrowseList::setCellEditor(int row, int column, QWidget* editor)
{
    const QModelIndex index = model_.index(row, column);
    QTableView* v = viewOf(column);
    cellEditor_ = editor;
    // A null editor removes the cell's widget and gives the keys back to the scrolled view.
    if (!editor) {
        v->setIndexWidget(index, nullptr);
        view_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The cell is scrolled into view before the editor is placed and focused.
    v->scrollTo(index);
    v->setIndexWidget(index, editor);
    editor->setFocus(Qt::OtherFocusReason);
}

void BrowseList::takeScrollAction(int action)
{
    // Any other action, such as a drag, posts nothing here; the drag's end is posted by the
    // sliderReleased handler.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: post(EVENT::ScrollUp); break;
    case QAbstractSlider::SliderSingleStepAdd: post(EVENT::ScrollDown); break;
    case QAbstractSlider::SliderPageStepSub: post(EVENT::PageUp); break;
    case QAbstractSlider::SliderPageStepAdd: post(EVENT::PageDown); break;
    case QAbstractSlider::SliderToMinimum: post(EVENT::ScrollTop); break;
    case QAbstractSlider::SliderToMaximum: post(EVENT::ScrollBottom); break;
    default: break;
    }
}

// Checks in order: navigation keys, list keys as AlertKey with their code, Backspace as Locate,
// then a single printable character without Ctrl or Alt as Locate with its code point. Anything
// else is left to Qt.
bool BrowseList::takeKey(const QKeyEvent& key)
{
    if (int event = scrollEventOf(key)) {
        post(event);
        return true;
    }
    const int code = keyCodeOf(key);
    if (isListKey(code)) {
        post(EVENT::AlertKey, code);
        return true;
    }
    if (code == KEY::Backspace) {
        post(EVENT::Locate, KEY::Backspace);
        return true;
    }
    const QList<uint> typed = key.text().toUcs4();
    const bool commandKey = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Shift is allowed, so capital letters locate too.
    if (!commandKey && typed.size() == 1 && QChar::isPrint(typed.front())) {
        // refused as every entry refuses it: no stored text can hold it
        if (codepage::representableInCp1251(typed.front())) post(EVENT::Locate, int(typed.front()));
        return true;
    }
    return false;
}

bool BrowseList::takeMouse(const QTableView& view, const QMouseEvent& mouse, bool doubleClick)
{
    int code = 0;
    // Left single, left double and right single clicks are taken. A right double click returns
    // false.
    if (mouse.button() == Qt::LeftButton)
        code = doubleClick ? KEY::MouseLeft2 : KEY::MouseLeft;
    else if (mouse.button() == Qt::RightButton && !doubleClick)
        code = KEY::MouseRight;
    if (!code) return false;
    const QModelIndex index = view.indexAt(mouse.position().toPoint());
    // The row under the pointer (-1 below the rows) and the global point are kept for the browse
    // to read after the posted event.
    mouseDownRow_ = index.isValid() ? index.row() : -1;
    mouseDownPoint_ = mouse.globalPosition().toPoint();
    // while a row is edited the browse decides whether the click ends the editing; until then
    // the typing goes on into the editor
    QWidget* focus = cellEditor_ ? cellEditor_.data() : view_;
    focus->setFocus(Qt::MouseFocusReason);
    post(EVENT::AlertKey, code);
    return true;
}

bool BrowseList::eventFilter(QObject* watched, QEvent* event)
{
    // under the fixed columns as much room as the scrolled view's bar takes
    if (watched == view_->horizontalScrollBar()) {
        // Returns false in both cases, so the bar still receives its own show and hide.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            fixedStrip_->setVisible(event->type() == QEvent::Show);
        return false;
    }
    // a list under a nested window takes no input (filters see what Qt then drops)
    if (!isEnabled() && event->type() != QEvent::FocusOut) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only the scrolled view's keys are taken; a key takeKey refuses, such as Tab, goes on to
        // Qt.
        return watched == view_ && takeKey(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press counts on either table's viewport; the row is found in the view that was
        // clicked.
        for (const QTableView* v : {view_, fixed_})
            if (watched == v->viewport())
                return takeMouse(*v, *static_cast<QMouseEvent*>(event), event->type() == QEvent::MouseButtonDblClick);
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    // Swallowed only on the viewports, so the scroll bars still react to these events.
    case QEvent::ContextMenu:
        // the browse moves the highlight; the views only show it
        return watched == view_->viewport() || watched == fixed_->viewport();
    case QEvent::FocusOut:
        // focusLosses_ counts each time the scrolled view loses focus; this is still counted while
        // the list is disabled.
        if (watched == view_) ++focusLosses_;
        return false;
    default:
        return false;
    }
}

Control& AddBrowseList(Window& window, const QString& name, int number)
{
    // The list is parented to the window's content and registered as a List control. Its control
    // number is read back from the Control after add, and only then set on the list.
    auto* list = new BrowseList(window.content());
    Control& c = window.add(CREATE::List, name, list, number);
    list->setControlNumber(c.number());
    c.immediate = true;
    return c;
}

}  // namespace ui
