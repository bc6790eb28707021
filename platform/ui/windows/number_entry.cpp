#include "platform/ui/windows/number_entry.h"

#include "platform/core/picture.h"
#include "platform/ui/windows/input_note.h"

#include <QApplication>
#include <QFocusEvent>

namespace ui {

bool NumberRange::holds(const Decimal& value) const
{
    const Decimal stored = places >= 0 ? value.rounded(places) : value;
    return !(stored < minimum) && !(stored > maximum);
}

namespace {

// "Не более 5 цифр до запятой" where the field takes every number of so many digits and none of
// more, else the range itself.
QString beyondText(const Decimal& stored, QStringView picture, const NumberRange& range)
{
    const int places = range.places >= 0 ? range.places : std::max(NumberPlaces(picture), 0);
    const Decimal sign = stored.sign() < 0 ? Decimal(-1) : Decimal(1);
    auto takes = [&](const Decimal& v) { return range.holds(v) && FitsPicture(v, picture); };
    int digits = 0;
    Decimal power(1);  // 10^digits
    const Decimal lastPlace = Decimal::fromScaled(1, places);
    while (digits < 18 && takes(sign * (power * Decimal(10) - lastPlace))) {
        ++digits;
        power *= Decimal(10);
    }
    if (digits > 0 && !takes(sign * power)) {
        const bool one = digits % 10 == 1 && digits % 100 != 11;
        return QStringLiteral("Не более %1 %2%3")
            .arg(digits)
            .arg(one ? QStringLiteral("цифры") : QStringLiteral("цифр"))
            .arg(places > 0 ? QStringLiteral(" до запятой") : QString());
    }
    return QStringLiteral("Число от %1 до %2")
        .arg(Format(range.minimum, picture).trimmed(), Format(range.maximum, picture).trimmed());
}

}  // namespace

NumberCheck checkNumber(const QString& input, QStringView picture, const NumberRange& range)
{
    Decimal v;
    const EntryText read = ReadEntryText(input, picture, v);
    switch (read) {
    case EntryText::Invalid:
        return {QValidator::Invalid,
                NumberPlaces(picture) > 0 ? QStringLiteral("Только цифры и одна запятая") : QStringLiteral("Только цифры")};
    case EntryText::Misgrouped: return {QValidator::Invalid, QStringLiteral("Цифры разделяются группами по три")};
    case EntryText::Incomplete:
        if (v.isZero()) return {QValidator::Intermediate, {}};
        break;  // its digits only grow as it is typed on: beyond the field already, it stays beyond
    case EntryText::Value: break;
    }
    const Decimal stored = range.places >= 0 ? v.rounded(range.places) : v;
    if (range.holds(v) && FitsPicture(stored, picture))
        return {read == EntryText::Value ? QValidator::Acceptable : QValidator::Intermediate, {}};
    return {QValidator::Invalid, beyondText(stored, picture, range)};
}

NumberValidator::NumberValidator(QString picture, NumberRange range, QLineEdit* entry)
    : QValidator(entry), picture_(std::move(picture)), range_(std::move(range))
{
    if (entry) sayRefusedInput(*entry, [this] { return refusal_; });
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    const NumberCheck check = checkNumber(input, picture_, range_);
    if (check.state == Invalid) refusal_ = check.refusal;
    return check.state;
}

void sayRefusedInput(QLineEdit& entry, std::function<QString()> refusal)
{
    // a text set from outside is no input of the user's
    QObject::connect(&entry, &QLineEdit::inputRejected, &entry, [&entry, refusal = std::move(refusal)] {
        if (!entry.hasFocus()) return;
        QApplication::beep();
        showInputNote(entry, refusal());
    });
}

QString numberTextFor(const QWidget& control, const QString& shown, QStringView picture)
{
    Decimal v;
    if (!control.hasFocus() || ReadEntryText(shown, picture, v) != EntryText::Value) return shown;
    return EditText(v, picture);
}

NumberEntry::NumberEntry(QString picture) : Entry(0), picture_(std::move(picture))
{
    setAlignment(Qt::AlignRight);
    // after the window has taken the change (its handler is connected when it adds the entry)
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!hasFocus()) reshow(false);
    });
}

void NumberEntry::reshow(bool editing)
{
    const std::optional<Decimal> v = EntryValue(text(), picture_);
    if (!v) return;
    const QString shown = editing ? EditText(*v, picture_) : Format(*v, picture_).trimmed();
    if (shown == text()) return;
    const bool modified = isModified();
    setText(shown);
    setModified(modified);
}

void NumberEntry::focusInEvent(QFocusEvent* event)
{
    reshow(true);
    Entry::focusInEvent(event);
}

void NumberEntry::focusOutEvent(QFocusEvent* event)
{
    // A number still typed ("1 25") is left as its digits stand, as it is stored, and so the
    // window takes it.
    Decimal v;
    if (ReadEntryText(text(), picture_, v) == EntryText::Incomplete) reshow(true);
    Entry::focusOutEvent(event);
    // a change is shown as stored once the window has taken it (editingFinished)
    if (!isModified()) reshow(false);
}

}  // namespace ui
