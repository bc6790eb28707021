/*
 * Turns a band layout into pages of placed items as a driver calls printLine for each record and
 * then finish once at the end. Before each line, the levels whose group key changed are closed
 * innermost first. Closing places each level's footers with the footer values and sums it
 * gathered. Fresh levels are then opened with their headers, and the line band is placed. place
 * builds a band's items at y 0 through build, which measures each text once, wraps growing texts
 * and pushes down what stands under them. It then moves the items to the cursor, opening a new
 * page or cutting the band between lines when it does not fit.
 */
#include "platform/ui/report/report_engine.h"

#include "platform/core/picture.h"
#include "platform/ui/report/text_wrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::report {

namespace {

// Rounds half away from zero, so 12.5 becomes 13 and 12.4 becomes 12.
int mils(double v) { return int(std::lround(v)); }

// Characters a picture shows: "n-10.2" 10, "S80" 80, "pСтр <<<#p" 8.
int pictureChars(const QString& picture)
{
    QString p = picture.trimmed();
    // A leading '@' is dropped before the kind letter is read.
    if (p.startsWith(u'@')) p.remove(0, 1);
    // An 's' picture states its count after the letter; anything that is not a number there counts
    // as 0.
    if (p.startsWith(u's', Qt::CaseInsensitive)) return p.mid(1).toInt();
    // Any other picture counts as many characters as zero formatted through it.
    return int(Format(Decimal(0), p).size());
}

QString withoutLeadingBlanks(const QString& s)
{
    // Only spaces are counted, not tabs; a string without leading spaces comes back as it is.
    qsizetype n = 0;
    while (n < s.size() && s[n] == u' ') ++n;
    return n == 0 ? s : s.mid(n);
}

// A left-aligned text takes its box up to its last character that shows.
QString withoutTrailingBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return n == s.size() ? s : s.left(n);
}

bool isNumeric(const Control& c)
{
    // A field counts as numeric only when its number function is set; sums and page numbers always
    // do.
    return c.kind == Kind::Sum || c.kind == Kind::PageNumber || (c.kind == Kind::Field && c.number);
}

Qt::Alignment alignmentOf(const Control& c)
{
    // Page numbers are numeric but default to left, while sums and numeric fields default to
    // right; an explicit align wins over both.
    const Align a = c.align.value_or(isNumeric(c) && c.kind != Kind::PageNumber ? Align::Right : Align::Left);
    return a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

ReportEngine::ReportEngine(const ReportLayout& layout, Measurer& measurer) : layout_(layout), measurer_(measurer)
{
    model_.orientation = layout.orientation;
}

ResolvedFont ReportEngine::resolve(const Band& band, const Control& c) const
{
    // The report font is the base, the band's font overrides it and the control's overrides both.
    // A report at 8 points, a band at 10 and a control with only bold set resolve to the report's
    // family at 10 points, bold.
    ResolvedFont f{layout_.font.family, layout_.font.points, layout_.font.bold.value_or(false)};
    for (const FontSpec* s : {&band.font, &c.font}) {
        if (!s->family.isEmpty()) f.family = s->family;
        if (s->points > 0) f.points = s->points;
        if (s->bold) f.bold = *s->bold;
    }
    return f;
}

ReportEngine::Values ReportEngine::evaluate(const Band& band) const
{
    // One value per control, indexed as band.controls, so build can read values[i] for control i.
    Values values(band.controls.size());
    for (std::size_t i = 0; i < band.controls.size(); ++i) {
        const Control& c = band.controls[i];
        switch (c.kind) {
        case Kind::Label: values[i].text = c.text; break;
        case Kind::Field: values[i].text = c.number ? Format(c.number(), c.picture) : Format(c.string(), c.picture); break;
        case Kind::Text: values[i].text = c.string(); break;
        case Kind::Image: values[i].image = c.image(); break;
        default: break;  // sums, page numbers and lines are resolved when placed
        }
    }
    return values;
}

void ReportEngine::printLine()
{
    // The first level whose key differs is where the break starts. Open keys (A, B) with new keys
    // (A, C) give changed = 1: the inner level is closed and reopened, the outer one stays. With
    // no open levels, changed is 0 and every level opens.
    std::size_t changed = 0;
    while (changed < open_.size() && open_[changed].key == layout_.groups[changed].key()) ++changed;
    // Closing comes first, so the old group's footers print before the new group's headers.
    closeGroups(changed);
    openGroups(changed);
    place(layout_.line, evaluate(layout_.line), nullptr);
    // After the line is placed, each open level adds this line's summed values. It also evaluates
    // its footers again, so a footer that closes later shows the group's last line and not the
    // record that caused the break.
    for (std::size_t g = 0; g < open_.size(); ++g) {
        const auto& footers = layout_.groups[g].footers;
        for (std::size_t b = 0; b < footers.size(); ++b) {
            for (std::size_t i = 0; i < footers[b].controls.size(); ++i)
                if (footers[b].controls[i].kind == Kind::Sum) open_[g].sums[b][i] += footers[b].controls[i].number();
            open_[g].footerValues[b] = evaluate(footers[b]);
        }
    }
}

void ReportEngine::closeGroups(std::size_t fromLevel)
{
    while (open_.size() > fromLevel) {
        // Levels are popped from the innermost out, each placing its footers in order with the
        // values and sums it saved.
        const std::size_t g = open_.size() - 1;
        const auto& footers = layout_.groups[g].footers;
        for (std::size_t b = 0; b < footers.size(); ++b) place(footers[b], open_[g].footerValues[b], &open_[g].sums[b]);
        open_.pop_back();
    }
}

void ReportEngine::openGroups(std::size_t fromLevel)
{
    for (std::size_t g = fromLevel; g < layout_.groups.size(); ++g) {
        const Group& group = layout_.groups[g];
        Level level;
        level.key = group.key();
        // A slot is kept for every control, not just sums, so index i lines up with the control
        // index build reads as (*sums)[i].
        for (const Band& f : group.footers) level.sums.emplace_back(f.controls.size(), Decimal(0));
        // These stay empty until printLine evaluates them after the line; that always happens
        // before this level can close.
        level.footerValues.resize(group.footers.size());
        open_.push_back(std::move(level));
        for (const Band& h : group.headers) place(h, evaluate(h), nullptr);
    }
}

void ReportEngine::finish()
{
    // When no line was ever printed, nothing is open and no page exists, so nothing is added.
    closeGroups(0);
    if (pageOpen_) closePage();
}

void ReportEngine::newPage()
{
    // The current page is closed first, so its footer goes onto it.
    if (pageOpen_) closePage();
    model_.pages.emplace_back();
    if (model_.pages.size() > 1) {
        // about as much as the page before: taken at once, not grown by doubling and copying
        const Page& before = model_.pages.end()[-2];
        model_.pages.back().items.reserve(before.items.size());
        model_.pages.back().texts.reserve(before.texts.size());
    }
    // The writer is made for the new last page only after that page exists.
    writer_.emplace(model_.pages.back());
    pageOpen_ = true;
    // The fixed header does not move the cursor; lines start at the top of the line area.
    cursorY_ = layout_.lineArea.top();
    if (layout_.pageHeader) placeFixed(*layout_.pageHeader);
}

void ReportEngine::closePage()
{
    if (layout_.pageFooter) placeFixed(*layout_.pageFooter);
    // a long report keeps thousands of pages
    Page& page = model_.pages.back();
    // Capacity reserved from the previous page may be more than this page used; the slack is given
    // back here.
    page.items.shrink_to_fit();
    page.texts.shrink_to_fit();
    writer_.reset();
    pageOpen_ = false;
}

void ReportEngine::placeFixed(const FixedBand& fixed)
{
    BandItems items;
    // The band is built at its absolute place, so it is moved by 0. The page number is the count
    // of pages, 1 for the first. Without sums, a sum shows 0.
    build(fixed.band, evaluate(fixed.band), nullptr, fixed.x, fixed.y, fixed.width, int(model_.pages.size()), items);
    movePlaced(items.begin(), items.end(), 0);
}

void ReportEngine::place(const Band& band, const Values& values, const std::vector<Decimal>* sums)
{
    const QRect& area = layout_.lineArea;
    BandItems items;
    // The band is built at y 0, so its item rects and cuts are relative to the band's top.
    const int height = build(band, values, sums, area.left(), 0, area.width(), 0, items);
    const int areaBottom = area.top() + area.height();
    // A band that does not fit opens a new page only when the cursor is below the top. For
    // example, with the area ending at 10500, the cursor at 10000 and a band 800 high, 800 > 500
    // opens a page. A band that fills no page even from the top is cut instead.
    if (!pageOpen_ || (height > areaBottom - cursorY_ && cursorY_ > area.top())) newPage();
    // a band taller than the whole area goes on over the pages it needs, cut between lines
    int placed = 0;  // how much of the band's height the earlier pages took
    // Each pass puts the part of the band above a cut onto the current page, with band y placed
    // landing at the cursor, and then opens the next page.
    while (height - placed > areaBottom - cursorY_) {
        const int cut = cutBetweenLines(items, placed, placed + areaBottom - cursorY_);
        // Items starting above the cut go first, in their order; the rest wait for later pages.
        const auto rest = std::stable_partition(items.begin(), items.end(), [cut](const BandItem& i) { return i.rect.y() < cut; });
        movePlaced(items.begin(), rest, cursorY_ - placed);
        items.erase(items.begin(), rest);
        placed = cut;
        newPage();
    }
    movePlaced(items.begin(), items.end(), cursorY_ - placed);
    // Only the part of the band on this page moves the cursor.
    cursorY_ += height - placed;
}

void ReportEngine::movePlaced(BandItems::const_iterator from, BandItems::const_iterator to, int dy)
{
    for (auto i = from; i != to; ++i) {
        const QRect rect = i->rect.translated(0, dy);
        switch (i->kind) {
        case Item::Text: writer_->addText(rect, i->text, i->font, i->align, i->advance); break;
        case Item::Line:
        case Item::Frame: writer_->addShape(i->kind, rect); break;
        case Item::Picture: writer_->addPicture(rect, model_.imageIndex(i->image)); break;
        }
    }
}

int ReportEngine::cutBetweenLines(const BandItems& items, int from, int limit)
{
    const auto crosses = [&](int y) {
        // An item only crosses y when y lies strictly inside it, so an edge exactly at y does not
        // count.
        return std::any_of(items.begin(), items.end(),
                           [y](const BandItem& i) { return i.rect.y() < y && y < i.rect.y() + i.rect.height(); });
    };
    int best = crosses(limit) ? from : limit;
    for (const BandItem& i : items)
        for (const int y : {i.rect.y(), i.rect.y() + i.rect.height()})
            if (y > best && y <= limit && !crosses(y)) best = y;
    if (best > from) return best;
    // an item taller than the area: it stands whole on a page of its own
    int smallest = std::numeric_limits<int>::max();
    for (const BandItem& i : items)
        if (i.rect.y() < limit) smallest = std::min(smallest, i.rect.y() + i.rect.height());
    // The cut falls at the nearest item bottom, and at least one above from, so the loop in place
    // always moves on. From 0, a single item spanning 0-15000 in an area 10000 high gives 15000.
    return std::max(smallest, from + 1);
}

int ReportEngine::fieldWidth(const Control& c, const ResolvedFont& font, const QString& shown)
{
    // A declared width wins. Otherwise a label is as wide as its measured text, and any other
    // control is its picture's character count times the font's average character width.
    if (c.width > 0) return c.width;
    if (c.kind == Kind::Label) return mils(measurer_.textWidth(font, shown));
    return mils(pictureChars(c.picture) * measurer_.averageCharWidth(font));
}

int ReportEngine::build(const Band& band, const Values& values, const std::vector<Decimal>* sums, int x, int y,
                        int width, int pageNumber, BandItems& items)
{
    // What each control covers across the band, and how much a growing text grew beyond its
    // declared height.
    struct Span {
        int left = 0, right = 0;
        int declaredBottom = 0, growth = 0;
    };
    std::vector<Span> spans(band.controls.size());
    std::vector<BandItems> perControl(band.controls.size());
    for (std::size_t i = 0; i < band.controls.size(); ++i) {
        const Control& c = band.controls[i];
        const ResolvedFont font = resolve(band, c);
        const std::uint8_t fontIndex = model_.fontIndex(font);
        const int lineHeight = mils(measurer_.lineHeight(font));
        auto& out = perControl[i];
        const Qt::Alignment align = alignmentOf(c);
        const auto textItem = [&](const QString& s, int w, int dy, double advance = -1) {
            BandItem it;
            it.kind = Item::Text;
            // A growing text takes one line height per line, whatever its declared height.
            it.rect = QRect(x + c.x, y + c.y + dy, w, c.height > 0 && c.kind != Kind::Text ? c.height : lineHeight);
            // blanks before a right-aligned text do not show
            it.text = align == Qt::AlignRight ? withoutLeadingBlanks(s) : s;
            // the painter places an aligned text by its width, and condenses a text wider than its
            // box to fit it: measured once here
            if (advance < 0)
                advance = measurer_.textWidth(font, align == Qt::AlignLeft ? withoutTrailingBlanks(it.text) : it.text);
            it.advance = float(advance);
            it.font = fontIndex;
            it.align = align;
            out.push_back(std::move(it));
            spans[i].right = std::max(spans[i].right, c.x + w);
        };
        spans[i].left = spans[i].right = c.x;
        switch (c.kind) {
        case Kind::Label:
        case Kind::Field: textItem(values[i].text, fieldWidth(c, font, values[i].text), 0); break;
        case Kind::Sum: {
            // Bands placed without sums, such as headers and the line band, show 0 for a sum.
            const QString shown = Format(sums ? (*sums)[i] : Decimal(0), c.picture);
            textItem(shown, fieldWidth(c, font, shown), 0);
            break;
        }
        case Kind::PageNumber: {
            // Bands placed through place get page number 0, so only the fixed header and footer
            // show a real page number.
            const QString shown = Format(Decimal(pageNumber), c.picture);
            textItem(shown, fieldWidth(c, font, shown), 0);
            break;
        }
        case Kind::Text: {
            const std::vector<WrappedLine> lines = wrapText(values[i].text, c.width, font, measurer_);
            for (std::size_t l = 0; l < lines.size(); ++l)
                textItem(lines[l].text, c.width, int(l) * lineHeight, lines[l].width);
            const int declared = c.height > 0 ? c.height : lineHeight;
            const int grown = int(lines.size()) * lineHeight;
            spans[i].declaredBottom = c.y + declared;
            // Declared 300 with a line height of 150 and 4 lines gives grown 600 and growth 300.
            // No lines give growth 0.
            spans[i].growth = std::max(0, grown - declared);
            break;
        }
        case Kind::Rule: {
            BandItem it;
            it.kind = Item::Line;
            // Width 0 with a height makes a vertical rule; otherwise the rule is horizontal, and
            // width 0 runs it to the band's right edge.
            if (c.width == 0 && c.height > 0)
                it.rect = QRect(x + c.x, y + c.y, 0, c.height);
            else
                it.rect = QRect(x + c.x, y + c.y, c.width > 0 ? c.width : width - c.x, 0);
            spans[i].right = c.x + it.rect.width();
            out.push_back(it);
            break;
        }
        case Kind::Box: {
            BandItem it;
            it.kind = Item::Frame;
            it.rect = QRect(x + c.x, y + c.y, c.width, c.height);
            spans[i].right = c.x + c.width;
            out.push_back(it);
            for (int d : c.dividers) {
                BandItem line;
                line.kind = Item::Line;
                // Divider x is counted from the band's left edge, not from the box's.
                line.rect = QRect(x + d, y + c.y, 0, c.height);
                out.push_back(line);
            }
            break;
        }
        case Kind::Image: {
            // A null image adds no item and leaves a zero-width span at c.x.
            if (values[i].image.isNull()) break;
            BandItem it;
            it.kind = Item::Picture;
            it.rect = QRect(x + c.x, y + c.y, c.width, c.height);
            it.image = values[i].image;
            spans[i].right = c.x + c.width;
            out.push_back(std::move(it));
            break;
        }
        }
    }
    // A control moves down by the growth of the texts stacked above it that it stands under
    // (side by side, texts do not push each other); controls are taken top down, so a text's
    // own move is known before the controls under it.
    const auto under = [&](std::size_t text, std::size_t i) {
        const Span& t = spans[text];
        const Span& s = spans[i];
        // A zero-width span, such as a vertical rule, counts as one unit wide, so it can still
        // stand under a text.
        return t.growth > 0 && t.declaredBottom <= band.controls[i].y && t.left < std::max(s.right, s.left + 1) &&
               s.left < t.right;
    };
    std::vector<std::size_t> order(band.controls.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort keeps declaration order among controls at the same y.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return band.controls[a].y < band.controls[b].y; });
    std::vector<int> shift(band.controls.size(), 0);
    int bandShift = 0;
    for (const std::size_t i : order) {
        for (const std::size_t t : order) {
            // Sorted by y, every control before the first one not above i is above it. Their
            // shifts are already final.
            if (band.controls[t].y >= band.controls[i].y) break;
            // Text A at y 0 grows 300, text B at y 400 under it grows 150, and field C under B
            // moves 300 + 150 = 450.
            if (under(t, i)) shift[i] = std::max(shift[i], shift[t] + spans[t].growth);
        }
        bandShift = std::max(bandShift, shift[i] + spans[i].growth);
    }
    // the band ends below its declared height moved as its texts grew, and below its lowest item
    int height = band.height + bandShift;
    for (std::size_t i = 0; i < band.controls.size(); ++i)
        for (BandItem& it : perControl[i]) {
            it.rect.translate(0, shift[i]);
            // Subtracting y keeps the height relative to the band's own top, which matters for
            // fixed bands built at their page y.
            height = std::max(height, it.rect.y() + it.rect.height() - y);
            items.push_back(std::move(it));
        }
    return height;
}

}  // namespace ui::report
