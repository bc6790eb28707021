/*
 * Maps the import file's fields onto the 13 rate fields and stores one line into the thread's rate
 * buffer. kTargetNames fixes the targets' order: four texts, then the nine amounts in kAmounts'
 * order, so target index i above 3 stores into kAmounts[i - 4]. BuildSourceFields reads the first
 * record for the source list, probes the second for field kinds and then rewinds. AssignLineFields
 * walks the current line and stores each field into every target mapped to it.
 */
#include "catalogue/import/import_mapping.h"

#include "catalogue/import/csv_reader.h"
#include "catalogue/import/text/csv_field.h"
#include "catalogue/import/text/import_decimal.h"
#include "data/thread_data.h"
#include "platform/core/codepage.h"

#include <array>

namespace {

using Amount = DecimalField<7, 2> RaszenkiRecord::*;

// Targets 5 to 13, in their order after the four texts.
constexpr std::array<Amount, 9> kAmounts = {
    &RaszenkiRecord::CENA_OB, &RaszenkiRecord::CENA_TZ, &RaszenkiRecord::EKSPLM,
    &RaszenkiRecord::ZARPLM,  &RaszenkiRecord::CENA_M,  &RaszenkiRecord::CHELCH,
    &RaszenkiRecord::KCHELCHM, &RaszenkiRecord::VOZVRAT, &RaszenkiRecord::METKA,
};

// Positions match storeTarget's switch: 0 to 3 are the texts, 4 to 12 the amounts.
const char* const kTargetNames[] = {"WRK:Group",  "WRK:NRAS",   "WRK:NAME",     "WRK:EDIZM",   "WRK:CENA_OB",
                                    "WRK:CENA_TZ", "WRK:EKSPLM", "WRK:ZARPLM",  "WRK:CENA_M",  "WRK:CHELCH",
                                    "WRK:KCHELCHM", "WRK:VOZVRAT", "WRK:METKA"};

// Stores the field just read into target `index` (0-based); false when the number does not fit.
bool storeTarget(RaszenkiRecord& r, std::size_t index)
{
    // The field NextCsvField just read, after ApplyFieldPicture.
    const std::string_view text = ThreadData::current().ImportFieldValue;
    switch (index) {
    case 0: r.GROUP.setBytes(text); return true;
    case 1: r.NRAS.setBytes(text); return true;
    case 2: r.NAME.setBytes(text); return true;
    case 3: r.EDIZM.setBytes(text); return true;
    default: {
        DecimalField<7, 2>& field = r.*kAmounts[index - 4];
        std::int64_t scaled = 0;
        // The normalized text is converted with the field's own precision and places. When it does
        // not fit, false is returned and the field is left as it was.
        if (!ConvertDecimal(NormalizeDecimal(), field.precision, field.places, scaled)) return false;
        field.setScaled(scaled);
        return true;
    }
    }
}

}  // namespace

QString DisplayPictureOf(const QString& picture)
{
    // The type is the second character: "@S1000" gives S and "@n30.9" gives N. A picture shorter
    // than two characters is shown as it is.
    const QChar type = picture.size() > 1 ? picture[1].toUpper() : QChar();
    if (type == u'S') return QStringLiteral("Alpha-num");
    if (type == u'N') return QStringLiteral("Numeric");
    return picture;
}

std::vector<TargetField> RateTargetFields()
{
    std::vector<TargetField> targets;
    // EQUALS and SOURCEFIELD start empty, meaning not assigned.
    for (const char* name : kTargetNames) targets.push_back({QString::fromLatin1(name), {}, {}});
    return targets;
}

QueueBuild BuildSourceFields(std::vector<SourceField>& sources)
{
    sources.clear();
    std::uint64_t bytes = 0;
    const CsvRead first = ReadNextCsvRecord(bytes);
    // On End the file has no record, so there are no fields.
    if (first != CsvRead::Line) return first == CsvRead::End ? QueueBuild::NoFields : QueueBuild::ReadError;
    const QString text = QStringLiteral("@S1000");
    while (NextCsvField() != CsvField::None)
        sources.push_back({QStringLiteral("Field_") + QString::number(sources.size() + 1), DisplayPictureOf(text),
                           codepage::fromCp1251(ThreadData::current().ImportFieldValue).left(100), text});
    if (sources.empty()) return QueueBuild::NoFields;

    const CsvRead second = ReadNextCsvRecord(bytes);
    if (second == CsvRead::Error) return QueueBuild::ReadError;
    if (second == CsvRead::End) return QueueBuild::Built;  // the file stays at its end
    // a cosmetic probe: unquoted values of the second record are shown as numbers
    for (SourceField& s : sources) {
        const std::uint8_t kind = NextCsvField();
        if (kind == CsvField::None) break;
        // Only an unquoted field becomes numeric "@N30.9"; quoted fields, and sources the second
        // record lacks, stay text.
        if (kind == CsvField::Unquoted) {
            s.PICTURE = QStringLiteral("@N30.9");
            s.DISPLAYPICTURE = DisplayPictureOf(s.PICTURE);
        }
    }
    // The file is rewound and the first record read again, so record 1 is current when the wizard
    // starts.
    if (!SetQuickScan() || ReadNextCsvRecord(bytes) != CsvRead::Line) return QueueBuild::ReadError;
    return QueueBuild::Built;
}

void ShowRecordValues(std::vector<SourceField>& sources)
{
    for (SourceField& s : sources) {
        // Sources past the record's last field keep the VALUE they had.
        if (NextCsvField() == CsvField::None) break;
        s.VALUE = codepage::fromCp1251(ThreadData::current().ImportFieldValue).left(100);
    }
}

std::optional<QString> AssignLineFields(const std::vector<SourceField>& sources,
                                        const std::vector<TargetField>& targets)
{
    ThreadData& t = ThreadData::current();
    RaszenkiRecord& r = t.Raszenki;
    // the whole line is read, so that a refusal names the rate's code wherever its field stands
    std::optional<QString> tooLarge;
    for (const SourceField& s : sources) {
        if (NextCsvField() == CsvField::None) break;
        // One source can feed several targets; every target mapped to it gets the value.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].SOURCEFIELD != s.FIELD) continue;
            ApplyFieldPicture(s.PICTURE);
            // Only amounts can fail to store, so i is at least 4 here. Only the first value out of
            // range is kept, and the rest of the line is still read.
            if (!storeTarget(r, i) && !tooLarge) {
                const DecimalField<7, 2>& field = r.*kAmounts[i - 4];
                const QString limit =
                    QString(field.precision - field.places, u'9') + u',' + QString(field.places, u'9');
                tooLarge = QStringLiteral("\"%1\" вне пределов поля %2 (от -%3 до %3)")
                               .arg(codepage::fromCp1251(t.ImportFieldValue), targets[i].FIELD, limit);
            }
        }
    }
    if (tooLarge) {
        // The code is named only when NRAS is not blank.
        const QString code = r.NRAS.isBlank() ? QString() : QStringLiteral(", шифр ") + r.NRAS.toQString();
        return QStringLiteral("строка %1").arg(t.ImportLineNumber) + code + QStringLiteral(": ") + *tooLarge;
    }
    // such a rate would be stored but shown by no list
    if (r.NRAS.isBlank() && r.NAME.isBlank())
        return QStringLiteral("строка %1: нет ни шифра, ни наименования").arg(t.ImportLineNumber);
    return std::nullopt;
}
