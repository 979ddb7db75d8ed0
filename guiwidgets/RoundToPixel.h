#pragma once

#include <climits>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The pixel of a coordinate computed as a float: 0.5 added in double precision, then truncated
// toward zero. Values beyond the int range are clamped and NaN gives 0, so that a degenerate
// mapping (a zero-sized axis, an unbounded curve value) cannot make the conversion undefined.
inline int RoundToPixel(double value)
{
    const double shifted = value + 0.5;
    if (!(shifted == shifted))
    {
        return 0;
    }
    if (shifted >= 2147483647.0)
    {
        return INT_MAX;
    }
    if (shifted <= -2147483648.0)
    {
        return INT_MIN;
    }
    return static_cast<int>(shifted);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
