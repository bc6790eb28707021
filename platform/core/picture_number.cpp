/*
 * Formats number pictures, reads their text back, and checks a value against the width. Formatting
 * first rounds the value to the picture's places as an int64: where that fits, appendRoundedNumber
 * writes the text in one pass into its final size; otherwise formatNumberExact builds it from the
 * GMP integer. Both pad to the width and never cut digits, so a value too wide gives a longer
 * text, which fitsNumberPicture measures. deformatNumber reads text as a picture shows it,
 * readTypedNumber as a user types it.
 */
#include "platform/core/picture_number.h"

#include "platform/core/picture_syntax.h"

#include <algorithm>
#include <string>

namespace picture_detail {

namespace {

// With a decimal comma the thousands are grouped with points, so the text stays readable
// and reads back.
QChar groupSeparator(const NumberPicture& picture) { return picture.decimalSeparator == u',' ? u'.' : u','; }

// A separator goes before each digit whose count of digits from it to the end is a multiple of 3:
// "1234567" gives "1,234,567".
QString grouped(const QString& digits, QChar separator)
{
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

}  // namespace

std::optional<NumberPicture> parseNumberPicture(QStringView body)
{
    // Whatever the body does not set keeps these values; the width is set below or the picture is
    // refused.
    NumberPicture picture{u' ', true, 0, 0, u'.', false};
    qsizetype i = 0;
    // "-" asks for a leading minus, which every number picture shows (formatNumber).
    if (i < body.size() && body[i] == u'-') ++i;
    // "_", or a "0" before another digit, sets the fill and turns grouping off: "N04" is
    // zero-filled of width 4, "N_3" blank-filled of width 3; a lone "0" stays the width, which is
    // then refused as 0.
    if (i < body.size() && (body[i] == u'_' || (body[i] == u'0' && i + 1 < body.size() && isAsciiDigit(body[i + 1])))) {
        picture.fill = body[i] == u'0' ? u'0' : u' ';
        picture.grouped = false;
        ++i;
    }
    std::optional<int> width = readCount(body, i);
    if (!width || *width == 0) return std::nullopt;
    picture.width = *width;
    if (i < body.size() && (body[i] == u'.' || body[i] == u'`')) {
        // "`" gives a decimal comma and "." a decimal point; the count after either is read as the
        // places.
        picture.decimalSeparator = body[i] == u'`' ? u',' : u'.';
        std::optional<int> places = readCount(body, ++i);
        if (!places) return std::nullopt;
        picture.places = *places;
    }
    if (i < body.size() && (body[i] == u'B' || body[i] == u'b')) {
        picture.blankWhenZero = true;
        ++i;
    }
    if (i != body.size()) return std::nullopt;
    return picture;
}

QString formatNumber(const NumberPicture& picture, const Decimal& value)
{
    std::optional<QString> fit = formatNumberFit(picture, value);
    return fit ? *std::move(fit) : formatNumberExact(picture, value);
}

// The text written once into its final length, with no big number and no growing string.
std::optional<QString> formatNumberFit(const NumberPicture& picture, const Decimal& value)
{
    // Without a 64-bit result formatNumber takes the exact path.
    const std::optional<std::int64_t> scaled = value.scaledRoundedFit(picture.places);
    if (!scaled) return std::nullopt;
    std::string text;
    appendRoundedNumber(text, picture, *scaled);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void appendRoundedNumber(std::string& out, const NumberPicture& picture, std::int64_t scaled)
{
    if (scaled == 0 && picture.blankWhenZero) {
        out.append(std::size_t(picture.width), ' ');
        return;
    }
    const bool negative = scaled < 0;
    char digits[20];
    // The magnitude is negated in unsigned arithmetic, so the smallest int64 has one too.
    const int count = decimal_detail::digitsOf(negative ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled), digits);
    // at least one integer digit: zeros in front of a short fraction
    const int integerCount = std::max(count - picture.places, 1);
    // scaled 5 with 2 places: count 1, integerCount 1, leadingZeros 2, so the digits read "005"
    // and the text "0.05".
    const int leadingZeros = integerCount + picture.places - count;
    // One separator per full group of three after the first digit: 7 integer digits take 2.
    const int separators = picture.grouped ? (integerCount - 1) / 3 : 0;
    const int textSize = integerCount + separators + (picture.places > 0 ? 1 + picture.places : 0);
    const int signSize = negative ? 1 : 0;
    // padding is never negative: a text wider than the picture is written whole.
    const int padding = std::max(picture.width - signSize - textSize, 0);

    const std::size_t start = out.size();
    out.resize(start + std::size_t(padding + signSize + textSize));
    char* at = out.data() + start;
    const char fill = char(picture.fill.unicode());
    // Zero fill puts the minus before the zeros, blank fill after the blanks: -12 in width 5 gives
    // "-0012" or "  -12".
    if (negative && fill == '0') *at++ = '-';
    at = std::fill_n(at, padding, fill);
    if (negative && fill != '0') *at++ = '-';
    const char groupSep = char(groupSeparator(picture).unicode());
    auto digitAt = [&](int i) { return i < leadingZeros ? '0' : digits[i - leadingZeros]; };
    for (int i = 0; i < integerCount; ++i) {
        if (separators > 0 && i > 0 && (integerCount - i) % 3 == 0) *at++ = groupSep;
        *at++ = digitAt(i);
    }
    if (picture.places > 0) {
        *at++ = char(picture.decimalSeparator.unicode());
        for (int i = integerCount; i < integerCount + picture.places; ++i) *at++ = digitAt(i);
    }
}

void appendNumber(std::string& out, const NumberPicture& picture, const Decimal& value)
{
    if (const std::optional<std::int64_t> scaled = value.scaledRoundedFit(picture.places)) {
        appendRoundedNumber(out, picture, *scaled);
        return;
    }
    out += formatNumberExact(picture, value).toStdString();
}

void appendNumber(std::string& out, const NumberPicture& picture, std::int64_t scaled, int places)
{
    // Up to 18 places, every power of 10 needed fits 64 bits; other place counts go through a
    // Decimal.
    if (places >= 0 && places <= 18) {
        if (picture.places < places) {
            // half away from zero; the magnitude and half the divisor stay below 2^64
            const std::uint64_t divisor = decimal_detail::pow10u(places - picture.places);
            const std::uint64_t magnitude = scaled < 0 ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
            const auto rounded = std::int64_t((magnitude + divisor / 2) / divisor);
            appendRoundedNumber(out, picture, scaled < 0 ? -rounded : rounded);
            return;
        }
        // More places than the value has: 12 at 0 places under a 2-place picture becomes 1200; an
        // overflowing product falls through to the Decimal path.
        std::int64_t widened;
        if (picture.places - places <= 18 &&
            !__builtin_mul_overflow(scaled, std::int64_t(decimal_detail::pow10u(picture.places - places)), &widened)) {
            appendRoundedNumber(out, picture, widened);
            return;
        }
    }
    appendNumber(out, picture, Decimal::fromScaled(scaled, places));
}

QString formatNumberExact(const NumberPicture& picture, const Decimal& value)
{
    mpz_class scaled = value.scaledRounded(picture.places);
    if (scaled == 0 && picture.blankWhenZero) return QString(picture.width, u' ');

    // A negative value shows its leading minus also under a picture without "-": hiding the
    // sign would give a plainly wrong figure.
    bool negative = scaled < 0;
    QString digits = QString::fromStdString(mpz_class(abs(scaled)).get_str());
    // Zeros in front until there is one integer digit: "5" with 2 places becomes "005".
    if (digits.size() <= picture.places) digits = QString(picture.places + 1 - digits.size(), u'0') + digits;
    QString integerDigits = digits.left(digits.size() - picture.places);
    QString text = picture.grouped ? grouped(integerDigits, groupSeparator(picture)) : integerDigits;
    if (picture.places > 0) text += picture.decimalSeparator + digits.right(picture.places);

    QString sign = negative ? QStringLiteral("-") : QString();
    qsizetype shortBy = picture.width - sign.size() - text.size();
    if (shortBy <= 0) return sign + text;  // too wide: all its digits, the text grows
    QString padding(shortBy, picture.fill);
    return picture.fill == u'0' ? sign + padding + text : padding + sign + text;
}

namespace {

// The text of a number as Decimal::parse reads it: a leading minus, digits, one decimal
// separator as `isPoint` says, characters `isSkipped` says are left out; nullopt for any other
// character. `anyDigit` tells a text of signs alone.
struct ScannedNumber {
    std::string number;
    bool anyDigit = false;
};

template <typename IsPoint, typename IsSkipped>
std::optional<ScannedNumber> scanNumber(QStringView t, IsPoint isPoint, IsSkipped isSkipped)
{
    ScannedNumber scanned;
    qsizetype i = 0;
    // Only a leading minus is accepted; one anywhere else makes the text no number.
    if (i < t.size() && t[i] == u'-') {
        scanned.number += '-';
        ++i;
    }
    bool pointSeen = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            scanned.number += char(c.unicode());
            scanned.anyDigit = true;
        } else if (isPoint(c) && !pointSeen) {
            scanned.number += '.';
            pointSeen = true;
        } else if (!isSkipped(c)) {
            return std::nullopt;
        }
    }
    // A trailing separator is dropped: "12." reads as "12".
    if (!scanned.number.empty() && scanned.number.back() == '.') scanned.number.pop_back();
    return scanned;
}

}  // namespace

std::optional<Decimal> deformatNumber(const NumberPicture& picture, QStringView text)
{
    const QStringView t = text.trimmed();
    const std::optional<ScannedNumber> scanned = scanNumber(
        t, [&](QChar c) { return c == picture.decimalSeparator; },
        [&](QChar c) { return picture.grouped && c == groupSeparator(picture); });
    if (!scanned) return std::nullopt;
    // Trimmed empty text is 0; a text of signs alone, such as "-", reads as no number.
    if (t.isEmpty()) return Decimal();
    if (!scanned->anyDigit) return std::nullopt;
    return Decimal::parse(scanned->number);
}

namespace {

// The blanks a user, a spreadsheet or a word processor puts between thousands.
bool isGroupBlank(QChar c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\u2007'; }

}  // namespace

TypedNumber readTypedNumber(const NumberPicture& picture, QStringView text)
{
    using Reading = TypedNumber::Reading;
    QStringView t = text.trimmed();
    std::string number;
    if (t.startsWith(u'-')) {
        number += '-';
        t = t.sliced(1);
    }
    // The picture's grouping separator is the other one of "," and ".".
    const QChar own = picture.decimalSeparator;
    const QChar other = own == u'.' ? u',' : u'.';
    qsizetype mark = -1;
    // Without places there is no decimal mark. The own separator is tried first; the other counts
    // as the mark when the picture is ungrouped or it appears once, so "12,5" under N9.2 reads as
    // 12.5 while "1,234,567" stays grouping.
    if (picture.places > 0) {
        mark = t.indexOf(own);
        if (mark < 0 && (!picture.grouped || t.count(other) == 1)) mark = t.indexOf(other);
    }

    const QStringView whole = mark < 0 ? t : t.first(mark);
    int groupDigits = 0;  // of the group being read
    int separators = 0;
    bool blankBefore = false;  // the group being read follows a blank
    for (const QChar c : whole) {
        if (isAsciiDigit(c)) {
            number += char(c.unicode());
            ++groupDigits;
            continue;
        }
        const bool blank = isGroupBlank(c);
        // A character that is neither a blank nor, in a grouped picture, the grouping separator
        // makes the text no number.
        if (!blank && !(picture.grouped && c == other)) return {Reading::NotANumber, {}};
        if (groupDigits == 0 && separators == 0) return {Reading::NotANumber, {}};
        // Under N9, "1234,567" and "12,34,567" are Misgrouped: the first group has more than 3
        // digits, or one after a separator has other than 3.
        if (groupDigits == 0 || groupDigits > 3 || (separators > 0 && groupDigits != 3))
            return {Reading::Misgrouped, {}};
        ++separators;
        groupDigits = 0;
        blankBefore = blank;
    }
    // the last group: three digits, or fewer while it is still typed after a blank
    bool shortGroup = false;
    if (separators > 0 && groupDigits != 3) {
        // A short last group stands only after a blank and before any decimal mark: "1 25" is
        // Incomplete, "1,25" under N9 Misgrouped.
        if (groupDigits > 3 || mark >= 0 || !blankBefore) return {Reading::Misgrouped, {}};
        shortGroup = true;
    }

    if (mark >= 0) {
        const QStringView fraction = t.sliced(mark + 1);
        // No point for an empty fraction, so "12." reads as 12.
        if (!fraction.isEmpty()) number += '.';
        for (const QChar c : fraction) {
            if (!isAsciiDigit(c)) return {Reading::NotANumber, {}};
            number += char(c.unicode());
        }
    }
    if (number.find_first_of("0123456789") == std::string::npos)
        return {t.isEmpty() && number.empty() ? Reading::Complete : Reading::Incomplete, {}};
    const std::optional<Decimal> value = Decimal::parse(number);
    if (!value) return {Reading::NotANumber, {}};
    return {shortGroup ? Reading::Incomplete : Reading::Complete, *value};
}

QString typedNumberText(const NumberPicture& picture, const Decimal& value)
{
    // Plain digits at the picture's places, the point replaced by its separator; no grouping or
    // padding.
    return QString::fromStdString(value.toFixedString(picture.places)).replace(u'.', picture.decimalSeparator);
}

bool fitsNumberPicture(const NumberPicture& picture, const Decimal& value)
{
    NumberPicture shown = picture;
    // "B" is cleared so a zero is measured by its digits, not blanks: 123.456 under N5.2 shows as
    // "123.46", 6 characters, and does not fit.
    shown.blankWhenZero = false;
    return formatNumber(shown, value).size() <= picture.width;
}

}  // namespace picture_detail
