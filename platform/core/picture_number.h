#pragma once
// Number pictures: N[-][_|0]width[(.|`)places][B].

#include "platform/core/decimal.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>

namespace picture_detail {

struct NumberPicture {
    QChar fill;              // ' ' or '0'
    bool grouped;            // thousands grouped: only without a fill character
    int width;               // the value is right-aligned in it
    int places;
    QChar decimalSeparator;  // '.', or ',' for "`"
    bool blankWhenZero;      // "B"
};

// body: the picture after its type letter
std::optional<NumberPicture> parseNumberPicture(QStringView body);
// The value under the picture: in 64 bits where the value fits, else through the exact path.
QString formatNumber(const NumberPicture& picture, const Decimal& value);
// The two paths alone: the 64-bit one gives nothing for a value that does not fit.
std::optional<QString> formatNumberFit(const NumberPicture& picture, const Decimal& value);
QString formatNumberExact(const NumberPicture& picture, const Decimal& value);
// The text formatNumber gives (ASCII), appended to `out`: of a value, of the value scaled /
// 10^places, or of one already rounded to the picture's places (scaled by 10^places). The
// first two take the 64-bit path where the value fits, with no Decimal for a scaled one.
void appendNumber(std::string& out, const NumberPicture& picture, const Decimal& value);
void appendNumber(std::string& out, const NumberPicture& picture, std::int64_t scaled, int places);
void appendRoundedNumber(std::string& out, const NumberPicture& picture, std::int64_t scaled);
std::optional<Decimal> deformatNumber(const NumberPicture& picture, QStringView text);

// A number as the user types or pastes it into an entry: an optional leading minus, digits
// and, where the picture has places, one decimal mark. The mark is the picture's own separator
// where the text has it, else a single "," or "." (a decimal comma as well as a point). The
// digits before the mark may be parted into groups by single blanks (a space or a no-break
// space), or by the picture's grouping separator where that is no decimal mark (the text has
// the mark after it, it stands more than once, or the picture has no places): the first group
// one to three digits, every other three. A blank text is 0.
struct TypedNumber {
    enum class Reading {
        NotANumber,  // a character no number of the picture has, or one in the wrong place
        Misgrouped,  // digit groups not of three
        Incomplete,  // not yet a number ("-", ",", a last group short of three after a blank)
        Complete,
    };
    Reading reading;
    Decimal value;  // Complete: the number; Incomplete: its digits as they stand (0 without any)
};
TypedNumber readTypedNumber(const NumberPicture& picture, QStringView text);
// The value as the entry edits it: plain digits with the picture's places and separator.
QString typedNumberText(const NumberPicture& picture, const Decimal& value);
// The value, rounded to the picture's places, fits in the picture's width.
bool fitsNumberPicture(const NumberPicture& picture, const Decimal& value);

}  // namespace picture_detail
