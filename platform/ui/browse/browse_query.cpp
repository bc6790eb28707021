/*
 * Links a browse box to a query window. Ask shows the window with the current query and applies
 * what comes back; the browse's popup gains a submenu of saved queries, each applied when chosen.
 */
#include "platform/ui/browse/browse_query.h"

#include "platform/ui/browse/browse_box.h"
#include "platform/ui/browse/query_window.h"

namespace ui {

BrowseQuery::BrowseQuery(BrowseBox& list, const QString& section) : list_(list), store_(section)
{
    // The popup calls back into this object for its extra items.
    list.MorePopupItems = [this] { return popupItems(); };
}

bool BrowseQuery::Ask()
{
    std::optional<Query> asked = AskQuery(list_.columns(), list_.layout(), current_, store_);
    if (!asked) return false;
    Apply(*asked);
    return true;
}

void BrowseQuery::Apply(const Query& query)
{
    current_ = query;
    // the window refuses numbers that do not read; a stored query with one is none
    const QueryCondition c = ConditionOf(query, list_.columns(), list_.searchLayout());
    // A negative refused means every number read. Otherwise the query's filter is replaced by an
    // empty condition, and in both cases the sort is reset.
    list_.SetFilter(kQueryFilterName, c.refused < 0 ? c.condition : records::Condition{});
    list_.ResetSort(true);
}

std::vector<PopupItem> BrowseQuery::popupItems()
{
    PopupItem saved{QStringLiteral("Saved queries"), QIcon(QStringLiteral(":/icons/qkqbe.png")), {}, {}};
    for (const QString& name : store_.Names())
        saved.submenu.push_back({name, QIcon(QStringLiteral(":/icons/qkload.png")), [this, name] {
                                     if (auto q = store_.Load(name)) Apply(*q);
                                 }, {}});
    // With no saved queries nothing is added; otherwise a "-" separator comes before the submenu.
    if (saved.submenu.empty()) return {};
    return {PopupItem{QStringLiteral("-"), {}, {}, {}}, std::move(saved)};
}

}  // namespace ui
