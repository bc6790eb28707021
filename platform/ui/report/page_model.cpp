/*
 * Builds and reads the compact pages of a laid-out report. PageWriter appends items to a page and
 * stores each text once, in windows-1251 or, when that code page lacks a character, in UTF-16; a
 * repeated text points at bytes already stored. Page::text turns an item's bytes back into a
 * string. PageModel hands out the small indices that items keep for fonts and images, and dump
 * writes a page as one line per item.
 */
#include "platform/ui/report/page_model.h"

#include "platform/core/codepage.h"
#include "platform/core/programming_error.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace ui::report {

// The build fails if Item grows past twenty bytes.
static_assert(sizeof(Item) == 20, "a long report keeps millions of items");

namespace {

// Beyond the range a field holds, a value stays at its end.
template <class Field>
Field clamped(int v)
{
    // For example, 40000 becomes 32767 in an int16_t, and a negative width becomes 0 in a
    // uint16_t.
    return Field(std::clamp<int>(v, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

Item placed(Item::Kind kind, const QRect& rect)
{
    Item i;
    i.kind = kind;
    i.x = clamped<std::int16_t>(rect.x());
    i.y = clamped<std::int16_t>(rect.y());
    i.width = clamped<std::uint16_t>(rect.width());
    i.height = clamped<std::uint16_t>(rect.height());
    return i;
}

// The longest text an item keeps: a line of text runs off the page long before such a length.
constexpr qsizetype kLongestText = std::numeric_limits<std::uint16_t>::max() / 2;

// The text as windows-1251; false when the code page lacks one of its characters.
bool toCp1251(QStringView text, std::string& out)
{
    // One byte per character, because windows-1251 has no longer characters.
    out.resize(std::size_t(text.size()));
    char* to = out.data();
    for (const QChar c : text) {
        const unsigned char b = codepage::unicodeToCp1251(c.unicode());
        // A '?' byte for any character other than '?' itself is taken as one the code page lacks,
        // and the text then goes to UTF-16.
        if (b == '?' && c != u'?') return false;
        *to++ = char(b);
    }
    return true;
}

}  // namespace

Qt::Alignment Item::alignment() const
{
    return align == Right ? Qt::AlignRight : align == Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

QString Page::text(const Item& item) const
{
    if (item.kind != Item::Text) return {};
    const char* bytes = texts.data() + item.at;
    // A text is either windows-1251, one byte per character, or UTF-16, as the writer stored it.
    if (!item.utf16) return codepage::fromCp1251(std::string_view(bytes, item.bytes));
    // The UTF-16 length in bytes is twice the character count, so 10 bytes make a 5-character
    // string.
    QString text(qsizetype(item.bytes / sizeof(char16_t)), Qt::Uninitialized);
    std::memcpy(text.data(), bytes, item.bytes);
    return text;
}

void PageWriter::addText(const QRect& rect, const QString& text, std::uint8_t font, Qt::Alignment align, float advance)
{
    Item i = placed(Item::Text, rect);
    // Only exactly Qt::AlignRight or Qt::AlignHCenter give right or center; every other value is
    // kept as left.
    i.align = align == Qt::AlignRight ? Item::Right : align == Qt::AlignHCenter ? Item::Center : Item::Left;
    i.font = font;
    i.advance = advance;
    // The text is cut to kLongestText characters, 32767, so even as UTF-16 its 65534 bytes fit the
    // item's 16-bit length.
    const QStringView kept = QStringView(text).left(kLongestText);
    if (!toCp1251(kept, encoded_)) {
        i.utf16 = 1;
        // When the conversion fails, encoded_ is overwritten whole with the text's UTF-16 code
        // units.
        encoded_.assign(reinterpret_cast<const char*>(kept.utf16()), std::size_t(kept.size()) * sizeof(char16_t));
    }
    i.bytes = std::uint16_t(encoded_.size());
    // The bytes' hash picks one of 256 slots, and a slot holds 0 until a text is stored through
    // it.
    std::uint32_t& recent = recent_[std::hash<std::string>{}(encoded_) % recent_.size()];
    const Item* same = recent > 0 ? &page_.items[recent - 1] : nullptr;
    // The slot's item may hold a different text with the same hash, so the length and bytes are
    // compared before the bytes are shared.
    if (same && same->bytes == i.bytes &&
        std::memcmp(page_.texts.data() + same->at, encoded_.data(), encoded_.size()) == 0) {
        // The stored bytes are shared, and the slot keeps pointing at the item that first stored
        // them.
        i.at = same->at;
    } else {
        i.at = std::uint32_t(page_.texts.size());
        page_.texts += encoded_;
        // Only an item that stores new bytes takes the slot, replacing whichever text held it. The
        // slot holds 1 plus the item's index, because 0 means empty.
        recent = std::uint32_t(page_.items.size() + 1);
    }
    page_.items.push_back(i);
}

void PageWriter::addShape(Item::Kind kind, const QRect& rect) { page_.items.push_back(placed(kind, rect)); }

void PageWriter::addPicture(const QRect& rect, std::uint32_t image)
{
    Item i = placed(Item::Picture, rect);
    // For a picture, at is its image's index in the model, not a place in the texts.
    i.at = image;
    page_.items.push_back(i);
}

std::uint8_t PageModel::fontIndex(const ResolvedFont& font)
{
    // A linear search is enough, because a report uses a handful of fonts.
    const auto found = std::find(fonts.begin(), fonts.end(), font);
    if (found != fonts.end()) return std::uint8_t(found - fonts.begin());
    // Indices 0 to 255 fit an item's font byte, so a 257th font is a programming error.
    if (fonts.size() > std::numeric_limits<std::uint8_t>::max()) programmingError("a report with more fonts than an item can name");
    fonts.push_back(font);
    return std::uint8_t(fonts.size() - 1);
}

std::uint32_t PageModel::imageIndex(const QImage& image)
{
    // Only the last image added is compared, by cache key. The same image placed on page after
    // page is kept once, but one placed again after a different image is added anew.
    if (images.empty() || images.back().cacheKey() != image.cacheKey()) images.push_back(image);
    return std::uint32_t(images.size() - 1);
}

QString dump(const Page& page)
{
    QString out;
    for (const Item& i : page.items) {
        const QRect r = i.rect();
        switch (i.kind) {
        case Item::Text:
            // Only text items carry their text, between bars so that leading or trailing blanks
            // show.
            out += QStringLiteral("T %1 %2 %3 %4 |%5|\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(page.text(i));
            break;
        case Item::Line:
            out += QStringLiteral("L %1 %2 %3 %4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            break;
        case Item::Frame:
            out += QStringLiteral("F %1 %2 %3 %4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            break;
        case Item::Picture:
            out += QStringLiteral("P %1 %2 %3 %4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            break;
        }
    }
    return out;
}

}  // namespace ui::report
