#pragma once
// The laid-out report: the items placed on each page, in thousandths of an inch from the
// page's top left corner. Preview, printer and PDF all paint this same model.
//
// A long report keeps thousands of pages with hundreds of items each while it is previewed, so
// an item is small: its font and picture are indices into the model's shared lists, and its
// text is bytes in its page's text store.

#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui::report {

struct ResolvedFont {
    QString family;
    double points = 8;
    bool bold = false;
    friend bool operator==(const ResolvedFont&, const ResolvedFont&) = default;
};

struct Item {
    enum Kind : std::uint8_t { Text, Line, Frame, Picture };
    enum Align : std::uint8_t { Left, Right, Center };

    Kind kind : 2 = Text;
    Align align : 2 = Left;
    std::uint8_t utf16 : 1 = 0;  // a text's bytes are UTF-16, not windows-1251 (a character it lacks)
    std::uint8_t font = 0;       // a text's font in the model's fonts
    std::uint16_t bytes = 0;     // a text's length in the page's texts
    // A text's measured width (a left-aligned one's up to its last character that shows): where
    // it is aligned within its box, and, when wider than its box, how much it is condensed to fit.
    float advance = 0;
    // A line: from its top left by its width (across) or its height (down). Everything placed
    // lies within the page, well inside these ranges.
    std::int16_t x = 0, y = 0;
    std::uint16_t width = 0, height = 0;
    std::uint32_t at = 0;  // a text: where it starts in the page's texts; a picture: its image in the model's

    QRect rect() const { return QRect(x, y, width, height); }
    Qt::Alignment alignment() const;
};

struct Page {
    std::vector<Item> items;
    std::string texts;

    // One line of text; a right-aligned one without the blanks before it.
    QString text(const Item& item) const;
};

// Puts items onto a page. A text that comes again on the page (a unit, a price, a quantity)
// is kept once, which a short look-up of the texts last put finds.
class PageWriter {
public:
    explicit PageWriter(Page& page) : page_(page) {}

    void addText(const QRect& rect, const QString& text, std::uint8_t font, Qt::Alignment align, float advance);
    // A line or a frame.
    void addShape(Item::Kind kind, const QRect& rect);
    void addPicture(const QRect& rect, std::uint32_t image);

private:
    Page& page_;
    std::string encoded_;  // the text being added, as the page keeps it
    // By a hash of their bytes: the texts added last, as 1 + the index of an item that shows them.
    std::array<std::uint32_t, 256> recent_{};
};

struct PageModel {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<Page> pages;
    std::vector<ResolvedFont> fonts;  // a report uses a handful
    std::vector<QImage> images;

    const ResolvedFont& font(const Item& text) const { return fonts[text.font]; }
    const QImage& image(const Item& picture) const { return images[picture.at]; }
    // The font's index in `fonts`, added when new.
    std::uint8_t fontIndex(const ResolvedFont& font);
    // The image's index in `images`, added unless it is the last one added (a picture placed
    // again, as on every page, is kept once).
    std::uint32_t imageIndex(const QImage& image);
};

// One line per item, for tests: "T x y w h |text|", "L x y w h", "F x y w h", "P x y w h".
QString dump(const Page& page);

}  // namespace ui::report
