#pragma once

#include "datamodel/ClampToInt.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace Orvex::DataModel
{

// The conversions between a wrapped property's type and the float of a parameter: bool gives
// 1 or 0, an integer its value, an enumeration its enumerator read as an unsigned integer, a
// double the nearest float; a text stays a text.
template <class V> auto CaptureValueToFloat(V value)
{
    if constexpr (std::is_same_v<V, bool>)
    {
        return value ? 1.0f : 0.0f;
    }
    else if constexpr (std::is_enum_v<V>)
    {
        return static_cast<float>(static_cast<unsigned int>(value));
    }
    else if constexpr (std::is_integral_v<V>)
    {
        return static_cast<float>(value);
    }
    else if constexpr (std::is_same_v<V, double>)
    {
        // Beyond the float range the nearest float is the infinity of that sign; the cast
        // alone would be undefined there.
        if (value > static_cast<double>(std::numeric_limits<float>::max()))
        {
            return std::numeric_limits<float>::infinity();
        }
        if (value < -static_cast<double>(std::numeric_limits<float>::max()))
        {
            return -std::numeric_limits<float>::infinity();
        }
        return static_cast<float>(value);
    }
    else
    {
        return value;
    }
}

// The float of a parameter as a setter's argument: a bool is true when the float differs from
// 0 (NaN gives false); integers and enumerations take the integer part toward zero, clamped to
// the int range, NaN giving 0; a double is the float widened.
template <class W> W CaptureValueFromFloat(float value)
{
    if constexpr (std::is_same_v<W, bool>)
    {
        return value < 0.0f || value > 0.0f;
    }
    else if constexpr (std::is_enum_v<W> || std::is_integral_v<W>)
    {
        return static_cast<W>(ClampToInt(value));
    }
    else
    {
        return static_cast<W>(value);
    }
}

} // namespace Orvex::DataModel
