/*
 * Checks the picture formatting functions against tables of picture, input and expected text:
 * Format for number, day-number and text inputs, Deformat and DeformatText for reading shown text
 * back, and ReadEntryText and EntryValue for what a user types into an entry. The `format` helper
 * sends each table input to the Decimal or the QString overload of Format, so one table covers
 * both. Round-trip tests format values and read them back under the same picture, comparing
 * against the value rounded to the picture's places. Every failed read is seeded with 777 to prove
 * it leaves its output untouched, and malformed or unknown pictures must pass text through
 * unchanged.
 */
#include "platform/core/picture.h"

#include "platform/core/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

// Month names here are the regional defaults: nothing in this test installs others.

namespace {

// Dereferences the parse result without a check, so every literal handed to it in these tables has
// to be a valid decimal.
Decimal dec(const char* text) { return *Decimal::parse(text); }
// Literals hold UTF-8 Cyrillic text, so pictures and expected texts are decoded this way rather
// than as Latin-1.
QString u8(const char* text) { return QString::fromUtf8(text); }

// What is formatted: a number, a day number or a text.
using Input = std::variant<Decimal, QString>;
// Builds the Decimal alternative of Input, which `format` passes to the numeric overload of
// Format.
Input num(const char* text) { return dec(text); }
// A date goes in as its day number wrapped in a Decimal, so date pictures receive the same kind of
// input as number pictures.
Input day(int y, int m, int d) { return Decimal(dates::fromYmd(y, m, d)); }
// Builds the QString alternative; under N and D pictures the table shows such text read as a
// number first, e.g. "12.5abc" gives "    12.50".
Input text(const char* utf8) { return u8(utf8); }

// Dispatches on the variant so one table can mix numbers, day numbers and texts under any picture.
QString format(const Input& input, const QString& picture)
{
    // The Decimal alternative takes the numeric overload; anything else must be the QString
    // alternative, which std::get asserts by throwing.
    if (auto* value = std::get_if<Decimal>(&input)) return Format(*value, picture);
    return Format(std::get<QString>(input), picture);
}

// One row of the Format table.
struct FormatCase {
    // The picture, in UTF-8, decoded with u8 before use.
    const char* picture;
    Input input;
    // The exact expected output, padding included.
    const char* text;
};

TEST(Picture, Format)
{
    const FormatCase cases[] = {
        // grouped, right-aligned, rounded half away from zero
        {"N9.2", num("1234.5"), " 1,234.50"},
        {"N9.2", num("0"), "     0.00"},
        {"N9.2", num("1.005"), "     1.01"},
        {"N9.2", num("-1.005"), "    -1.01"},
        {"N9.2", num("-0.004"), "     0.00"},
        {"N9.2", num("-5"), "    -5.00"},                 // no "-" in the picture: the minus shows still
        {"N9.2", num("123456.78"), "123,456.78"},          // too wide: all digits, the text grows
        {"n9.2", num("99999.994"), "99,999.99"},
        {"N-16.2", num("-1234567.891"), "   -1,234,567.89"},
        {"n-8.2", num("12.5"), "   12.50"},
        {"n-8.2", num("10000"), "10,000.00"},
        {"n-10.2", num("-999999.995"), "-1,000,000.00"},
        {"@n-10.2", num("0.5"), "      0.50"},
        {"n-13.4", num("-0.00005"), "      -0.0001"},
        {"N-9.4", num("1.1"), "   1.1000"},
        {"N9.4", num("0.1"), "   0.1000"},
        {"N12.4", num("1.15"), "      1.1500"},
        {"N4.2", num("12.5"), "12.50"},
        {"N6.2", num("1.5"), "  1.50"},
        {"N6.2", num("1000"), "1,000.00"},
        {"N15.2", num("12345678901234.565"), "12,345,678,901,234.57"},
        {"N3", num("18"), " 18"},
        {"N4", num("1234"), "1,234"},
        {"@N30.9   ", num("1.5"), "                   1.500000000"},
        {"N8.2", num("1234.567"), "1,234.57"},
        {"n-9.2", num("-1234.5"), "-1,234.50"},
        {"N11.2", num("98765.4"), "  98,765.40"},
        {"n-11.2", num("-12345.678"), " -12,345.68"},
        {"@n-11.3", num("2.0005"), "      2.001"},
        {"N12.2", num("0.125"), "        0.13"},
        {"@N-12.2", num("-1234567.5"), "-1,234,567.50"},
        {"N13.2", num("1000000"), " 1,000,000.00"},
        {"@n-13.2", num("-0.005"), "        -0.01"},
        {"@n-10.4", num("-1.23456"), "   -1.2346"},
        {"@n-14.2", num("1234567.891"), "  1,234,567.89"},
        {"n-15.2", num("-123456789012.345"), "-123,456,789,012.35"},
        {"N16.2", num("-0.5"), "           -0.50"},
        {"N17.2", num("12345678.9"), "    12,345,678.90"},
        {"n-19.2", num("12345678901.5"), "  12,345,678,901.50"},
        {"@n-17.2B", num("-75.625"), "           -75.63"},
        {"@n-17.2B", num("0.004"), "                 "},
        // "_" fill: leading blanks, no grouping
        {"N_3", num("7"), "  7"},
        {"N_3", num("1000"), "1000"},
        {"n_4", num("-12"), " -12"},
        {"N_6", num("123456"), "123456"},
        {"@n_14", num("20091016"), "      20091016"},
        {"N_3", num("2.5"), "  3"},
        {"@n_3", num("-2.5"), " -3"},
        {"N_4", num("1000"), "1000"},
        {"n_6", num("12345"), " 12345"},
        {"@n-_6", num("-42"), "   -42"},
        {"@n-_6", num("1234567"), "1234567"},
        {"@N_13B", num("1234567"), "      1234567"},
        {"@N_13B", num("0"), "             "},
        // "0" fill: leading zeros, the minus before them
        {"N03", num("8"), "008"},
        {"N04", num("8"), "0008"},
        {"N04", num("-8"), "-008"},
        {"N03", num("1000"), "1000"},
        // decimal comma and "B"
        {"N_9`3B", num("12.5"), "   12,500"},
        {"N_9`3B", num("0"), "         "},
        {"N_9`3B", num("0.0004"), "         "},
        {"n_9`2b", num("0"), "         "},
        {"N_9`2B", num("1234.5"), "  1234,50"},
        {"N_9`2B", num("1234567.891"), "1234567,89"},
        {"N_9`2", num("0"), "     0,00"},
        {"N_6`2", num("1.15"), "  1,15"},
        {"N9`2", num("1234.5"), " 1.234,50"},
        {"N17.2B", num("0"), "                 "},
        {"N17.2B", num("1234567.5"), "     1,234,567.50"},
        // a text under a number or date picture is read as a number first
        {"N9.2", text("12.5abc"), "    12.50"},
        {"N9.2B", text(""), "         "},
        {"d6", text("76038"), " 5/03/2009"},
        // strings: the first n characters, blank-padded
        {"@s5", text("abcdefg"), "abcde"},
        {"S5", text("ab"), "ab   "},
        {"@S8", text("Раздел 1 и 2"), "Раздел 1"},
        {"s6", num("12.5"), "12.5  "},
        {"@s1", text("Ёлка"), "Ё"},
        {"@s4", text("12"), "12  "},
        // dates
        {"d6", day(2009, 3, 5), " 5/03/2009"},
        {"D6", day(2009, 10, 16), "16/10/2009"},
        {"@D6", num("0"), "          "},
        {"d6", num("-5"), "          "},
        {"d6", num("4.9"), " 1/01/1801"},
        {"d1", day(2009, 3, 5), " 3/05/09"},
        {"d2", day(2009, 12, 5), "12/05/2009"},
        {"d3", day(2009, 3, 5), "Mar  5,2009"},
        {"d4", day(2009, 10, 16), "October 16, 2009"},
        {"d4", num("0"), "                  "},
        {"d5", day(2009, 3, 5), " 5/03/09"},
        {"d7", day(2000, 3, 5), " 5 Mar 00"},
        {"d8", day(2009, 10, 16), "16 Oct 2009"},
        // patterns
        {"pСтр <<<#p", num("5"), "Стр    5"},
        {"pСтр <<<#p", num("0"), "Стр    0"},
        {"pСтр <<<#p", num("1234"), "Стр 1234"},
        {"pСтр <<<#p", num("12345"), "Стр 12345"},
        {"pСтр <<<#p", num("-5"), "Стр   -5"},
        {"pСтр <<<#p", num("2.5"), "Стр    3"},
        {"@P###-##P", num("1234"), "012-34"},
        {"P<<<<P", num("0"), "    "},
    };
    // Both sides go through u8 so Cyrillic pictures and results compare as QString; the picture is
    // streamed so a failing row can be told apart.
    for (const FormatCase& c : cases) EXPECT_EQ(format(c.input, u8(c.picture)), u8(c.text)) << c.picture;

    // four-digit widths, as the import's text picture has
    EXPECT_EQ(Format(u8("Смета"), u"@S1000"), u8("Смета") + QString(995, u' '));
    // A five-character text under s200 is still blank-padded to the full 200, as the @S1000 check
    // above pads it with 995 blanks.
    EXPECT_EQ(Format(u8("Смета"), u"s200").size(), 200);
}

// One row of the Deformat table.
struct DeformatCase {
    const char* picture;
    // The shown text to read back under the picture.
    const char* text;
    const char* value;  // nullptr: the text does not read under the picture
};

TEST(Picture, Deformat)
{
    const DeformatCase cases[] = {
        {"N9.2", " 1,234.50", "1234.5"},
        {"n-10.2", " -1,234.56", "-1234.56"},
        {"N9.2", "  0.125 ", "0.125"},  // exact: not rounded to the picture's places
        {"N9.2", "5.", "5"},
        {"N_9`2B", "  1234,50", "1234.5"},
        {"N_9`2B", "         ", "0"},
        {"N9`2", " 1.234,50", "1234.5"},
        {"N_9`3", "12.5", nullptr},  // the point is no separator of this picture
        {"N_3", "1,000", nullptr},   // no grouping without a fill
        {"N9.2", "12abc", nullptr},
        {"N9.2", "-", nullptr},
        {"N9.2", "1.2.3", nullptr},
        {"d6", " 5/03/2009", "76038"},
        {"D6", "5/3/2009", "76038"},
        {"d6", "", "0"},
        {"d6", "31/02/2009", nullptr},
        {"d6", "16/10/2009x", nullptr},
        {"d6", "16-10-2009", nullptr},
        {"d1", "10/16/09", "76263"},
        {"d2", "10/16/2009", "76263"},
        {"d3", "oct 16,2009", "76263"},
        {"d4", "October 16, 2009", "76263"},
        {"d5", "16/10/09", "76263"},
        {"d7", "16 Oct 09", "76263"},
        {"d8", "16 OCTOBER 2009", "76263"},
        {"d8", "16 Okt 2009", nullptr},
        {"pСтр <<<#p", "Стр    5", "5"},
        {"pСтр <<<#p", "Стр 12345", "12345"},
        {"pСтр <<<#p", "Стр   -5", "-5"},
        {"pСтр <<<#p", "Page 5", nullptr},
        {"@P###-##P", "012-34", "1234"},
    };
    for (const DeformatCase& c : cases) {
        // Seeded with 777 so a refused text can be shown to leave the output unchanged.
        Decimal value = dec("777");
        // Deformat returns whether the text reads and writes the value only on success.
        bool ok = Deformat(u8(c.text), u8(c.picture), value);
        EXPECT_EQ(ok, c.value != nullptr) << c.picture << " '" << c.text << "'";
        // On failure the value must still be the seed; on success it is the exact reading, not
        // rounded to the picture's places.
        EXPECT_EQ(value, c.value ? dec(c.value) : dec("777")) << c.picture << " '" << c.text << "'";
    }

    // a two-digit year lies within a hundred years around this one
    Decimal value;
    // Builds "01/01/" followed by the current year modulo 100, so the test reads a two-digit year
    // under the four-digit d6 picture.
    ASSERT_TRUE(Deformat(QStringLiteral("01/01/") + QString::number(QDate::currentDate().year() % 100), u"d6", value));
    // The two-digit year must resolve to the current year itself, the centre of the window around
    // this one.
    EXPECT_EQ(value, Decimal(dates::fromYmd(QDate::currentDate().year(), 1, 1)));
}

// Each formatted value must read back as the value Format showed, through both Deformat and
// ReadEntryText.
TEST(Picture, FormatThenDeformatGivesTheShownValue)
{
    struct Case {
        // A picture to round-trip through.
        const char* picture;
        // Its decimal places, used to round the original value for comparison.
        int places;
    };
    const Case pictures[] = {{"N9.2", 2}, {"n-10.2", 2}, {"N_9`3B", 3}, {"N_9`2", 2}, {"N04", 0}, {"N9`2", 2}, {"@n-13.4", 4},
                             {"@N-12.2", 2}, {"@n-17.2B", 2}, {"@n-_6", 0}, {"@N_13B", 0}, {"N_6`2", 2}, {"pСтр <<<#p", 0}};
    // Covers zero, a whole number, a half-way case to round, extra places and a value wide enough
    // to overflow the narrower pictures.
    const char* values[] = {"0", "7", "1234.5", "-0.015", "-1234.5678", "987654321.987"};
    for (const Case& p : pictures) {
        for (const char* v : values) {
            // Format may widen past the picture's width when the value does not fit, and the read
            // back must still succeed.
            QString shown = Format(dec(v), u8(p.picture));
            Decimal back;
            ASSERT_TRUE(Deformat(shown, u8(p.picture), back)) << p.picture << " '" << shown.toStdString() << "'";
            // The shown text carries only the picture's places, so the expected value is the
            // original rounded: e.g. "-0.015" under N9.2 shows "-0.02" (half away from zero) and
            // reads back as -0.02.
            EXPECT_EQ(back, dec(v).rounded(p.places)) << p.picture << " " << v;
            // an entry reads back the text it shows, grouping and all
            Decimal entered;
            // The shown text holds the picture's own grouping, which ReadEntryText must classify
            // as Value, not Misgrouped.
            ASSERT_EQ(ReadEntryText(shown, u8(p.picture), entered), EntryText::Value) << p.picture << " '" << shown.toStdString() << "'";
            // Both readers must agree on the value.
            EXPECT_EQ(entered, back) << p.picture << " " << v;
        }
    }
    for (const char* picture : {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"}) {
        // Includes a leap day and a year's last day; pictures with two-digit years must also
        // return the same day number.
        for (DayNumber day : {dates::fromYmd(2009, 3, 5), dates::fromYmd(2024, 2, 29), dates::fromYmd(2000, 12, 31)}) {
            Decimal back;
            // Picture names are plain ASCII, so Latin-1 decoding suffices here.
            ASSERT_TRUE(Deformat(Format(Decimal(day), QString::fromLatin1(picture)), QString::fromLatin1(picture), back)) << picture;
            EXPECT_EQ(back, Decimal(day)) << picture;
        }
    }
}

// What a user types or pastes into a number entry, or as a query's value: a decimal comma or
// point, blanks of any kind or the picture's grouping between groups of three digits.
TEST(Picture, EntryTextsReadAsTyped)
{
    using enum EntryText;
    // One row of the entry-text table.
    struct Case {
        const char* picture;
        const char* text;
        // The classification ReadEntryText must return.
        EntryText read;
        const char* value;  // Value, Incomplete: what it stands for
    };
    // Grouped by the picture's decimal mark and fill, since those decide which marks count as
    // grouping and which as a decimal point.
    const Case cases[] = {
        // a point picture grouped with commas
        {"@n-10.2", "1 250,00", Value, "1250"},
        {"@n-10.2", "1\u00A0250,00", Value, "1250"},  // as a spreadsheet copies it
        {"@n-10.2", "1\u202F250.5", Value, "1250.5"},
        {"@n-10.2", "-1 250 000", Value, "-1250000"},
        {"@n-10.2", "1,250.00", Value, "1250"},
        {"@n-10.2", "1,250,000.5", Value, "1250000.5"},
        {"@n-10.2", "1000,5", Value, "1000.5"},  // a single comma is a decimal one
        {"@n-10.2", "1,250", Value, "1.25"},
        {"@n-10.2", " 12,345 \n", Value, "12.345"},
        {"@n-10.2", ",5", Value, "0.5"},
        {"@n-10.2", "7,", Value, "7"},
        {"@n-10.2", "", Value, "0"},
        {"@n-10.2", "1 25", Incomplete, "125"},  // its last group still typed
        {"@n-10.2", "-", Incomplete, "0"},
        {"@n-10.2", "1 25,5", Misgrouped, nullptr},
        {"@n-10.2", "1,2,3", Misgrouped, nullptr},
        {"@n-10.2", "1,000,5", Misgrouped, nullptr},
        {"@n-10.2", "1,000,", Misgrouped, nullptr},
        {"@n-10.2", "1234 567", Misgrouped, nullptr},
        {"@n-10.2", "1  250", Misgrouped, nullptr},
        {"@n-10.2", "1.250,5", Invalid, nullptr},  // the grouping comma after the point
        {"@n-10.2", "1.2.3", Invalid, nullptr},
        {"@n-10.2", "12-3", Invalid, nullptr},
        {"@n-10.2", "- 5", Invalid, nullptr},
        {"@n-10.2", "1\t250", Invalid, nullptr},
        {"@n-10.2", "1 250,0 0", Invalid, nullptr},
        {"@n-10.2", "12abc", Invalid, nullptr},
        // a comma picture grouped with points
        {"@n-10`2", "1.250,00", Value, "1250"},
        {"@n-10`2", "1.250.000", Value, "1250000"},
        {"@n-10`2", "1.5", Value, "1.5"},
        {"@n-10`2", "1,250.5", Invalid, nullptr},
        // whole numbers: grouped, and with a fill that groups nothing
        {"@n9", "1,250", Value, "1250"},
        {"@n9", "1 250", Value, "1250"},
        {"@n9", "1,25", Misgrouped, nullptr},
        {"@n9", "12.5", Invalid, nullptr},
        {"@n_6", "1 000", Value, "1000"},
        {"@n_6", "1,000", Invalid, nullptr},
        {"@n_6", "12,5", Invalid, nullptr},
        // places without grouping: either mark, once
        {"@n_10.2", "1,5", Value, "1.5"},
        {"@n_10.2", "1.5", Value, "1.5"},
        {"@n_10.2", "1,250.5", Invalid, nullptr},
        // other pictures as Deformat reads them
        {"@d6", "16/10/2009", Value, "76263"},
        {"@d6", "16.10.2009", Invalid, nullptr},
    };
    for (const Case& c : cases) {
        // Seeded with 777: for Misgrouped and Invalid the value must stay the seed, while
        // Incomplete still yields a value, e.g. "-" gives 0.
        Decimal value = dec("777");
        const EntryText read = ReadEntryText(u8(c.text), u8(c.picture), value);
        EXPECT_EQ(read, c.read) << c.picture << " '" << c.text << "'";
        EXPECT_EQ(value, dec(c.value ? c.value : "777")) << c.picture << " '" << c.text << "'";
        // EntryValue must give a value exactly when the row has one, Value and Incomplete, and
        // nullopt for Misgrouped and Invalid.
        EXPECT_EQ(EntryValue(u8(c.text), u8(c.picture)), c.value ? std::optional(dec(c.value)) : std::nullopt)
            << c.picture << " '" << c.text << "'";
    }
}

// A negative value's minus stands just before its first digit, inside the text: in the blank
// place there or in a place of its own, also when the first digit shown is the pattern's first
// character. Without the minus the text is the value's positive one.
TEST(Picture, NegativePatternValuesKeepTheirMinusInsideTheText)
{
    // Patterns with "#" places, "<" blank places, literal characters and Cyrillic text, in lower-
    // and upper-case markers.
    const char* pictures[] = {"p#p",     "p##p",       "p###-##p", "p<<<p",   "p<<#p", "p<#p",  "p#<<p",
                              "p(###)p", "p<<<.##p",   "pN <<#p",  "p#-#p",   "P<P",   "p<<<<<<<<<#p",
                              "pСтр <<<#p"};
    // Includes fractions that round to a whole: -0.5 and -2.5 round away from zero to -1 and -3,
    // while -0.4 rounds to zero.
    const char* values[] = {"-1", "-7", "-42", "-305", "-1234", "-98765", "-1234567890123", "-0.5", "-2.5", "-0.4"};
    for (const char* picture : pictures) {
        const QString p = u8(picture);
        for (const char* v : values) {
            // Patterns show whole numbers, so the value expected back is rounded to no places.
            const Decimal value = dec(v).rounded(0);
            const QString shown = Format(dec(v), p);
            // Negating the rounded value gives the positive text that the negative one must match
            // once its minus is taken out.
            const QString positive = Format(-value, p);
            const QString where = QString::fromUtf8(picture) + " " + v + " '" + shown + "'";
            Decimal back;
            ASSERT_TRUE(Deformat(shown, p, back)) << where.toStdString();
            EXPECT_EQ(back, value) << where.toStdString();
            // A value rounding to zero, such as -0.4, must show exactly as zero does, with no
            // minus.
            if (value == Decimal()) {
                EXPECT_EQ(shown, positive) << where.toStdString();
                continue;
            }
            // Index of the first digit character in the shown text; the minus must sit just before
            // it.
            const qsizetype firstDigit = std::find_if(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }) -
                                         shown.begin();
            ASSERT_GE(firstDigit, 1) << where.toStdString();
            ASSERT_EQ(shown[firstDigit - 1], u'-') << where.toStdString();
            QString withoutMinus = shown;
            // Equal lengths mean the minus took a blank place, so that place becomes a blank
            // again; otherwise the minus added a character, e.g. "-7" under "p#p" against "7", and
            // it is removed.
            if (shown.size() == positive.size())
                withoutMinus[firstDigit - 1] = u' ';
            else
                withoutMinus.remove(firstDigit - 1, 1);
            // Apart from the minus, the negative text must be identical to the positive one.
            EXPECT_EQ(withoutMinus, positive) << where.toStdString();
        }
    }
}

TEST(Picture, MalformedAndUnknownPicturesChangeNothing)
{
    // Covers empty and blank pictures, bare type letters, zero or missing widths, wrong decimal
    // marks, trailing junk, a doubled B, an over-long width, an unclosed pattern and unknown type
    // letters.
    const char* pictures[] = {"", "@", "  ", "N", "N-", "N_", "N0", "N0.2", "N9.", "N9,2", "N9.2x", "N9.2BB", "NB", "N123456",
                              "s", "s0", "s5x", "d", "d0", "d9", "d6x", "p###", "X9", "T1", "E12.2"};
    for (const char* picture : pictures) {
        const QString p = QString::fromLatin1(picture);
        // An unusable picture leaves the value's plain decimal text.
        EXPECT_EQ(Format(dec("12.5"), p), "12.5") << picture;
        EXPECT_EQ(Format(QStringLiteral("abc"), p), "abc") << picture;
        Decimal value = dec("777");
        // Deformat refuses the text and must not touch the seeded value.
        EXPECT_FALSE(Deformat(QStringLiteral("12"), p, value)) << picture;
        EXPECT_EQ(value, dec("777")) << picture;
        // DeformatText returns the input unchanged when the picture cannot be used.
        EXPECT_EQ(DeformatText(QStringLiteral("12"), p), "12") << picture;
    }
}

TEST(Picture, DeformatText)
{
    // DeformatText returns the read value as decimal text: the day number for a date, the exact
    // number for N9.2.
    EXPECT_EQ(DeformatText(QStringLiteral("16/10/2009"), u"@D6"), "76263");
    EXPECT_EQ(DeformatText(QStringLiteral(" 1,234.50"), u"N9.2"), "1234.5");
    EXPECT_EQ(DeformatText(QStringLiteral("  abc  "), u"@s20"), "  abc  ");  // strings stay as they are
    // A text that does not read under the picture is returned as it was given.
    EXPECT_EQ(DeformatText(QStringLiteral("rubbish"), u"d6"), "rubbish");
}

}  // namespace
