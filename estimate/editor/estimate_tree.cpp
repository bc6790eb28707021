/*
 * Builds and keeps the rows of the estimate tree as one flat queue in display order: the root, the
 * estimate's header, its sections and each expanded section's lines, at levels 0 to 3. A positive
 * level with loaded set marks an expanded row whose children follow it; a negative level marks a
 * collapsed row that a one-record look-ahead found to have children. Each row's text comes from a
 * snapshot of its record in one of three field vectors, indexed by the row's fields. The expanded
 * set, keyed by level and record position, outlives reloads so TreeReload rebuilds the same shape,
 * and selection moves expand the rows they pass.
 */
#include "estimate/editor/estimate_tree.h"

#include "data/key_range.h"
#include "data/thread_data.h"
#include "platform/records/cursor.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using records::Position;

// The key that reads headers by their number.
int headersByNumber() { return HeadersLayout().keyIndex("DFL:BYNUM"); }

// A line holds its section in one byte: a section beyond it has none.
bool holdsLines(const GroupsWksRecord& s) { return s.NUMINSMETA >= 0 && s.NUMINSMETA <= 255; }

// Key prefix of a section's lines: the estimate's number, then the section's number in one byte.
WrksInSmtRecord firstLineKeyOf(const GroupsWksRecord& s)
{
    WrksInSmtRecord range{};
    range.CODER = s.NUMSMET;
    range.GRINSMETA = std::uint8_t(s.NUMINSMETA);
    return range;
}

// Whether a key range holds a record, reading only the key's fields of the first: 1 it does, 0
// it does not, -1 the read failed (reported).
int rangeHoldsRecord(FileAccess& access, int key, int leading, const void* range)
{
    records::Cursor cursor(access.file(), key);
    cursor.setRange(leading, range);
    cursor.setColumns({access.file().layout().keys[std::size_t(key)].components.front()});
    cursor.toStart();
    // Reads at most one record and ignores its data.
    const int n = cursor.read(true, 1, [](Position, const void*) {});
    if (n < 0) access.ReportReadFailure();
    return n;
}

}  // namespace

// --- loading

void EstimateTree::fail()
{
    // Only the first failure calls the callback; clearRows leaves failed_ set, so later loads stop
    // after the root row.
    if (failed_) return;
    failed_ = true;
    if (readFailed_) readFailed_();
}

bool EstimateTree::expands(int level, std::int64_t position)
{
    // Under expand-all every node read is expanded and recorded, so later reloads keep it open.
    if (ExpandAllFlag) {
        expanded_.insert({level, position});
        return true;
    }
    return expanded_.count({level, position}) > 0;
}

void EstimateTree::TreeLoadEstimate()
{
    // The root row is always pushed first, so the queue is never empty after a load.
    queue_.push_back(RootRow());
    if (failed_) return;
    // The number is unique: one exact read finds the header the tree shows.
    FileAccess& headers = Access(FileId::Headers);
    if (headers.UseFile() != records::Level::Benign) return fail();
    DFL().NUMBER = std::int16_t(EditorEstimate);
    const int code = headers.file().get(headersByNumber());
    // No header with that number: the tree holds only the root.
    if (code == records::kRecordNotFound) return;
    if (code != records::kNoError) {
        headers.ReportReadFailure();
        return fail();
    }
    ui::TreeRow row = estimateRow(DFL());
    row.position = headers.file().position();
    row.level = 1;
    // at becomes the row after the header, where its sections are inserted.
    int at = int(queue_.size());
    if (expands(1, row.position)) {
        row.loaded = true;
        queue_.push_back(row);
        ++at;
        TreeLoadSections(at);
        return;
    }
    // look-ahead: the first section of the estimate, if any
    FileAccess& groups = Access(FileId::GroupsWks);
    if (groups.UseFile() != records::Level::Benign) return fail();
    GroupsWksRecord range{};
    range.NUMSMET = DFL().NUMBER;
    const int n = rangeHoldsRecord(groups, GroupsWksLayout().keyIndex("GRO:KeyNumInsmeta"), 1, &range);
    if (n < 0) return fail();
    // A collapsed header with at least one section gets level -1; with none it keeps 1.
    if (n == 1) row.level = -1;
    queue_.push_back(row);
}

bool EstimateTree::TreeLoadSections(int& at)
{
    // All sections are read first, then inserted one by one, each followed by its lines when
    // expanded; at moves past every row inserted, e.g. from 2, one section with three lines leaves
    // it at 6.
    std::vector<std::pair<Position, GroupsWksRecord>> sections;
    GroupsWksRecord range{};
    range.NUMSMET = DFL().NUMBER;
    const auto take = [&](Position p, const void* r) {
        sections.emplace_back(p, *static_cast<const GroupsWksRecord*>(r));
    };
    if (!readKeyRangePositions(FileId::GroupsWks, "GRO:KeyNumInsmeta", 1, &range, kSectionRowColumns, take)) {
        fail();
        return false;
    }
    FileAccess& lines = Access(FileId::WrksInSmt);
    // The lines file is needed only when there are sections.
    if (!sections.empty() && lines.UseFile() != records::Level::Benign) {
        fail();
        return false;
    }
    const int onLineKey = WrksInSmtLayout().keyIndex("NSB:ONSMETNUM");
    for (const auto& [position, section] : sections) {
        ui::TreeRow row = sectionRow(section);
        row.position = position;
        row.level = 2;
        if (expands(2, position)) {
            row.loaded = true;
            queue_.insert(queue_.begin() + at++, row);
            if (!TreeLoadWorks(section, at)) return false;
            continue;
        }
        if (holdsLines(section)) {
            // look-ahead: the section's first line, if any
            const WrksInSmtRecord key = firstLineKeyOf(section);
            const int n = rangeHoldsRecord(lines, onLineKey, 2, &key);
            if (n < 0) {
                fail();
                return false;
            }
            // A collapsed section with at least one line gets level -2.
            if (n == 1) row.level = -2;
        }
        queue_.insert(queue_.begin() + at++, row);
    }
    return true;
}

bool EstimateTree::TreeLoadWorks(const GroupsWksRecord& section, int& at)
{
    if (!holdsLines(section)) return true;
    const WrksInSmtRecord range = firstLineKeyOf(section);
    // the lines go to the end of the queue, and are moved in place when they belong before its end
    const std::size_t before = queue_.size();
    const auto take = [&](Position p, const void* r) {
        ui::TreeRow& row = queue_.emplace_back(workRow(*static_cast<const WrksInSmtRecord*>(r)));
        row.position = p;
        row.level = 3;
    };
    if (!readKeyRangePositions(FileId::WrksInSmt, "NSB:ONSMETNUM", 2, &range, kWorkRowColumns, take)) {
        // A failed read drops the lines it had appended.
        queue_.resize(before);
        fail();
        return false;
    }
    // E.g. with 10 rows, at 4 and three lines appended at 10..12, the rotation puts the lines at
    // 4..6 and the old rows 4..9 at 7..12, and at becomes 7.
    std::rotate(queue_.begin() + at, queue_.begin() + std::ptrdiff_t(before), queue_.end());
    at += int(queue_.size() - before);
    return true;
}

// Re-reads a row's record and replaces its snapshot in place under the same fields index, leaving
// the record in its file's buffer; a gone record returns false without fail, and the root row
// reads nothing.
bool EstimateTree::refresh(ui::TreeRow& row)
{
    const int level = std::abs(row.level);
    if (level < 1 || level > 3) return true;
    const FileId file = level == 1 ? FileId::Headers : level == 2 ? FileId::GroupsWks : FileId::WrksInSmt;
    FileAccess& access = Access(file);
    if (access.UseFile() != records::Level::Benign) {
        fail();
        return false;
    }
    const int code = access.file().fetch(row.position);
    if (code == records::kRecordNotFound) return false;
    if (code != records::kNoError) {
        access.ReportReadFailure();
        fail();
        return false;
    }
    // the row's own fields read again, in place
    const std::size_t at = row.fields;
    if (level == 1)
        estimateFields_[at] = EstimateFieldsOf(DFL());
    else if (level == 2)
        sectionFields_[at] = SectionFieldsOf(GRO());
    else
        workFields_[at] = WorkFieldsOf(NSB());
    return true;
}

// Each row builder appends its record's snapshot and points the row at it; clearRows empties these
// vectors with the queue, so indices restart at 0.
ui::TreeRow EstimateTree::estimateRow(const HeadersRecord& header)
{
    ui::TreeRow row = EstimateRow();
    row.fields = std::uint32_t(estimateFields_.size());
    estimateFields_.push_back(EstimateFieldsOf(header));
    return row;
}

ui::TreeRow EstimateTree::sectionRow(const GroupsWksRecord& section)
{
    ui::TreeRow row = SectionRow();
    row.fields = std::uint32_t(sectionFields_.size());
    sectionFields_.push_back(SectionFieldsOf(section));
    return row;
}

ui::TreeRow EstimateTree::workRow(const WrksInSmtRecord& line)
{
    ui::TreeRow row = WorkRow();
    row.fields = std::uint32_t(workFields_.size());
    workFields_.push_back(WorkFieldsOf(line));
    return row;
}

void EstimateTree::clearRows()
{
    queue_.clear();
    estimateFields_.clear();
    sectionFields_.clear();
    workFields_.clear();
}

QString EstimateTree::textOf(int row) const
{
    // Out-of-range rows give empty text; the level's magnitude picks the snapshot vector, 3 or
    // more the lines'.
    if (row < 0 || row >= int(queue_.size())) return {};
    const ui::TreeRow& r = queue_[std::size_t(row)];
    switch (std::abs(r.level)) {
    case 0: return RootRowText();
    case 1: return EstimateRowText(estimateFields_[r.fields]);
    case 2: return SectionRowText(sectionFields_[r.fields]);
    default: return WorkRowText(workFields_[r.fields]);
    }
}

// --- expanding and collapsing

void EstimateTree::TreeExpandNode(int row)
{
    // A loaded row is already expanded.
    if (row < 0 || row >= int(queue_.size()) || queue_[std::size_t(row)].loaded) return;
    ui::TreeRow& r = queue_[std::size_t(row)];
    r.level = std::abs(r.level);
    r.loaded = true;
    expanded_.insert({r.level, r.position});
    changed();
    const int level = r.level;
    // The refresh leaves a section's record in GRO, from which TreeLoadWorks takes the key of its
    // lines.
    if (!refresh(r)) return;  // a record gone has no children to read
    int at = row + 1;
    if (level == 1)
        TreeLoadSections(at);
    else if (level == 2)
        TreeLoadWorks(GRO(), at);
}

void EstimateTree::TreeContractNode(int row)
{
    if (row < 0 || row >= int(queue_.size()) || !queue_[std::size_t(row)].loaded) return;
    ui::TreeRow& r = queue_[std::size_t(row)];
    const int level = std::abs(r.level);
    // The negative level shows the row as collapsible again.
    r.level = -level;
    r.loaded = false;
    expanded_.erase({level, r.position});
    refresh(r);
    // Descendants are the following rows of deeper level, e.g. a section at row 5 with lines at
    // 6..8 and another section at 9 loses rows 6..8.
    auto end = queue_.begin() + row + 1;
    while (end != queue_.end() && std::abs(end->level) > level) ++end;
    queue_.erase(queue_.begin() + row + 1, end);
    changed();
}

void EstimateTree::TreeExpandAll()
{
    // The expanded set is rebuilt from nothing with every node read.
    clearRows();
    expanded_.clear();
    ExpandAllFlag = true;
    TreeLoadEstimate();
    ExpandAllFlag = false;
    changed();
}

void EstimateTree::TreeContractAll()
{
    // Forgetting every expanded node leaves only the header and its look-ahead.
    clearRows();
    expanded_.clear();
    TreeLoadEstimate();
    changed();
}

void EstimateTree::TreeReload()
{
    clearRows();
    TreeLoadEstimate();
    changed();
    // A remembered record is selected where it now is, matched by the level's magnitude and its
    // position.
    if (ReselectLevel != 0) {
        for (int i = 0; i < int(queue_.size()); ++i) {
            const ui::TreeRow& r = queue_[std::size_t(i)];
            if (std::abs(r.level) == std::abs(ReselectLevel) && r.position == ReselectPosition) {
                selected = i;
                return;
            }
        }
    }
    // the list keeps its selected row number, within the rows it has now
    if (selected >= int(queue_.size())) selected = int(queue_.size()) - 1;
}

// --- moves of the selection

int EstimateTree::levelOf(int row) const
{
    // -1 for a row outside the queue; otherwise the level's magnitude, 0 for the root.
    return row >= 0 && row < int(queue_.size()) ? std::abs(queue_[std::size_t(row)].level) : -1;
}

int EstimateTree::rowAbove(int row, int level) const
{
    // The search starts at the row itself, so a section row finds itself.
    for (int i = row; i >= 0; --i)
        if (levelOf(i) == level) return i;
    return -1;
}

void EstimateTree::TreeNextRow()
{
    // Expanding first makes the selected row's first child the next row, so stepping down visits
    // every record in order.
    TreeExpandNode(selected);
    if (selected + 1 < int(queue_.size())) ++selected;
}

void EstimateTree::TreePreviousRow()
{
    if (selected <= 0) return;
    // E.g. row 4 is a collapsed section of three lines: stepping up from 5 expands it, the lines
    // land at 5..7, and 7 is selected, the deepest last row above the old one.
    int p = selected - 1;
    for (;;) {
        const std::size_t before = queue_.size();
        TreeExpandNode(p);
        const int added = int(queue_.size() - before);
        if (added <= 0) break;
        p += added;
    }
    selected = p;
}

void EstimateTree::TreeNextSameLevel() { TreeSeekForward(levelOf(selected)); }

void EstimateTree::TreePreviousSameLevel() { TreeSeekBackward(levelOf(selected)); }

void EstimateTree::TreeParentRow()
{
    // The root and the header have no parent to seek.
    if (const int level = levelOf(selected); level > 1) TreeSeekBackward(level - 1);
}

void EstimateTree::TreeNextParentLevel()
{
    if (const int level = levelOf(selected); level > 1) TreeSeekForward(level - 1);
}

void EstimateTree::TreeSeekForward(int seekLevel)
{
    for (int i = selected + 1; i < int(queue_.size()); ++i) {
        const int level = levelOf(i);
        if (level == seekLevel) {
            selected = i;
            return;
        }
        if (level < seekLevel) TreeExpandNode(i);  // its children come next
    }
}

void EstimateTree::TreeSeekBackward(int seekLevel)
{
    for (int i = selected - 1; i >= 0; --i) {
        const int level = levelOf(i);
        if (level == seekLevel) {
            selected = i;
            return;
        }
        if (level < seekLevel) {
            const std::size_t before = queue_.size();
            TreeExpandNode(i);
            // the next step examines its last new child
            if (const int added = int(queue_.size() - before); added > 0) i += added + 1;
        }
    }
}
