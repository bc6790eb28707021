/*
 * Writes the text report of an estimate or of its act as lines of fixed columns in an ExportText.
 * The constructor reads the header and writes the title and table heading. The caller then, for
 * each section, calls sectionHeading, beginSection, workLine for each work and endSection, and
 * finally totalsBlock and write. Sums are kept as 64-bit hundredths and go through working_, which
 * records an overflow in overflow_. The text is built from windows-1251 bytes. TextReportSlot's
 * constructor and destructor share a single file-level flag, so only one run can hold it at a
 * time.
 */
#include "output/text/text_report_run.h"

#include "data/globals.h"
#include "data/thread_data.h"
#include "output/exports/export_file.h"
#include "output/line_amounts.h"
#include "output/totals/calc_smeta_totals.h"
#include "platform/core/codepage.h"
#include "platform/core/message.h"
#include "platform/core/picture.h"

#include <algorithm>

namespace {

// The report's texts are windows-1251 bytes, one a character, until the file's code page.
std::string cp(const char* utf8) { return codepage::utf8ToCp1251(utf8); }

// A field's text, its first `width` characters, its control characters as blanks.
void appendField(std::string& out, std::string_view bytes, std::size_t width = std::string_view::npos)
{
    // substr clips to the text's own length, so a width past the end, or npos, takes the whole
    // field.
    appendWithControlsBlanked(out, bytes.substr(0, width));
}
std::string field(std::string_view bytes)
{
    std::string text;
    appendField(text, bytes);
    return text;
}

// The column separator is the global DLM's bytes, with its control characters blanked like any
// field.
std::string dlm() { return field(DLM.bytes()); }
std::string dlms(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) text += dlm();
    return text;
}
std::string blanks(int n) { return std::string(std::size_t(n), ' '); }
// cut or filled with blanks to the width
std::string padded(std::string text, int width)
{
    // resize cuts a longer text and pads a shorter one, so the result is exactly `width` bytes.
    text.resize(std::size_t(width), ' ');
    return text;
}
std::string padded(const char* utf8, int width) { return padded(cp(utf8), width); }
// This does the same as padded but appends in place, without a temporary string.
void appendPadded(std::string& out, std::string_view text, int width)
{
    out += text.substr(0, std::size_t(width));
    if (text.size() < std::size_t(width)) out.append(std::size_t(width) - text.size(), ' ');
}
std::string num(const Decimal& value, const char* picture)
{
    return PictureFormat(QString::fromLatin1(picture))(value);
}

// A text right-aligned to end `width` characters after `before`; a longer one takes the blanks at
// the end of `before`, so what follows keeps its column.
std::string endingAt(std::string before, const std::string& text, int width)
{
    // Example: before "ab   " (3 trailing blanks), text "12.5", width 3 gives extra 1, so one
    // blank is dropped and the result is "ab  12.5". With text "5" and width 3, two blanks are
    // added instead.
    for (int extra = int(text.size()) - width; extra > 0 && !before.empty() && before.back() == ' '; --extra)
        before.pop_back();
    if (int(text.size()) < width) before.append(std::size_t(width) - text.size(), ' ');
    return before + text;
}

// A rate as the percentage applied: whole where it is whole, else with its decimals.
std::string percent(const Decimal& rate) { return (rate * Decimal(100)).toPlainString(); }

// White space as the letters of windows-1251 have it: the controls, the blank and the no-break
// blank.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; }
// An empty text counts as blank, so an empty name piece is never written.
bool isBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), isSpace); }

std::string centred(std::string_view text, int width)
{
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // A 20-character text in width 60 gets 20 blanks on the left and is then padded to 60. A text
    // longer than the width gets no left blanks and is cut to the width.
    const int left = std::max(0, (width - int(text.size())) / 2);
    return padded(blanks(left) + std::string(text), width);
}

HeadersRecord headerOf(std::int32_t estimate)
{
    // a header not found gives blanks and zeros
    totals_detail::readHeader(estimate);
    // Returning by value copies the record, so header_ keeps the header as read here, whatever
    // later reads do to DFL().
    return DFL();
}

// The rest of a work name under it, in pieces of 60 characters from its 61st (the last piece
// 40), each that has any text on its own; at most `count` pieces.
std::vector<std::string_view> namePieces(std::string_view name, int count)
{
    std::vector<std::string_view> out;
    // Each pair is an offset and a length. For a 130-character name with count 3, the first piece
    // is characters 60–119, the second 120–129, and the loop stops at offset 180. `count` must not
    // exceed the three entries.
    const std::pair<std::size_t, std::size_t> pieces[] = {{60, 60}, {120, 60}, {180, 40}};
    for (int i = 0; i < count && pieces[i].first < name.size(); ++i) {
        const std::string_view piece = name.substr(pieces[i].first, pieces[i].second);
        if (!isBlank(piece)) out.push_back(piece);
    }
    return out;
}

// The amount lines of the totals block: the amount in columns 115-131.
std::string amountLine(const std::string& text, const Decimal& amount)
{
    // 12 blanks and two separators, the caption, a separator, then the amount in a 17-wide
    // picture.
    return blanks(12) + dlms(2) + text + dlm() + num(amount, "N17.2");
}

// Converts hundredths to a Decimal: 12345 gives 123.45.
Decimal ofHundredths(std::int64_t hundredths) { return Decimal::fromScaled(hundredths, 2); }

// The pictures of a work line's values, read once.
const PictureFormat& lineNumberFormat()
{
    // Function-local statics are built once, on first use, and reused for every line.
    static const PictureFormat f(u"N_3");
    return f;
}
const PictureFormat& valueFormat(int width)
{
    static const PictureFormat f8(u"n-8.2"), f9(u"n-9.2"), f10(u"n-10.2"), f11(u"n-11.2");
    // Any width other than 8, 9 or 10 falls through to the 11-wide picture.
    return width == 8 ? f8 : width == 9 ? f9 : width == 10 ? f10 : f11;
}

}  // namespace

TextReportRun::TextReportRun(std::int32_t estimate, TotalsMode mode)
    : estimate_(estimate), mode_(mode), header_(headerOf(estimate))
{
    const HeadersRecord& h = header_;
    // A name over 50 characters becomes two centred lines of up to 50 characters each; anything
    // past the 100th is dropped. A shorter name is one centred line, followed by an escape byte
    // pair.
    auto name = [&] {
        const std::string name = field(h.NAME.clipped());
        if (name.size() > 50) {
            add(centred(std::string_view(name).substr(0, 50), 60));
            add(centred(std::string_view(name).substr(50, 50), 60));
        } else {
            add(centred(name, 60) + "\x1B\x46");
        }
    };
    const std::string date = num(Decimal(int(h.DATEACT)), "d6");
    if (mode == TotalsMode::Estimate) {
        // The leading control bytes are written as they are. The text viewer drops bytes below
        // 0x20 other than LF and tab, and drops ESC together with the byte after it.
        add("\x0E" + blanks(14) + cp("СМЕТА") + blanks(30) + cp("Утверждаю"));
        name();
        add("\x0F" + field(h.OSNOV.bytes()) + blanks(45) + date);
    } else {
        add("\x0E" + blanks(14) + cp("АКТ"));
        add(blanks(29) + cp("к смете № ") + num(Decimal(int(h.NUMBER)), "N_6"));
        name();
        add(field(h.OSNOV.bytes()));
        add("\x0F" + blanks(5) + cp("Составлен в ценах 1984 года с пересчетом на текущие цены") + blanks(9) + date);
    }
    // The 182-dash rule matches the width of the heading rows below it.
    const std::string rule(182, '-');
    add(rule);
    add(cp("N пп| Шифр ед. расц. | Наименование работы                                         | Ед. изм.   |Кол-во   |  Стоимость ед.  | Стоим.Экспл.маш |          Общая стоим.                 |"));
    add(cp("    |                |                                                             |            |         | Прямая | З/пл   | Прямая |  З/пл. | Всего    |З/пл.    |Э/маш    |З/пмаш  |"));
    add(rule);
    add(cp("  1 |        2       |                              3                              |      4     |    5    |    6   |    7   |    8   |    9   |   10     |   11    |    12   |   13   |"));
    add(rule);
}

QString TextReportRun::file() { return QStringLiteral("TEXTREP"); }

bool TextReportRun::write() const { return writeExportFile(file(), text_); }

void TextReportRun::add(std::string_view line) { text_.addLine(line); }

// Each value is passed at 100 times its Sums scale, the same factor TotalsSums::add applies to
// stored two-place amounts. Any overflow ends up in overflow_ through working_.
void TextReportRun::addSums(Sums& into, const Sums& values)
{
    working_.add(into.total, values.total * 100);
    working_.add(into.wages, values.wages * 100);
    working_.add(into.machines, values.machines * 100);
    working_.add(into.machWages, values.machWages * 100);
}

void TextReportRun::sectionHeading(const GroupsWksRecord& section)
{
    add("");
    add(blanks(11) + cp("Раздел") + blanks(2) + num(Decimal(int(section.NUMINSMETA)), "n_4") + blanks(4) +
        field(section.NAME.bytes()));
}

// The section sums must be cleared before the section's work lines. Without this, the previous
// section's amounts would be counted again.
void TextReportRun::beginSection(int section)
{
    sectionNumber_ = section;
    section_ = Sums{};
}

void TextReportRun::workLine(const WrksInSmtRecord& w)
{
    // The counter advances even when actLine skips a work, so act line numbers can have gaps.
    ++lineNo_;
    if (mode_ == TotalsMode::Estimate)
        estimateLine(w);
    else
        actLine(w);
}

// The lines of a work line are made in place: they are most of the report.
void TextReportRun::estimateLine(const WrksInSmtRecord& w)
{
    const std::string d = dlm();
    // name_ is kept as a member and reused, so its buffer is not reallocated for every line.
    name_.clear();
    appendField(name_, w.NAME.bytes());
    // The line being built. The same reference is written again after each endLine for the
    // continuation lines.
    std::string& line = text_.line();
    lineNumberFormat().append(line, lineNo_, 0);
    line += d;
    appendField(line, w.NRAS.bytes(), 16);
    line += d;
    // Only the name's first 60 characters go on the work line; namePieces writes the rest under
    // it.
    line += std::string_view(name_).substr(0, 60);
    line += d;
    appendField(line, w.EDIZM.bytes(), 15);
    line += d;
    // Nine width–value pairs fill heading columns 5 to 13 in order. Each value is a scaled integer
    // with 2 places.
    const std::pair<int, std::int64_t> values[] = {
        {8, w.CHELCH.scaled()},     {8, w.CENA_OB.scaled()},   {8, w.CENA_TZ.scaled()},  {8, w.EKSPLM.scaled()},
        {8, w.ZARPLM.scaled()},     {10, w.KCHELCHM.scaled()}, {9, w.VOZVRAT.scaled()},  {9, w.ITEXPMASH.scaled()},
        {8, w.ITZARPMASH.scaled()},
    };
    for (const auto& [width, hundredths] : values) {
        valueFormat(width).append(line, hundredths, 2);
        line += d;
    }
    text_.endLine();
    for (const std::string_view piece : namePieces(name_, 3)) {
        // The continuation line has a blank number column and a blank code column, each with its
        // separator, so the piece sits in the name column.
        line += blanks(3) + d + blanks(16) + d;
        appendPadded(line, piece, 60);
        line += d;
        text_.endLine();
    }
    // The section's sums come from the four stored line totals, not from quantity times price.
    addSums(section_, {w.KCHELCHM.scaled(), w.VOZVRAT.scaled(), w.ITEXPMASH.scaled(), w.ITZARPMASH.scaled()});
}

void TextReportRun::actLine(const WrksInSmtRecord& w)
{
    // an act quantity of 0.0001 or less is not done work: in hundredths, none above 0
    if (w.ONAKT.scaled() <= 0) return;
    // The act's amounts are worked out here from the act quantity and the four unit values, each
    // in hundredths.
    const Sums act{actHundredths(w.ONAKT, w.CENA_OB), actHundredths(w.ONAKT, w.CENA_TZ),
                   actHundredths(w.ONAKT, w.EKSPLM), actHundredths(w.ONAKT, w.ZARPLM)};
    name_.clear();
    appendField(name_, w.NAME.bytes());
    std::string& line = text_.line();
    lineNumberFormat().append(line, lineNo_, 0);
    // Act lines use blanks where the estimate uses separators.
    line += ' ';
    appendPadded(line, field(w.NRAS.bytes()), 15);
    line += std::string_view(name_).substr(0, 60);
    line += ' ';
    appendPadded(line, field(w.EDIZM.bytes()), 16);
    // The act quantity, the four unit values, then the four act amounts, in nine columns with no
    // separators.
    const std::pair<int, std::int64_t> values[] = {
        {10, w.ONAKT.scaled()}, {9, w.CENA_OB.scaled()}, {9, w.CENA_TZ.scaled()}, {9, w.EKSPLM.scaled()},
        {9, w.ZARPLM.scaled()}, {11, act.total},         {10, act.wages},         {10, act.machines},
        {9, act.machWages},
    };
    for (const auto& [width, hundredths] : values) valueFormat(width).append(line, hundredths, 2);
    text_.endLine();
    for (const std::string_view piece : namePieces(name_, 2)) {
        // 19 blanks put the piece under the name column of the act line.
        line += blanks(19);
        appendPadded(line, piece, 60);
        line += ' ';
        text_.endLine();
    }
    addSums(section_, act);
}

void TextReportRun::endSection()
{
    // The section caption, then 99 blanks and seven separators, bring the four sums under their
    // amount columns.
    std::string line = blanks(5) + dlms(2) + cp(" Итого по разделу ") + num(Decimal(sectionNumber_), "n_4") +
                       blanks(99) + dlms(7);
    for (const std::int64_t sum : {section_.total, section_.wages, section_.machines, section_.machWages})
        line += num(ofHundredths(sum), "N11.2") + dlm();
    add(line);
    // The section's sums are added into the report totals only when the section ends.
    addSums(totals_, section_);
}

// This must run after the last endSection, because it reads totals_. It writes the direct costs,
// then the cramped-conditions coefficient, the market indexes, overheads, the nine compounding
// charges, VAT and the final total.
void TextReportRun::totalsBlock()
{
    const HeadersRecord& h = header_;
    const std::string d = dlm();
    struct {
        Decimal total, wages, machines, machWages;
    } t{ofHundredths(totals_.total), ofHundredths(totals_.wages), ofHundredths(totals_.machines),
        ofHundredths(totals_.machWages)};
    add(std::string(182, '-'));
    add(blanks(11) + dlms(2) +
        padded(mode_ == TotalsMode::Estimate ? "Итого прямые затраты по смете" : "Итого прямые затраты", 114) +
        dlms(7) + num(t.total, "N11.2") + d + num(t.wages, "N11.2") + d + num(t.machines, "N11.2") + d +
        num(t.machWages, "N12.2") + d);
    // These are the bases for overheads. When a cramped coefficient applies they are replaced by
    // the wages after it; the market indexes never change them.
    Decimal wageBase = t.wages, machinistBase = t.machWages;

    // cramped conditions, at the coefficient's stored places
    const Decimal k = h.KSTESN_EM.value();
    // Any coefficient above zero applies here.
    if (k > Decimal(0)) {
        Decimal wages, machines, machWages;
        working_.set(wages, t.wages * k);
        working_.set(machines, t.machines * k);
        working_.set(machWages, t.machWages * k);
        const std::string p = percent(k);
        // The label is padded to 40 and the percent ends 3 columns after it. A 2-character percent
        // gets one blank before it; a 4-character one takes one of the label's trailing blanks.
        auto cramped = [&](const char* label) { return endingAt(padded(label, 40), p, 3) + "%" + d; };
        add(blanks(11) + dlms(2) + cramped("   Стесненность от рабочей силы") + blanks(81) + d + num(wages, "N17.2") + d);
        add(blanks(11) + dlms(2) + cramped("   Стесненность от эксплуатации машин") + blanks(92) + dlms(2) +
            num(machines, "N17.2"));
        add(blanks(11) + dlms(2) + cramped("   Стесненность от зарплаты машинистов") + blanks(104) + dlms(3) +
            num(machWages, "N17.2"));
        // machinists' wages are a part of machine operation: not added to the total again
        working_.set(t.total, t.total + wages + machines);
        working_.set(t.machWages, t.machWages + machWages);
        working_.set(t.wages, t.wages + wages);
        working_.set(t.machines, t.machines + machines);
        add(blanks(10) + dlms(2) + padded(" ИТОГО", 123) + d + num(t.total, "N11.2") + d + num(t.wages, "N11.2") + d +
            num(t.machines, "N11.2") + d + num(t.machWages, "N11.2"));
        // The overheads are based on the wages after the cramped coefficient.
        wageBase = t.wages;
        machinistBase = t.machWages;
    }

    // market prices
    add(blanks(11) + dlms(2) + cp("Рыночное удорожание работ"));
    // Indexes and VAT apply only above 0.001.
    const Decimal threshold = *Decimal::parse("0.001");
    auto indexed = [&](const Decimal& base, const Decimal& index, const char* caption) {
        Decimal part;
        // An index at or below the threshold leaves its part unchanged and prints no line.
        working_.set(part, index > threshold ? base * index : base);
        if (index > threshold) add(amountLine(cp(caption) + num(index, "N12.2") + blanks(60), part));
        return part;
    };
    const Decimal wagePart = indexed(t.wages, h.KIND_TZ.value(), "а) Зарплата           с К= ");
    const Decimal machinePart = indexed(t.machines, h.KIND_EM.value(), "б) Эксплуатация машин с К= ");
    Decimal materials;
    // Materials are what remains of the total once wages and machine operation are taken out,
    // after any cramped increase.
    working_.set(materials, t.total - t.wages - t.machines);
    const Decimal materialsPart = indexed(materials, h.KIND_MAT.value(), "в) Материалы          с К= ");
    // The total becomes the three indexed parts. Machinists' wages are counted only inside machine
    // operation.
    working_.set(t.total, wagePart + machinePart + materialsPart);
    add(amountLine(padded("ИТОГО", 99), t.total));
    Decimal running = t.total;

    // overheads
    const Decimal rate = h.DOPNACH9_1.value();
    // Overheads apply from a rate of 0.0001 upward.
    if (rate >= *Decimal::parse("0.0001")) {
        // A zero wage index counts as 1. Example: bases 1000 + 200, factor 1.5 and rate 0.1 give
        // 180.
        const Decimal f = h.KIND_TZ.value().isZero() ? Decimal(1) : h.KIND_TZ.value();
        working_.set(t.total, (wageBase + machinistBase) * f * rate);
        add(amountLine(cp(" Накладные расходы (") + num(wageBase, "N9.2") + "+" + num(machinistBase, "N9.2") + "*" +
                           num(f, "N9.2") + "*" + num(rate, "N12.2") + blanks(37),
                       t.total));
        working_.set(running, running + t.total);
        add(amountLine(padded("ИТОГО", 99), running));
    }

    // charges, compounding
    const std::pair<const FixedString<30>*, Decimal> charges[] = {
        {&h.CDOPNACH1, h.DOPNACH1.value()}, {&h.CDOPNACH2, h.DOPNACH2.value()}, {&h.CDOPNACH3, h.DOPNACH3.value()},
        {&h.CDOPNACH4, h.DOPNACH4.value()}, {&h.CDOPNACH5, h.DOPNACH5.value()}, {&h.CDOPNACH6, h.DOPNACH6.value()},
        {&h.CDOPNACH7, h.DOPNACH7.value()}, {&h.CDOPNACH8, h.DOPNACH8.value()}, {&h.CDOPNACH9, h.DOPNACH9.value()}};
    for (const auto& [name, factor] : charges) {
        if (factor < *Decimal::parse("0.0001")) continue;
        working_.set(running, running * factor);
        add(amountLine(field(name->bytes()) + num(factor, "N-9.4") + blanks(60), running));
    }

    // VAT at its stored places
    const Decimal vatRate = h.KNDS.value();
    // VAT stays zero unless its rate is above the threshold, so "ВСЕГО" then equals the running
    // amount.
    Decimal vat;
    if (vatRate > threshold) {
        working_.set(vat, running * vatRate);
        add(amountLine(endingAt(cp("НДС "), percent(vatRate), 4) + "%" + blanks(90), vat));
    }
    working_.set(running, running + vat);
    add(amountLine(padded("ВСЕГО", 99), running));
}

namespace {
// One flag shared by every TextReportSlot.
bool textReportRuns = false;
}

TextReportSlot::TextReportSlot()
{
    if (textReportRuns) {
        Message(QStringLiteral("Текстовый отчет уже формируется."), QStringLiteral("Отчет"), MessageIcon::Information,
                BUTTON_OK);
        return;
    }
    textReportRuns = true;
    // taken_ records that this slot set the flag, so that only this slot clears it.
    taken_ = true;
}

TextReportSlot::~TextReportSlot()
{
    // A refused slot leaves the flag alone, so the run that holds it is not released early.
    if (taken_) textReportRuns = false;
}
