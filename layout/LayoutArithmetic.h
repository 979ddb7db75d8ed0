#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// Pixel arithmetic shared by the group cells. Relative sizes and flex come from skins, so a float
// product may be huge or not a number: it is bounded to the int range (NaN gives 0) instead of
// being converted undefined.
namespace Orvex::Layout::LayoutArithmetic
{

// Toward zero.
inline int TruncateToInt(float value)
{
    if (std::isnan(value))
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

// To the nearest integer, halves away from zero.
inline int RoundToInt(float value)
{
    return value >= 0.0f ? TruncateToInt(value + 0.5f) : TruncateToInt(value - 0.5f);
}

inline int AddBounded(int a, int b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

// Where a run of children starts when the group is larger (or smaller) than its content, by the
// group's internal alignment (EHAlign or EVAlign value; unknown values act as the first one).
inline int InternalAlignOffset(int align, int extent, int content)
{
    if (extent == content)
    {
        return 0;
    }
    switch (align)
    {
    case 1:
        return (extent - content) / 2;
    case 2:
        return extent - content;
    default:
        return 0;
    }
}

} // namespace Orvex::Layout::LayoutArithmetic
