#pragma once
// A working value of the totals chains: DECIMAL(15,2), rounded at each assignment. A value that
// does not fit is never kept wrapped: it marks the overflow, and the chain is refused.

#include "platform/core/decimal.h"

#include <cstdint>

namespace working_detail {
// The sum of a working value held in hundredths and an addend of 4 places (in ten-thousandths),
// rounded half away from zero into `hundredths`, exact in 64 bits for every addend a line or a
// sum gives; false when it does not fit, and the value then 0.
inline bool addScaled(std::int64_t& hundredths, std::int64_t tenThousandths)
{
    constexpr std::int64_t kLimit = 1'000'000'000'000'000;  // 10^15 hundredths: DECIMAL(15,2)
    const std::int64_t sum = hundredths * 100 + tenThousandths;
    hundredths = (sum + (sum < 0 ? -50 : 50)) / 100;
    if (hundredths < kLimit && hundredths > -kLimit) return true;
    hundredths = 0;
    return false;
}
}  // namespace working_detail

class Working {
public:
    explicit Working(bool& overflow) : overflow_(overflow) {}
    void set(Decimal& target, const Decimal& value)
    {
        DecimalField<15, 2> field;
        if (!field.checkedStore(value)) overflow_ = true;
        target = field.value();
    }
    // set(sum, sum + addend) for a sum in hundredths and an addend in ten-thousandths, without a
    // Decimal.
    void add(std::int64_t& hundredths, std::int64_t tenThousandths)
    {
        if (!working_detail::addScaled(hundredths, tenThousandths)) overflow_ = true;
    }

private:
    bool& overflow_;
};
