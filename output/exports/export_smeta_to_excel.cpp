/*
 * Writes one estimate as tab-separated windows-1251 lines for a spreadsheet. ExportSmetaToExcel
 * removes the old file and opens WrksInSmt around excel_export::lines. Only when both the read and
 * the write succeed does it open the file in the spreadsheet program. lines reads the header and
 * has Sheet write the heading. walkEstimate then calls Sheet for each section and work line, and
 * totals ends the text. Sheet counts the rows it adds, so each work line's formulas and the
 * totals' sum range name the spreadsheet rows they are in.
 */
#include "output/exports/export_smeta_to_excel.h"

#include "data/thread_data.h"
#include "output/estimate_reads.h"
#include "output/exports/export_file.h"
#include "output/exports/spreadsheet_program.h"
#include "output/totals/calc_smeta_totals.h"
#include "platform/core/codepage.h"
#include "platform/core/picture.h"

#include <QString>

namespace {

using excel_export::appendTextCell;
using excel_export::textCell;

const QString kFile = QStringLiteral("tlx_exp.txt");
// Each line is cut to this many bytes when added.
constexpr std::size_t kLineWidth = 500;

// Turns a UTF-8 literal into windows-1251 bytes for the file.
std::string cp(const char* utf8) { return codepage::toCp1251(QString::fromUtf8(utf8)); }

std::string pictured(const Decimal& value, const char* picture)
{
    return PictureFormat(QString::fromLatin1(picture))(value);
}

// Joins the cells with TAB, with no separator before the first; the first is found by comparing
// addresses with begin(). For example, {"", "x"} gives TAB followed by x.
std::string row(std::initializer_list<std::string> cells)
{
    std::string line;
    for (const std::string& cell : cells) {
        if (&cell != cells.begin()) line += '\t';
        line += cell;
    }
    return line;
}

class Sheet {
public:
    explicit Sheet(ExportText& text) : text_(text) {}

    // The 1-based spreadsheet row the next added line will take.
    int nextRow() const { return rows_ + 1; }
    void add(std::string_view line)
    {
        text_.addLine(line);
        ++rows_;
    }

    void heading()
    {
        const HeadersRecord& h = DFL();
        // The heading is five rows. With a section row first, the first work line falls on row 7.
        add(row({"", "", "", cp("СМЕТА №") + pictured(Decimal(int(h.NUMBER)), "N_3")}));
        add(row({"", "", textCell(h.NAME.clipped())}));
        add(row({"", textCell(cp("Объект:") + "  " + std::string(h.NAMEOBJECT.bytes()))}));
        add(row({"", textCell(cp("Основание составления сметы:") + "  " + std::string(h.OSNOV.bytes()))}));
        add(row({cp("№п.п."), cp("Шифр ед. расценок"), cp("Наименование работ"), cp("Ед. Измерения"), cp("Кол-во"),
                 cp("Цена ед."), " ", cp("Всего на"), cp("З/Пл")}));
    }

    void section(int ordinal, const GroupsWksRecord& s)
    {
        add(row({"", textCell(cp("Группа№") + pictured(Decimal(ordinal), "N_4") + "   " + std::string(s.NAME.bytes()))}));
    }

    // The row is made in place: a work line is most of the file.
    void work(int ordinal, const WrksInSmtRecord& w)
    {
        // The pictures are built once and shared by every work line.
        static const PictureFormat ordinalFormat(u"N_4"), rowFormat(u"N03"), quantityFormat(u"N_9`3B"),
            priceFormat(u"N_9`2B"), wagesFormat(u"N_9`2");
        std::string& line = text_.line();
        ordinalFormat.append(line, ordinal, 0);
        // the code's cell begins with a blank: never taken for a formula
        line += "\t ";
        appendWithControlsBlanked(line, w.NRAS.bytes());
        line += '\t';
        appendTextCell(line, w.NAME.bytes());
        line += '\t';
        appendTextCell(line, w.EDIZM.bytes());
        line += '\t';
        // an amount that is zero is an empty cell: nine blanks would be text the formulas cannot multiply
        if (!w.CHELCH.isZero()) quantityFormat.append(line, w.CHELCH);
        line += '\t';
        if (!w.CENA_OB.isZero()) priceFormat.append(line, w.CENA_OB);
        line += '\t';
        // Wages are written even when zero.
        wagesFormat.append(line, w.CENA_TZ);
        std::string r;
        rowFormat.append(r, nextRow(), 0);
        // The line's own row goes into the formulas. On row 7 this gives =E7*F7 (quantity times
        // price) in H and =E7*G7 (quantity times wages) in I.
        line += "\t=E" + r + "*F" + r + "\t=E" + r + "*G" + r;
        // endLine bypasses add, so the row and work counts are kept by hand.
        text_.endLine();
        ++rows_;
        ++works_;
    }

    // The totals row and the market lines after it.
    void totals()
    {
        // last is the row of the last line written so far.
        const int last = nextRow() - 1;
        const std::string l = pictured(Decimal(last), "N04");
        // without a work line the range would be empty or take in rows above the works
        const bool any = works_ > 0;
        // The sums run from row 7 to the last work line. With no work lines, a plain 0 is written
        // instead of a formula.
        add(row({"", cp("Итого по смете"), "", "", "", "", "", any ? cp("=СУММ(H7:H") + l + ")" : "0",
                 any ? cp("=СУММ(I7:I") + l + ")" : "0", "", "", "", ""}));
        // t is the row of the totals line just added, which the market lines point at.
        const std::string t = pictured(Decimal(last + 1), "N04");
        const HeadersRecord& h = DFL();
        // Coefficients at or below this threshold leave their line out.
        const Decimal threshold = *Decimal::parse("0.0001");
        add(row({"", cp("Рыночное удорожание работ")}));
        // the totals row holds the direct costs in H and the wages in I
        if (h.KIND_TZ.value() > threshold)
            add(row({"", cp(" Заработная плата с к = "), "", "=I" + t + "*" + pictured(h.KIND_TZ.value(), "N_6`2")}));
        if (h.KIND_MAT.value() > threshold)
            add(row({"", cp(" Материалы с к ="), "",
                     "=(H" + t + "- I" + t + ")*" + pictured(h.KIND_MAT.value(), "N_6`2")}));
    }

private:
    ExportText& text_;
    int rows_ = 0;
    int works_ = 0;
};

}  // namespace

namespace excel_export {

void appendTextCell(std::string& out, std::string_view cp1251)
{
    // A cell that starts with one of = + - @ gets a leading blank.
    if (!cp1251.empty() && std::string_view("=+-@").find(cp1251.front()) != std::string_view::npos) out += ' ';
    appendWithControlsBlanked(out, cp1251);
}

std::string textCell(std::string_view cp1251)
{
    std::string cell;
    appendTextCell(cell, cp1251);
    return cell;
}

bool lines(std::int32_t number, ExportText& out)
{
    Sheet sheet(out);
    // a header not found gives blanks and zeros
    totals_detail::readHeader(number);
    sheet.heading();

    const bool read = walkEstimate(number, {
        .section = [&](int n, const GroupsWksRecord& section) { sheet.section(n, section); },
        .work = [&](int n, const WrksInSmtRecord& line) { sheet.work(n, line); },
    });
    // A failed read adds no totals and returns false.
    if (!read) return false;
    sheet.totals();
    return true;
}

}  // namespace excel_export

void ExportSmetaToExcel(std::int32_t number)
{
    // The old file is removed first, so a failed run leaves none behind.
    removeExportFile(kFile);
    ExportText text(LineCodePage::Cp1251, kLineWidth);
    Relate(FileId::WrksInSmt).Open();
    const bool read = excel_export::lines(number, text);
    // WrksInSmt is closed whether or not the read succeeded.
    Relate(FileId::WrksInSmt).Close();
    // The spreadsheet is started only on a file written in full.
    if (read && writeExportFile(kFile, text)) openInSpreadsheet(kFile);
}
