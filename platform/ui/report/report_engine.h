#pragma once
// Wing report: the band report engine with its progress window and preview.
// Lays a band report out into pages as its driver prints lines. Before a line, groups whose
// break field changed are closed (footers from the innermost level out, with the finished
// group's values and sums) and opened again (headers inwards, with the new record); a group
// opens only with its first printed line, so nothing printed gives no page at all.

#include "platform/ui/report/measurer.h"
#include "platform/ui/report/page_model.h"
#include "platform/ui/report/report_layout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ui::report {

class ReportEngine {
public:
    ReportEngine(const ReportLayout& layout, Measurer& measurer);

    // The line band of the record the driver has in its buffers.
    void printLine();
    // Closes the open groups and the last page.
    void finish();

    const PageModel& pages() const { return model_; }
    PageModel takePages() { return std::move(model_); }

private:
    // What a control shows, read when its band is evaluated.
    struct Value {
        QString text;
        QImage image;
    };
    using Values = std::vector<Value>;
    // An item of a band while the band is placed, before it goes onto its page.
    struct BandItem {
        Item::Kind kind = Item::Text;
        QRect rect;
        QString text;
        std::uint8_t font = 0;
        Qt::Alignment align = Qt::AlignLeft;
        float advance = 0;
        QImage image;
    };
    using BandItems = std::vector<BandItem>;
    struct Level {
        std::int64_t key = 0;
        std::vector<std::vector<Decimal>> sums;   // per footer band, per control
        std::vector<Values> footerValues;         // the footers as the group's last line left them
    };

    Values evaluate(const Band& band) const;
    void closeGroups(std::size_t fromLevel);
    void openGroups(std::size_t fromLevel);
    // A band at the cursor, or on the next page when it does not fit what is left of the area;
    // a band taller than the area goes on over further pages.
    void place(const Band& band, const Values& values, const std::vector<Decimal>* sums);
    // Onto the last page, moved down by dy.
    void movePlaced(BandItems::const_iterator from, BandItems::const_iterator to, int dy);
    // The greatest height within (from, limit] at which no item is cut in two.
    static int cutBetweenLines(const BandItems& items, int from, int limit);
    // Items of a band placed at (x, y), moved by the growth of the texts above them; the band's
    // height after the moves.
    int build(const Band& band, const Values& values, const std::vector<Decimal>* sums, int x, int y, int width,
              int pageNumber, BandItems& items);
    ResolvedFont resolve(const Band& band, const Control& c) const;
    int fieldWidth(const Control& c, const ResolvedFont& font, const QString& shown);
    // A page header or footer at its place on the last page.
    void placeFixed(const FixedBand& fixed);
    void newPage();
    void closePage();

    const ReportLayout& layout_;
    Measurer& measurer_;
    PageModel model_;
    std::optional<PageWriter> writer_;  // onto the open page
    std::vector<Level> open_;  // the open groups, outer first
    int cursorY_ = 0;
    bool pageOpen_ = false;
};

}  // namespace ui::report
