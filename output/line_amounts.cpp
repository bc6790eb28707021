/*
 * Gives a work line's four amounts, either as the record stores them or as the act quantity times
 * each unit value, rounded to hundredths by actHundredths and turned back into a 2-place Decimal.
 */
#include "output/line_amounts.h"

namespace {

Decimal product(const DecimalField<7, 2>& act, const DecimalField<7, 2>& unit)
{
    return Decimal::fromScaled(actHundredths(act, unit), 2);
}

}  // namespace

// Two 2-place fields multiplied give 4 places, exact in 64 bits; rounded to 2.
std::int64_t actHundredths(const DecimalField<7, 2>& act, const DecimalField<7, 2>& unit)
{
    const std::int64_t tenThousandths = act.scaled() * unit.scaled();
    // Adding half before the truncating division rounds away from zero: 12350 gives 124, and
    // -12350 gives -124.
    const std::int64_t half = tenThousandths < 0 ? -50 : 50;
    return (tenThousandths + half) / 100;
}

LineAmounts storedAmounts(const WrksInSmtRecord& line)
{
    return {line.KCHELCHM.value(), line.VOZVRAT.value(), line.ITEXPMASH.value(), line.ITZARPMASH.value()};
}

LineAmounts actAmounts(const WrksInSmtRecord& line)
{
    return {product(line.ONAKT, line.CENA_OB), product(line.ONAKT, line.CENA_TZ), product(line.ONAKT, line.EKSPLM),
            product(line.ONAKT, line.ZARPLM)};
}
