#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>

// Money in hundredths as the fiscal drive keeps it: a six-byte unsigned
// number. Every sum the register takes or accumulates stays within it, so
// the arithmetic on it cannot overflow.
class TMoney
{
public:
    static constexpr qint64 Max = (qint64(1) << 48) - 1;

    static bool Valid(qint64 sum) { return sum >= 0 && sum <= Max; }

    // a + b, or nothing when the result leaves 0..Max.
    static std::optional<qint64> Add(qint64 a, qint64 b)
    {
        qint64 result = 0;
        if (__builtin_add_overflow(a, b, &result) || !Valid(result))
            return std::nullopt;
        return result;
    }

    // Price (hundredths) × quantity (ten-thousandths), rounded to hundredths;
    // nothing when it leaves 0..Max.
    static std::optional<qint64> Cost(qint64 price, qint64 quantity)
    {
        qint64 product = 0;
        if (__builtin_mul_overflow(price, quantity, &product) || product < 0
            || product > std::numeric_limits<qint64>::max() - 5000)
            return std::nullopt;
        const qint64 cost = (product + 5000) / 10000;
        return Valid(cost) ? std::optional<qint64>(cost) : std::nullopt;
    }
};
