/*
 * Writes an estimate, or its act, as windows-1251 XML in smeta.xml and then runs the XSLT
 * processor with the given mode. exportToXml removes the old file, opens WrksInSmt around
 * xml_export::lines, and writes the file only when lines succeeded. lines reads the header, and
 * XmlWriter writes the head, then each section with its work lines and sums through walkEstimate.
 * After that come the footer's chain of rises, price indexes, charges and VAT, and the memo. Every
 * sum goes through a Working that flags an overflow; a flagged overflow shows a message and no
 * file is written.
 */
#include "output/exports/export_smeta_to_xml.h"

#include "data/thread_data.h"
#include "output/estimate_reads.h"
#include "output/exports/export_file.h"
#include "output/exports/xslt_run.h"
#include "output/totals/calc_smeta_totals.h"
#include "output/totals/working_value.h"
#include "platform/core/codepage.h"
#include "platform/core/picture.h"

#include <QString>

#include <array>
#include <limits>

namespace {

const QString kFile = QStringLiteral("smeta.xml");
// escaped lines are never cut, so no entity is split
constexpr std::size_t kNoWidth = std::numeric_limits<std::size_t>::max();
// At most this many bytes of the header's memo are exported.
constexpr std::size_t kMemoLength = 800;

std::string cp(const char* utf8) { return codepage::toCp1251(QString::fromUtf8(utf8)); }
// The value in plain digits, without a picture.
std::string plain(const Decimal& v) { return v.toPlainString(); }
// A count of hundredths as a value with two places; for example, 12345 gives 123.45.
std::string plainHundredths(std::int64_t hundredths) { return plain(Decimal::fromScaled(hundredths, 2)); }
std::string pictured(const Decimal& v, const char* picture) { return PictureFormat(QString::fromLatin1(picture))(v); }
// Every text field passes through the XML escaping before it enters an element.
std::string text(std::string_view bytes) { return xml_export::escaped(bytes); }
// The field's clipped bytes, escaped.
std::string clipped(const auto& field) { return text(field.clipped()); }

// Only trailing blanks are removed; leading ones stay.
void trimEnd(std::string& s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

std::string rightTrimmed(std::string s)
{
    trimEnd(s);
    return s;
}

// The pictures of a work line's values, read once.
const PictureFormat& ordinalFormat()
{
    static const PictureFormat f(u"N_4");
    return f;
}
const PictureFormat& quantityFormat()
{
    static const PictureFormat f(u"N_9`3B");
    return f;
}
const PictureFormat& amountFormat()
{
    static const PictureFormat f(u"N_9`2B");
    return f;
}

// The four sums of a section, or of the estimate (costs stored, the others products), in
// hundredths.
struct Sums {
    std::int64_t costs = 0, wages = 0, machines = 0, machinistWages = 0;
};
// The estimate's sums as the footer's chain carries them on.
struct ChainSums {
    Decimal costs, wages, machines, machinistWages;
};

// The act writes its quantities and amounts in place of the estimate's, its sums from them.
class XmlWriter {
public:
    // text_ receives the lines, w_ does every sum so an overflow is caught, and mode_ picks
    // estimate or act values.
    XmlWriter(ExportText& text, Working& w, TotalsMode mode) : text_(text), w_(w), mode_(mode) {}

    void add(std::string_view line) { text_.addLine(line); }

    void head(std::int32_t number)
    {
        const HeadersRecord& h = DFL();
        // The encoding declared here matches the Cp1251 text that ExportText holds.
        add(R"(<?xml version="1.0" encoding="windows-1251" ?>)");
        add(R"(<?xml-stylesheet type="text/html" href="tolvex.xslt"?>)");
        add("<smeta>");
        add(cp("<sheader><!-- Заголовок сметы -->"));
        add("<DFL_CODE>" + pictured(Decimal(int(h.CODE)), "N_6") + "</DFL_CODE>");
        add("<DFL_NUMBER>" + pictured(Decimal(number), "N_6") + "</DFL_NUMBER>");
        // the act's with all its blanks
        add("<DFL_NAME>" + (mode_ == TotalsMode::Estimate ? clipped(h.NAME) : text(h.NAME.bytes())) + "</DFL_NAME>");
        add("<DFL_NAMEOBJECT>" + clipped(h.NAMEOBJECT) + "</DFL_NAMEOBJECT>");
        add("<DFL_OSNOV>" + clipped(h.OSNOV) + "</DFL_OSNOV>");
        add("<DFL_ZAKAZCHIK>" + clipped(h.ZAKAZCHIK) + "</DFL_ZAKAZCHIK>");
        add("<DFL_ZAK_DOL>" + clipped(h.ZAK_DOL) + "</DFL_ZAK_DOL>");
        add("<DFL_ZAK_FIO>" + clipped(h.ZAK_FIO) + "</DFL_ZAK_FIO>");
        add("<DFL_PODRJADCHI>" + clipped(h.PODRJADCHI) + "</DFL_PODRJADCHI>");
        add("<DFL_POD_DOL>" + clipped(h.POD_DOL) + "</DFL_POD_DOL>");
        add("<DFL_POD_FIO>" + clipped(h.POD_FIO) + "</DFL_POD_FIO>");
        // The agreement date below is written untrimmed, so it may keep its picture's trailing
        // blanks.
        add("<DFL_DATEACT>" + rightTrimmed(pictured(Decimal(int(h.DATEACT)), "D6")) + "</DFL_DATEACT>");
        add("<DFL_NDOG>" + plain(Decimal(int(h.NDOG))) + "</DFL_NDOG>");
        add("<DFL_DATEDOG>" + pictured(Decimal(int(h.DATEDOG)), "D6") + "</DFL_DATEDOG>");
        add("<DFL_TOTALSUM>" + plain(h.TOTALSUM.value()) + "</DFL_TOTALSUM>");
        add(cp("<!-- Сметные Коэффициенты -->"));
        add("<KOEFF>");
        add("<DFL_KIND_MAT>" + plain(h.KIND_MAT.value()) + "</DFL_KIND_MAT>");
        add("<DFL_KIND_TZ>" + plain(h.KIND_TZ.value()) + "</DFL_KIND_TZ>");
        add("<DFL_KIND_EM>" + plain(h.KIND_EM.value()) + "</DFL_KIND_EM>");
        add("<DFL_KSTESN_EM>" + plain(h.KSTESN_EM.value()) + "</DFL_KSTESN_EM>");
        add("<DFL_KNDS>" + plain(h.KNDS.value()) + "</DFL_KNDS>");
        add("</KOEFF>");
        add("</sheader>");
        add(cp("<!-- заголовок таблицы --><htable>"));
        add(cp("<num>№п.п.</num><code>Шифр ед. расценок</code><name>Наименование работ</name><edizm>Ед. Измерения</edizm>"
               "<kolvo>Кол-во</kolvo><price>Цена ед.</price><total>Всего на</total><zpl>З.Плата</zpl>"));
        add(cp("</htable><!-- разделы в смете -->"));
    }

    void sectionStart(int ordinal, const GroupsWksRecord& s)
    {
        // The section's sums restart at zero for each section.
        add("<razdel><razdelID>" + rightTrimmed(pictured(Decimal(ordinal), "N_4")) + "</razdelID><razdelName>" +
            clipped(s.NAME) + "</razdelName><works>");
        section_ = Sums{};
    }

    void work(int ordinal, const WrksInSmtRecord& l)
    {
        if (mode_ == TotalsMode::Estimate)
            estimateWork(ordinal, l);
        else
            actWork(ordinal, l);
    }

    void sectionEnd()
    {
        // The four section sums are written from hundredths as plain values.
        const std::string sums = "</works><r_total>" + plainHundredths(section_.costs) + "</r_total><r_total_zpl>" +
                                 plainHundredths(section_.wages) + "</r_total_zpl><r_total_emm>" +
                                 plainHundredths(section_.machines) + "</r_total_emm><r_total_zplemm>" +
                                 plainHundredths(section_.machinistWages) + "</r_total_zplemm>";
        // In estimate mode estimateWork has already added to the estimate's sums. In act mode they
        // are gathered only here, from each section's sums times 100, since actWork adds nothing
        // to them.
        if (mode_ == TotalsMode::Estimate) {
            add(sums + "</razdel>");
            return;
        }
        add(sums);
        add("</razdel>");
        w_.add(estimate_.costs, section_.costs * 100);
        w_.add(estimate_.wages, section_.wages * 100);
        w_.add(estimate_.machines, section_.machines * 100);
        w_.add(estimate_.machinistWages, section_.machinistWages * 100);
    }

    // The totals line and the footer: the export's own chain, with no overheads and the charges
    // and VAT applied above 0.
    void footer()
    {
        const HeadersRecord& h = DFL();
        // The estimate's sums become values with two places, for example 150000 as 1500.00.
        ChainSums s{Decimal::fromScaled(estimate_.costs, 2), Decimal::fromScaled(estimate_.wages, 2),
            Decimal::fromScaled(estimate_.machines, 2), Decimal::fromScaled(estimate_.machinistWages, 2)};
        Decimal materials;
        // Materials are what remains of the costs after wages and machines.
        w_.set(materials, s.costs - s.wages - s.machines);
        add(cp("<!-- общий итог по смете -->"));
        add("<stotal>" + plain(s.costs) + "</stotal><szpltotal>" + plain(s.wages) + "</szpltotal><szplmtotal>" +
            plain(s.machinistWages) + "</szplmtotal><smashmehtotal>" + plain(s.machines) + "</smashmehtotal><smaterTotal>" +
            plain(materials) + "</smaterTotal>");
        add("<FOOTER>");
        add(cp("<!-- Рыночное удорожание работ -->"));
        // A positive crowding coefficient raises wages, machines and machinists' wages by their
        // own share. The costs take only the wage and machine rises. For example, wages 1000 and k
        // 0.1 give a rise of 100, wages of 1100 and 10 as the percent.
        if (const Decimal k = h.KSTESN_EM.value(); k > 0) {
            Decimal wageRise, machineRise, machinistRise;
            w_.set(wageRise, s.wages * k);
            w_.set(machineRise, s.machines * k);
            w_.set(machinistRise, s.machinistWages * k);
            w_.set(s.costs, s.costs + wageRise + machineRise);
            w_.set(s.wages, s.wages + wageRise);
            w_.set(s.machines, s.machines + machineRise);
            w_.set(s.machinistWages, s.machinistWages + machinistRise);
            const std::string percent = pictured(k * 100, "N9.2");
            add(cp("<stesn><!-- Стесненность --><row><name>от рабочей силы</name><value1>") + percent + "%</value1><value2>" +
                pictured(wageRise, "N17.2B") + "</value2></row>");
            add(cp("<row><name>от эксплуатации машин</name><value1>") + percent + "%</value1><value2>" +
                pictured(machineRise, "N17.2") + "</value2></row>");
            add(cp("<row><name>от зарплаты машинистов</name><value1>") + percent + "%</value1><value2>" +
                pictured(machinistRise, "N17.2") + "</value2></row>");
            add("<totStesn><total>" + plain(s.costs) + "</total><zpl>" + plain(s.wages) + "</zpl><emm>" +
                plain(s.machines) + "</emm><zplemm>" + plain(s.machinistWages) + "</zplemm></totStesn></stesn>");
        }
        add(cp("<!-- переход к текущим ценам --><real_prices>"));
        // An index counts only above 0.0001.
        const Decimal threshold = Decimal::fromScaled(1, 4);
        // Each index above the threshold turns its part into current prices, and both the index
        // and the new value are written.
        if (const Decimal index = h.KIND_TZ.value(); index > threshold) {
            w_.set(s.wages, s.wages * index);
            add("<kzpltotal>" + plain(index) + "</kzpltotal>");
            add("<zpltotal>" + plain(s.wages) + "</zpltotal>");
        }
        if (const Decimal index = h.KIND_MAT.value(); index > threshold) {
            w_.set(materials, materials * index);
            add("<kmatertotal>" + plain(index) + "</kmatertotal>");
            add("<matertotal>" + plain(materials) + "</matertotal>");
        }
        if (const Decimal index = h.KIND_EM.value(); index > threshold) {
            w_.set(s.machines, s.machines * index);
            add("<kemmtotal>" + plain(index) + "</kemmtotal>");
            add("<emmtotal>" + plain(s.machines) + "</emmtotal>");
        }
        Decimal total;
        // The current-price total is machines, materials and wages. Machinists' wages are not
        // added separately.
        w_.set(total, s.machines + materials + s.wages);
        add("<alltotal>" + plain(total) + "</alltotal>");
        add(cp("</real_prices><!-- Налоги и коэффициенты--><nalogi>"));
        // Nine pairs of a charge's name and rate from the header, kept in their numbered order.
        const std::array<std::pair<const FixedString<30>*, const DecimalField<11, 4>*>, 9> charges = {{
            {&h.CDOPNACH1, &h.DOPNACH1}, {&h.CDOPNACH2, &h.DOPNACH2}, {&h.CDOPNACH3, &h.DOPNACH3},
            {&h.CDOPNACH4, &h.DOPNACH4}, {&h.CDOPNACH5, &h.DOPNACH5}, {&h.CDOPNACH6, &h.DOPNACH6},
            {&h.CDOPNACH7, &h.DOPNACH7}, {&h.CDOPNACH8, &h.DOPNACH8}, {&h.CDOPNACH9, &h.DOPNACH9},
        }};
        // Each positive rate multiplies the running total, and the total after it is that charge's
        // value2. For example, 1000 at rate 1.2 becomes 1200. The first two charges are written as
        // one line each, the first with blanks inside K; the rest use chargeElement.
        for (std::size_t n = 0; n < charges.size(); ++n) {
            const Decimal rate = charges[n].second->value();
            if (!(rate > 0)) continue;
            w_.set(total, total * rate);
            const std::string name = clipped(*charges[n].first);
            if (n == 0)
                add("<K> <name>" + name + "</name><value>" + plain(rate) + "</value><value2>" + plain(total) +
                    "</value2> </K>");
            else if (n == 1)
                add("<K><name>" + name + "</name><value>" + plain(rate) + "</value><value2>" + plain(total) +
                    "</value2></K>");
            else
                chargeElement(name, rate, total);
        }
        // VAT is the total times its rate and is then added in. For example, 1200 at 0.2 gives VAT
        // 240 and a total of 1440.
        if (const Decimal rate = h.KNDS.value(); rate > 0) {
            Decimal vat;
            w_.set(vat, total * rate);
            w_.set(total, total + vat);
            chargeElement(cp("НДС"), rate, vat);
        }
        add("</nalogi>");
        add("<ItogoPoSMete>" + plain(total) + "</ItogoPoSMete>");
        add("</FOOTER>");
    }

    void memo()
    {
        add("<memo>");
        const std::string_view memo = DFL().Primechanie.bytes();
        // The memo is cut to its first 800 bytes, trimmed at the end, then escaped.
        add(text(rightTrimmed(std::string(memo.substr(0, kMemoLength)))));
        add("</memo>");
        add("</smeta>");
    }

private:
    // A work line's lines are made in place: they are most of the file.
    void workHead(int ordinal, const WrksInSmtRecord& l)
    {
        std::string& line = text_.line();
        line += "<WORK><ID>";
        ordinalFormat().append(line, ordinal, 0);
        // The line holds only the ID so far, so this trims the blanks the picture left after the
        // ordinal.
        trimEnd(line);
        line += "</ID><code>";
        xml_export::appendEscaped(line, l.NRAS.clipped());
        line += "</code>";
        text_.endLine();
    }
    // The name, unit and quantity (the estimate's with its act's), and the unit values.
    void workValues(const WrksInSmtRecord& l, const DecimalField<7, 2>& quantity, const DecimalField<7, 2>* actQuantity)
    {
        std::string& line = text_.line();
        line += "<wname>";
        xml_export::appendEscaped(line, l.NAME.clipped());
        line += "</wname><edizm>";
        xml_export::appendEscaped(line, l.EDIZM.clipped());
        line += "</edizm><kolvo>";
        quantityFormat().append(line, quantity);
        line += "</kolvo>";
        // Only the estimate's work lines carry the act's quantity as well.
        if (actQuantity) {
            line += "<a_kolvo>";
            quantityFormat().append(line, *actQuantity);
            line += "</a_kolvo>";
        }
        line += "<price><totprice>";
        amountFormat().append(line, l.CENA_OB);
        line += "</totprice><zarpl>";
        amountFormat().append(line, l.CENA_TZ);
        line += "</zarpl><eksplm>";
        amountFormat().append(line, l.EKSPLM);
        line += "</eksplm><zarplm>";
        amountFormat().append(line, l.ZARPLM);
        line += "</zarplm></price>";
        text_.endLine();
    }
    // The quantity times each unit value (4 places) in an element of that name, not ended.
    void products(std::string_view element, const DecimalField<7, 2>& quantity, const WrksInSmtRecord& l)
    {
        std::string& line = text_.line();
        line += '<';
        line += element;
        line += "><total>";
        // Both factors are held as scaled integers, so the product is written with four places.
        amountFormat().append(line, quantity.scaled() * l.CENA_OB.scaled(), 4);
        line += "</total><zarpl>";
        amountFormat().append(line, quantity.scaled() * l.CENA_TZ.scaled(), 4);
        line += "</zarpl><eksplm>";
        amountFormat().append(line, quantity.scaled() * l.EKSPLM.scaled(), 4);
        line += "</eksplm><zarplm>";
        amountFormat().append(line, quantity.scaled() * l.ZARPLM.scaled(), 4);
        line += "</zarplm></";
        line += element;
        line += '>';
    }

    // The sums add the exact products and round when stored, as the act's totals chain does.
    void actWork(int ordinal, const WrksInSmtRecord& l)
    {
        // In act mode the act's quantity drives the section sums, as exact products of scaled
        // integers.
        const std::int64_t a = l.ONAKT.scaled();
        w_.add(section_.costs, a * l.CENA_OB.scaled());
        w_.add(section_.wages, a * l.CENA_TZ.scaled());
        w_.add(section_.machines, a * l.EKSPLM.scaled());
        w_.add(section_.machinistWages, a * l.ZARPLM.scaled());
        workHead(ordinal, l);
        workValues(l, l.ONAKT, nullptr);
        products("itogo", l.ONAKT, l);
        // The products end their line here, and the closing tag goes on a line of its own.
        text_.endLine();
        add("</WORK>");
    }

    void estimateWork(int ordinal, const WrksInSmtRecord& l)
    {
        const std::int64_t q = l.CHELCH.scaled();
        workHead(ordinal, l);
        workValues(l, l.CHELCH, &l.ONAKT);
        // In estimate mode, the estimate's costs and machinists' wages come from stored record
        // values times 100, while its wages and machines are products. The section's costs, wages
        // and machines are products, and its machinists' wages are the stored value.
        w_.add(estimate_.costs, l.KCHELCHM.scaled() * 100);
        w_.add(estimate_.wages, q * l.CENA_TZ.scaled());
        w_.add(estimate_.machinistWages, l.ITZARPMASH.scaled() * 100);
        w_.add(estimate_.machines, l.EKSPLM.scaled() * q);
        w_.add(section_.costs, q * l.CENA_OB.scaled());
        w_.add(section_.wages, q * l.CENA_TZ.scaled());
        w_.add(section_.machines, l.EKSPLM.scaled() * q);
        w_.add(section_.machinistWages, l.ITZARPMASH.scaled() * 100);
        products("itogo", l.CHELCH, l);
        text_.endLine();
        products("akt", l.ONAKT, l);
        // Unlike actWork, the closing tag is appended to the act's products line.
        text_.line() += "</WORK>";
        text_.endLine();
    }

    void chargeElement(const std::string& name, const Decimal& rate, const Decimal& value)
    {
        add("<K>");
        add("<name>" + name + "</name>");
        add("<value>" + plain(rate) + "</value>");
        add("<value2>" + plain(value) + "</value2>");
        add("</K>");
    }

    ExportText& text_;
    Working& w_;
    TotalsMode mode_;
    Sums estimate_, section_;
};

}  // namespace

namespace xml_export {

std::string escaped(std::string_view cp1251)
{
    std::string out;
    appendEscaped(out, cp1251);
    return out;
}

void appendEscaped(std::string& out, std::string_view cp1251)
{
    for (const char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        // &, < and > become their entities. Control bytes other than TAB, CR and LF, plus DEL and
        // the byte 0x98, become a blank.
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if ((b < 0x20 && c != '\t' && c != '\r' && c != '\n') || b == 0x7f || b == 0x98) out += ' ';
        else out += c;
    }
}

bool lines(std::int32_t number, TotalsMode mode, ExportText& out)
{
    // Working sets this flag when a sum overflows. It is checked once the whole text has been
    // made.
    bool overflow = false;
    Working w(overflow);
    XmlWriter xml(out, w, mode);
    // a header not found gives blanks and zeros
    totals_detail::readHeader(number);
    xml.head(number);

    const bool read = walkEstimate(number, {
        .section = [&](int n, const GroupsWksRecord& section) { xml.sectionStart(n, section); },
        .work = [&](int n, const WrksInSmtRecord& line) { xml.work(n, line); },
        .sectionEnd = [&] { xml.sectionEnd(); },
    });
    // A failed read stops before the footer and returns false.
    if (!read) return false;
    xml.footer();
    xml.memo();
    // After an overflow the text is kept from the file, and the overflow message is shown.
    if (overflow) {
        ShowTotalsOverflow();
        return false;
    }
    return true;
}

}  // namespace xml_export

namespace {

void exportToXml(std::int32_t number, TotalsMode of, int mode)
{
    removeExportFile(kFile);
    // With no width limit, escaped lines are never cut.
    ExportText text(LineCodePage::Cp1251, kNoWidth);
    Relate(FileId::WrksInSmt).Open();
    const bool made = xml_export::lines(number, of, text);
    Relate(FileId::WrksInSmt).Close();
    // The processor runs only on a file written in full.
    if (made && writeExportFile(kFile, text)) RunXsltProcessor(mode);
}

}  // namespace

// Exports with the estimate's quantities and sums.
void ExportSmetaToXml(std::int32_t number, int mode) { exportToXml(number, TotalsMode::Estimate, mode); }

// Exports with the act's quantities and sums.
void ExportAktToXml(std::int32_t number, int mode) { exportToXml(number, TotalsMode::Act, mode); }
