/*
 * Connects the picture functions to the kinds of picture: parsePicture turns a picture text into a
 * variant of number, string, date or pattern picture, and each function dispatches on the
 * alternative it gets, passing numbers, dates and patterns to their own modules. A picture that
 * does not parse gives plain text, the text unchanged, false or -1, as each function states.
 * PictureFormat parses in its constructor and keeps only a number picture; other kinds go through
 * Format on the stored text for every value.
 */
#include "platform/core/picture.h"

#include "platform/core/codepage.h"
#include "platform/core/picture_date.h"
#include "platform/core/picture_number.h"
#include "platform/core/picture_pattern.h"
#include "platform/core/picture_syntax.h"

#include <limits>
#include <variant>

using namespace picture_detail;

namespace {

struct StringPicture {
    int width;
};

using Picture = std::variant<NumberPicture, StringPicture, DatePicture, PatternPicture>;

// A body with anything after its count, or a count of 0, is no string picture.
std::optional<StringPicture> parseStringPicture(QStringView body)
{
    qsizetype i = 0;
    std::optional<int> width = readCount(body, i);
    if (!width || *width == 0 || i != body.size()) return std::nullopt;
    return StringPicture{*width};
}

template <class Kind>
std::optional<Picture> widened(const std::optional<Kind>& kind)
{
    if (!kind) return std::nullopt;
    return Picture(*kind);
}

std::optional<Picture> parsePicture(QStringView picture)
{
    while (!picture.isEmpty() && picture.back() == u' ') picture.chop(1);
    if (picture.startsWith(u'@')) picture = picture.sliced(1);
    if (picture.isEmpty()) return std::nullopt;
    QStringView body = picture.sliced(1);
    // The first letter picks the kind whatever its case; the rest is the body.
    switch (picture.front().toUpper().unicode()) {
    case u'N': return widened(parseNumberPicture(body));
    case u'S': return widened(parseStringPicture(body));
    case u'D': return widened(parseDatePicture(body));
    // A pattern picture is passed whole, its leading letter included.
    case u'P': return widened(parsePatternPicture(picture));
    default: return std::nullopt;
    }
}

QString plainText(const Decimal& value) { return QString::fromStdString(value.toPlainString()); }

// A value that is no day number shows as no date.
DayNumber dayOf(const Decimal& value)
{
    mpz_class day = value.integerPart();
    // A value of 0 or less, or one past DayNumber's maximum, gives day 0.
    return day > 0 && day <= std::numeric_limits<DayNumber>::max() ? DayNumber(day.get_si()) : 0;
}

QString formatString(const StringPicture& picture, const QString& text)
{
    // Truncating: with width 5, "ab" becomes "ab   " and "abcdefg" becomes "abcde".
    return text.leftJustified(picture.width, u' ', true);
}

QString formatValue(const Picture& picture, const Decimal& value)
{
    if (auto* number = std::get_if<NumberPicture>(&picture)) return formatNumber(*number, value);
    if (auto* date = std::get_if<DatePicture>(&picture)) return formatDate(*date, dayOf(value));
    if (auto* pattern = std::get_if<PatternPicture>(&picture)) return formatPattern(*pattern, value);
    // The string picture is the only alternative left, so std::get cannot throw.
    return formatString(std::get<StringPicture>(picture), plainText(value));
}

}  // namespace

QString Format(const Decimal& value, QStringView picture)
{
    std::optional<Picture> p = parsePicture(picture);
    return p ? formatValue(*p, value) : plainText(value);
}

QString Format(const QString& text, QStringView picture)
{
    std::optional<Picture> p = parsePicture(picture);
    if (!p) return text;
    if (auto* string = std::get_if<StringPicture>(&*p)) return formatString(*string, text);
    // Number, date and pattern pictures read the text as a number first.
    return formatValue(*p, textToNumber(text));
}

bool Deformat(const QString& text, QStringView picture, Decimal& value)
{
    std::optional<Picture> p = parsePicture(picture);
    if (!p) return false;
    std::optional<Decimal> result;
    // One of these tests matches at most; a string picture matches none and so gives false, as
    // does a date text that reads as no day.
    if (auto* number = std::get_if<NumberPicture>(&*p)) result = deformatNumber(*number, text);
    if (auto* date = std::get_if<DatePicture>(&*p)) {
        if (std::optional<DayNumber> day = deformatDate(*date, text)) result = Decimal(*day);
    }
    if (auto* pattern = std::get_if<PatternPicture>(&*p)) result = deformatPattern(*pattern, text);
    if (!result) return false;
    value = *result;
    return true;
}

QString DeformatText(const QString& text, QStringView picture)
{
    Decimal value;
    return Deformat(text, picture, value) ? plainText(value) : text;
}

EntryText ReadEntryText(const QString& text, QStringView picture, Decimal& value)
{
    std::optional<Picture> p = parsePicture(picture);
    auto* number = p ? std::get_if<NumberPicture>(&*p) : nullptr;
    // Other pictures go through Deformat, which leaves value unchanged when it fails.
    if (!number) return Deformat(text, picture, value) ? EntryText::Value : EntryText::Invalid;
    const TypedNumber typed = readTypedNumber(*number, text);
    switch (typed.reading) {
    case TypedNumber::Reading::NotANumber: return EntryText::Invalid;
    case TypedNumber::Reading::Misgrouped: return EntryText::Misgrouped;
    // An Incomplete reading still hands back the digits it has.
    case TypedNumber::Reading::Incomplete: value = typed.value; return EntryText::Incomplete;
    case TypedNumber::Reading::Complete: break;
    }
    value = typed.value;
    return EntryText::Value;
}

std::optional<Decimal> EntryValue(const QString& text, QStringView picture)
{
    Decimal value;
    const EntryText read = ReadEntryText(text, picture, value);
    if (read == EntryText::Value || read == EntryText::Incomplete) return value;
    return std::nullopt;
}

int NumberPlaces(QStringView picture)
{
    std::optional<Picture> p = parsePicture(picture);
    auto* number = p ? std::get_if<NumberPicture>(&*p) : nullptr;
    return number ? number->places : -1;
}

QString EditText(const Decimal& value, QStringView picture)
{
    std::optional<Picture> p = parsePicture(picture);
    if (auto* number = p ? std::get_if<NumberPicture>(&*p) : nullptr) {
        // Under a "B" picture a value that rounds to 0 at its places edits as empty text;
        // otherwise plain digits, without grouping or padding.
        if (number->blankWhenZero && value.scaledRounded(number->places) == 0) return QString();
        return typedNumberText(*number, value);
    }
    return Format(value, picture).trimmed();
}

bool FitsPicture(const Decimal& value, QStringView picture)
{
    std::optional<Picture> p = parsePicture(picture);
    auto* number = p ? std::get_if<NumberPicture>(&*p) : nullptr;
    return !number || fitsNumberPicture(*number, value);
}

PictureFormat::PictureFormat(QStringView picture) : picture_(picture.toString())
{
    // Only a number picture is kept parsed; for other kinds picture_ is parsed again by Format on
    // each append.
    if (std::optional<Picture> p = parsePicture(picture))
        if (auto* number = std::get_if<NumberPicture>(&*p)) number_ = *number;
}

void PictureFormat::append(std::string& out, const Decimal& value) const
{
    // A number picture writes straight into out, with no QString on the way.
    if (number_)
        appendNumber(out, *number_, value);
    else
        out += codepage::toCp1251(Format(value, picture_));
}

// Without a number picture the scaled value becomes a Decimal and takes the Format path.
void PictureFormat::append(std::string& out, std::int64_t scaled, int places) const
{
    if (number_)
        appendNumber(out, *number_, scaled, places);
    else
        append(out, Decimal::fromScaled(scaled, places));
}
