#pragma once
// The amounts of a work line: as the estimate stores them, or as its act has them (the act
// quantity times each unit value, rounded half away from zero to 2 places and kept at any size,
// so a product too wide for a line's amount field is never cut to it).

#include "data/files/wrks_in_smt.h"
#include "platform/core/decimal.h"

#include <cstdint>

struct LineAmounts {
    Decimal total, wages, machines, machinistWages;
};

LineAmounts storedAmounts(const WrksInSmtRecord& line);
LineAmounts actAmounts(const WrksInSmtRecord& line);
// One act amount in hundredths: the act quantity times the unit value, rounded as above.
std::int64_t actHundredths(const DecimalField<7, 2>& act, const DecimalField<7, 2>& unit);
