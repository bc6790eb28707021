#pragma once
// The platform's pictures (FORMAT and DEFORMAT). A picture may start with "@"; its letters
// may be of either case; trailing blanks are ignored.
//   number   N[-][_|0]width[(.|`)places][B]   e.g. "N9.2", "n-10.2", "N_3", "N04", "N_9`2B"
//   string   Swidth                           e.g. "s20"
//   date     D1 .. D8                         e.g. "d6"
//   pattern  p...p                            e.g. "pСтр <<<#p"
// Formatting a value with a malformed or unknown picture gives the value as plain text.

#include "platform/core/decimal.h"
#include "platform/core/picture_number.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// Number, date (the value is a day number) and pattern pictures; a string picture shows
// the value's plain text.
QString Format(const Decimal& value, QStringView picture);
// String pictures; a number, date or pattern picture first converts the text with
// textToNumber.
QString Format(const QString& text, QStringView picture);

// Number text back to its value (exact, not rounded to the picture's places), date text back
// to its day number, pattern text back to its digits; blank text gives 0. False, and the
// value unchanged, for a malformed or unknown picture, a string picture, or a text that
// does not read under the picture.
bool Deformat(const QString& text, QStringView picture, Decimal& value);
// The de-formatted value as plain number text (a date as its day number); a string picture,
// a malformed or unknown picture, or a text that does not read under the picture gives the
// text unchanged.
QString DeformatText(const QString& text, QStringView picture);

// An entry's text under its picture, and a query's value for a field shown with it. A number
// is edited as plain digits with the picture's places (EditText), and read as typed
// (readTypedNumber): its own decimal separator, or a "," or "." as the decimal mark where the
// picture has places, blanks and the picture's grouping between groups of three digits, so
// that the text the picture shows reads back too. More places than the picture shows stay for
// the rounding when stored. Misgrouped is no number either: its digit groups are not of three.
// Incomplete is a number still typed ("-", "1 25"); `value` then holds its digits as they
// stand. Other pictures: Format without its alignment blanks, and Deformat.
enum class EntryText { Invalid, Misgrouped, Incomplete, Value };
EntryText ReadEntryText(const QString& text, QStringView picture, Decimal& value);
// What an entry's text stores: a number, or one still typed as its digits stand; none for a
// text that is no number.
std::optional<Decimal> EntryValue(const QString& text, QStringView picture);
// The places a number picture shows; -1 for any other picture.
int NumberPlaces(QStringView picture);
QString EditText(const Decimal& value, QStringView picture);
// The value as a number picture shows it (rounded to its places) fits in the picture's width;
// true for other pictures.
bool FitsPicture(const Decimal& value, QStringView picture);

// A picture read once for the many values of a report or an export: each value appended to a
// windows-1251 text as Format shows it. A number picture formats a stored field from its scaled
// value, without a Decimal, where it fits 64 bits.
class PictureFormat {
public:
    explicit PictureFormat(QStringView picture);

    void append(std::string& out, const Decimal& value) const;
    // The value scaled / 10^places.
    void append(std::string& out, std::int64_t scaled, int places) const;
    template <int P, int S>
    void append(std::string& out, const DecimalField<P, S>& field) const
    {
        append(out, field.scaled(), S);
    }
    // The same as a text of its own.
    std::string operator()(const Decimal& value) const
    {
        std::string text;
        append(text, value);
        return text;
    }

private:
    QString picture_;
    std::optional<picture_detail::NumberPicture> number_;
};
