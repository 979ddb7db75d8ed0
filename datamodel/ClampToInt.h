#pragma once

#include <climits>

namespace Orvex::DataModel
{

// The integer part of a float (toward zero) clamped to the int range; NaN gives 0. Ranges and
// counts published as floats reach 2^31, which a plain conversion cannot hold.
inline int ClampToInt(float value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= 2147483648.0f)
    {
        return INT_MAX;
    }
    if (value <= -2147483648.0f)
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// The same for a 64-bit intermediate result.
inline int ClampToInt(long long value)
{
    if (value > INT_MAX)
    {
        return INT_MAX;
    }
    if (value < INT_MIN)
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace Orvex::DataModel
