/*
 * Stateless scalar functions of one, two or three floats, in a form that can be given to TFunction
 * and TBinaryFunction as template arguments to become curves and surfaces. Comparisons and logic
 * answer 1 or 0, and any nonzero number counts as true. Most arithmetic passes infinities and NaN
 * on; the functions that pin down such input do so by the way their comparisons are written.
 */
#include "math/FunctionsLibrary.h"

#include <climits>
#include <cmath>

namespace Orvex::Math
{

namespace
{
bool IsNonZero(float x)
{
    return x < 0.0f || x > 0.0f; // false for +-0 and NaN
}

// Truncation toward zero through a 32-bit integer, clamped so that NaN and values outside the
// int range never reach an undefined conversion.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds lie one past the int range because the fraction is cut off: 2147483647.5 still
    // fits as 2147483647, and -2147483648.5 as -2147483648.
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

float FunctionsLibrary::Identity(float x)
{
    return x;
}

float FunctionsLibrary::Negate(float x)
{
    return -x;
}

float FunctionsLibrary::Abs(float x)
{
    return std::fabs(x);
}

float FunctionsLibrary::Square(float x)
{
    return x * x;
}

float FunctionsLibrary::SquareRoot(float x)
{
    // Negative input gives 0 instead of NaN; a NaN fails this test and comes out as NaN.
    if (x <= 0.0f)
        return 0.0f;
    return std::sqrt(x);
}

float FunctionsLibrary::Exp(float x)
{
    return std::exp(x);
}

float FunctionsLibrary::Log(float x)
{
    return std::log(x);
}

float FunctionsLibrary::TodB(float x)
{
    // A factor of 10 is 20 dB and 0.1 is -20 dB; 0 gives minus infinity.
    return static_cast<float>(20.0 * std::log10(static_cast<double>(x)));
}

float FunctionsLibrary::FromdB(float x)
{
    // Inverse of TodB, 0.05 being 1/20: 20 dB gives 10.
    return std::pow(10.0f, 0.05f * x);
}

float FunctionsLibrary::NormLog(float x)
{
    // Maps 0 to 0 and 1 to 1, like the three variants below. Their larger factors lift small input
    // more: 0.1 gives about 0.14 here, then 0.29, 0.52 and 0.67.
    return std::log(x + 1.0f) / std::log(2.0f);
}

float FunctionsLibrary::NormLog1(float x)
{
    return std::log(10.0f * x + 1.0f) / std::log(11.0f);
}

float FunctionsLibrary::NormLog2(float x)
{
    return std::log(100.0f * x + 1.0f) / std::log(101.0f);
}

float FunctionsLibrary::NormLog3(float x)
{
    return std::log(1000.0f * x + 1.0f) / std::log(1001.0f);
}

float FunctionsLibrary::NormExp(float x)
{
    // Inverse of NormLog, 2^x - 1; NormExp1 to NormExp3 undo NormLog1 to NormLog3 in the same way.
    return std::exp(x * std::log(2.0f)) - 1.0f;
}

float FunctionsLibrary::NormExp1(float x)
{
    return (std::exp(x * std::log(11.0f)) - 1.0f) * 0.1f;
}

float FunctionsLibrary::NormExp2(float x)
{
    return (std::exp(x * std::log(101.0f)) - 1.0f) * 0.01f;
}

float FunctionsLibrary::NormExp3(float x)
{
    return (std::exp(x * std::log(1001.0f)) - 1.0f) * 0.001f;
}

float FunctionsLibrary::Not(float x)
{
    // NaN counts as zero here, so its negation is 1.
    return IsNonZero(x) ? 0.0f : 1.0f;
}

float FunctionsLibrary::Cos(float x)
{
    return std::cos(x);
}

float FunctionsLibrary::Sin(float x)
{
    return std::sin(x);
}

float FunctionsLibrary::Tan(float x)
{
    return std::tan(x);
}

float FunctionsLibrary::Cosh(float x)
{
    return std::cosh(x);
}

float FunctionsLibrary::Sinh(float x)
{
    return std::sinh(x);
}

float FunctionsLibrary::Tanh(float x)
{
    return std::tanh(x);
}

float FunctionsLibrary::Floor(float x)
{
    return std::floor(x);
}

float FunctionsLibrary::Ceil(float x)
{
    return std::ceil(x);
}

float FunctionsLibrary::Round(float x)
{
    // The half is added in double precision: 0.49999997f + 0.5f would round up to 1 in float.
    const double shifted = x > 0.0f ? static_cast<double>(x) + 0.5 : static_cast<double>(x) - 0.5;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN gives 0, and large values stop
    // at the int limits.
    return static_cast<float>(TruncateToInt(shifted));
}

float FunctionsLibrary::Sum(float x, float y)
{
    return x + y;
}

float FunctionsLibrary::Difference(float x, float y)
{
    return x - y;
}

float FunctionsLibrary::Product(float x, float y)
{
    return x * y;
}

float FunctionsLibrary::Division(float x, float y)
{
    return x / y;
}

float FunctionsLibrary::Average(float x, float y)
{
    return (x + y) * 0.5f;
}

float FunctionsLibrary::Max(float x, float y)
{
    // With a NaN on either side the comparison fails and y is returned, so Max(NaN, 2) is 2 but
    // Max(2, NaN) is NaN. Min behaves the same.
    return x >= y ? x : y;
}

float FunctionsLibrary::Min(float x, float y)
{
    return y >= x ? x : y;
}

float FunctionsLibrary::Power(float x, float y)
{
    return std::pow(x, y);
}

float FunctionsLibrary::Module(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

float FunctionsLibrary::Distance(float x, float y)
{
    return std::fabs(x - y);
}

float FunctionsLibrary::Equality(float x, float y)
{
    // NaN is neither below nor above anything, so it counts as equal to every number; NotEqual is
    // the exact complement.
    return (x < y || x > y) ? 0.0f : 1.0f;
}

float FunctionsLibrary::NotEqual(float x, float y)
{
    return (x < y || x > y) ? 1.0f : 0.0f;
}

float FunctionsLibrary::LowerThan(float x, float y)
{
    // Written as the complement of GreaterThanEqual, so a NaN operand gives 1 here and 0 there.
    // LowerThanEqual and GreaterThan pair up likewise.
    return x >= y ? 0.0f : 1.0f;
}

float FunctionsLibrary::LowerThanEqual(float x, float y)
{
    return x > y ? 0.0f : 1.0f;
}

float FunctionsLibrary::GreaterThan(float x, float y)
{
    return x > y ? 1.0f : 0.0f;
}

float FunctionsLibrary::GreaterThanEqual(float x, float y)
{
    return x >= y ? 1.0f : 0.0f;
}

float FunctionsLibrary::And(float x, float y)
{
    return (IsNonZero(x) && IsNonZero(y)) ? 1.0f : 0.0f;
}

float FunctionsLibrary::Or(float x, float y)
{
    return (IsNonZero(x) || IsNonZero(y)) ? 1.0f : 0.0f;
}

float FunctionsLibrary::X(float x, float /*y*/)
{
    return x;
}

float FunctionsLibrary::Y(float /*x*/, float y)
{
    return y;
}

float FunctionsLibrary::Normalize(float value, float min, float max)
{
    const float d = value - min;
    // Equal bounds would divide by zero, so the plain offset is returned for them. Reversed bounds
    // work: value 2 with min 10 and max 0 gives -8 / -10 = 0.8.
    if (max < min || max > min)
        return d / (max - min);
    return d;
}

float FunctionsLibrary::Denormalize(float normalized, float min, float max)
{
    // Undoes Normalize for differing bounds: 0.25 between 10 and 20 gives 12.5. Input outside 0 to
    // 1 is not clamped.
    return (max - min) * normalized + min;
}

} // namespace Orvex::Math
