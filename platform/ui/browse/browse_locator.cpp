/*
 * Handles a browse's locator, which turns characters typed into a list into either a jump to a row
 * or a filter. Step and incremental kinds jump through the moves_ callbacks; the filter kind sets
 * a contains-filter on the sort order's field. The typed text is mirrored in the order's locator
 * entry control. Nothing happens until enter has given a sort order; changing orders drops the old
 * order's filter and text.
 */
#include "platform/ui/browse/browse_locator.h"

#include "platform/core/collation.h"
#include "platform/core/programming_error.h"
#include "platform/records/contains_search.h"
#include "platform/ui/windows/event.h"
#include "platform/ui/windows/window.h"

namespace ui {

BrowseLocator::BrowseLocator(Window& window, records::RecordFile& file, Moves moves)
    : window_(window), file_(file), layout_(file.layout()), moves_(std::move(moves))
{
}

void BrowseLocator::enter(BrowseSortOrder& order)
{
    // A filter order that is being left loses its locator filter and entry text, so the filter
    // does not stay on that order.
    if (order_ && order_->locator == LocatorKind::Filter) {
        order_->SetFilter(kLocatorFilterName, {});
        if (Control* entry = window_.control(order_->locatorControl)) entry->setText({});
    }
    text_.clear();
    order_ = &order;
    // Raises a programming error when the filter field's offset maps to no column of the layout.
    if (order.locator == LocatorKind::Filter && layout_.columnAt(order.field.offset) < 0)
        programmingError("BrowseLocator: the filter locator's field is no field of " + layout_.label);
}

void BrowseLocator::takeCharacter(int character, const void* highlighted)
{
    if (!order_) return;
    BrowseSortOrder& o = *order_;
    const char32_t c = char32_t(character);
    // Ignored when the kind is None, the field is empty, or the character is neither printable nor
    // Backspace.
    if (o.locator == LocatorKind::None || !o.field || (character != KEY::Backspace && !QChar::isPrint(c))) return;
    if (o.locator == LocatorKind::Step) {
        // only the last character typed counts; a row that begins with it stays
        if (character == KEY::Backspace) return;
        const QString typed = QString::fromUcs4(&c, 1);
        // Compared case-folded with collation::toUpper. Typing "b" on "Baker" keeps the row; on
        // "Adams" it calls locate("b").
        if (highlighted && collation::toUpper(o.field.get(highlighted)).startsWith(collation::toUpper(typed))) return;
        moves_.locate(typed);
        return;
    }
    if (character == KEY::Backspace) {
        if (text_.isEmpty()) return;
        text_.chop(1);
    } else {
        // The text is capped at the field's width, and a width of 0 means no cap. With width 3,
        // "ABC" stays "ABC" when "D" is typed.
        if (o.field.width > 0 && text_.size() >= o.field.width) return;
        text_ += QString::fromUcs4(&c, 1);
    }
    // Incremental kind locates with the whole text so far. The filter kind instead mirrors the
    // text into its entry and refilters.
    if (o.locator == LocatorKind::Incremental) {
        moves_.locate(text_);
        return;
    }
    if (Control* entry = window_.control(o.locatorControl)) entry->setText(text_);
    applyFilter();
}

void BrowseLocator::takeAccepted()
{
    if (!order_) return;
    Control* entry = window_.control(order_->locatorControl);
    if (!entry) return;
    // The entry's text replaces the typed text, cut to the field's width, then drives a locate or
    // a filter by kind.
    text_ = entry->text();
    if (order_->field.width > 0) text_.truncate(order_->field.width);
    if (order_->locator == LocatorKind::Incremental)
        moves_.locate(text_);
    else if (order_->locator == LocatorKind::Filter)
        applyFilter();
}

void BrowseLocator::applyFilter()
{
    // the text keeps its trailing blanks for the user to type on; an empty text, or blanks
    // alone, give no condition and the filter goes
    const records::Layout& searched = file_.searchLayout();
    // The column is looked up by field offset in the file's search layout.
    const records::Column& column = searched.columns[std::size_t(searched.columnAt(order_->field.offset))];
    order_->SetFilter(kLocatorFilterName, records::containsCondition(file_, column, text_.toStdString()));
    moves_.refilter();
}

void BrowseLocator::restart()
{
    // Only a non-empty incremental text is cleared and redrawn into the entry.
    if (!order_ || order_->locator != LocatorKind::Incremental || text_.isEmpty()) return;
    text_.clear();
    show();
}

void BrowseLocator::show()
{
    if (!order_ || order_->locator != LocatorKind::Incremental) return;
    if (Control* entry = window_.control(order_->locatorControl)) entry->setText(text_);
}

}  // namespace ui
