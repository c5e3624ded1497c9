// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// Whole part of a real number, toward zero, held to the 64-bit range (NaN gives 0): a plain
// cast of an out-of-range value would be undefined.
inline qint64 TruncateTowardZero(double number)
{
    if (std::isnan(number))
        return 0;
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (number >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (number <= -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}
