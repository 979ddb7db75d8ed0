/*
 * Pins down the values of the library's static float functions at ordinary points, signed zeros,
 * infinities, NaN and the ends of the float range. Tables pair a function pointer with its
 * arguments and expected result, and ExpectValue compares each result, bit for bit unless the row
 * allows a tolerance. Further tests check relations between functions: equality against
 * inequality, normalising against denormalising, and each bent logarithm against its exponential.
 * The functions are called through plain pointers, so they must stay static and keep their float
 * signatures.
 */
#include "math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

using Orvex::Math::FunctionsLibrary;

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Exact unless a tolerance is given (libm may differ by an ulp on transcendental functions).
// Signed zeros are told apart: the sign of a zero result is part of the expectation.
void ExpectValue(float actual, float expected, float tolerance, const char* what)
{
    // NaN has to be handled first: it is unequal to itself, and its bits may differ between two
    // valid NaN results, so neither branch below could accept it.
    if (std::isnan(expected))
    {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual << ", expected NaN";
    }
    else if (tolerance == 0.0f || std::isinf(expected))
    {
        // Comparing bytes separates -0 from 0, which == treats as equal. Infinite expectations
        // come here even with a tolerance, because inf - inf is NaN and a distance check would
        // fail on the right answer. The NormLog3(-0.001) row has tolerance 1 and is still compared
        // exactly.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
            << what << " gave " << actual << ", expected " << expected;
    }
    else
    {
        EXPECT_NEAR(actual, expected, tolerance) << what;
    }
}

struct UnaryCase
{
    const char* what;
    float (*function)(float);
    float x;
    float expected;
    // 0 asks for the exact bits; other values are an absolute distance, not a relative one.
    float tolerance;
};

// Some rows fix choices that differ from the plain math functions. SquareRoot gives +0 for every
// negative input listed, -0 and -inf included, but lets NaN through. Not gives 1 only for zeros
// and NaN, so even 1e-30 counts as true. NormLog reaches -inf at -1 and turns to NaN below it.
// Exp(100) is about 2.7e43, beyond the largest float of about 3.4e38, and so becomes infinite.
TEST(FunctionsLibrary, OneVariableFunctionsGiveTheirValuesAtTheEdges)
{
    using L = FunctionsLibrary;
    // The Round rows send halves away from zero and give +0 for any zero result. 0.49999997 guards
    // against adding 0.5 in float: that sum rounds to 1.0, so a floor afterwards would give 1
    // instead of 0. 2147483520 is the largest float below 2^31 and must come through unchanged.
    // Past the range the upper result is 2147483648, because the largest 32-bit integer,
    // 2147483647, has no float of its own and rounds up.
    const UnaryCase cases[] = {
        {"Identity(-0)", &L::Identity, -0.0f, -0.0f, 0},
        {"Negate(0)", &L::Negate, 0.0f, -0.0f, 0},
        {"Negate(NaN)", &L::Negate, kNaN, kNaN, 0},
        {"Abs(-0)", &L::Abs, -0.0f, 0.0f, 0},
        {"Abs(-inf)", &L::Abs, -kInf, kInf, 0},
        {"Square(-3)", &L::Square, -3.0f, 9.0f, 0},
        {"SquareRoot(-4)", &L::SquareRoot, -4.0f, 0.0f, 0},
        {"SquareRoot(-0)", &L::SquareRoot, -0.0f, 0.0f, 0},
        {"SquareRoot(4)", &L::SquareRoot, 4.0f, 2.0f, 0},
        {"SquareRoot(NaN)", &L::SquareRoot, kNaN, kNaN, 0},
        {"SquareRoot(-inf)", &L::SquareRoot, -kInf, 0.0f, 0},
        {"Exp(0)", &L::Exp, 0.0f, 1.0f, 0},
        {"Exp(100)", &L::Exp, 100.0f, kInf, 0},
        {"Log(0)", &L::Log, 0.0f, -kInf, 0},
        {"Log(-1)", &L::Log, -1.0f, kNaN, 0},
        {"TodB(0)", &L::TodB, 0.0f, -kInf, 0},
        {"TodB(-1)", &L::TodB, -1.0f, kNaN, 0},
        {"TodB(1)", &L::TodB, 1.0f, 0.0f, 0},
        {"TodB(10)", &L::TodB, 10.0f, 20.0f, 0},
        {"FromdB(0)", &L::FromdB, 0.0f, 1.0f, 0},
        {"FromdB(20)", &L::FromdB, 20.0f, 10.0f, 1e-5f},
        {"FromdB(-inf)", &L::FromdB, -kInf, 0.0f, 0},
        {"NormLog(0)", &L::NormLog, 0.0f, 0.0f, 0},
        {"NormLog(1)", &L::NormLog, 1.0f, 1.0f, 0},
        {"NormLog(-1)", &L::NormLog, -1.0f, -kInf, 0},
        {"NormLog(-2)", &L::NormLog, -2.0f, kNaN, 0},
        {"NormLog1(0)", &L::NormLog1, 0.0f, 0.0f, 0},
        {"NormLog1(1)", &L::NormLog1, 1.0f, 1.0f, 0},
        {"NormLog2(1)", &L::NormLog2, 1.0f, 1.0f, 0},
        {"NormLog3(0)", &L::NormLog3, 0.0f, 0.0f, 0},
        {"NormLog3(1)", &L::NormLog3, 1.0f, 1.0f, 0},
        {"NormLog3(-0.001)", &L::NormLog3, -0.001f, -kInf, 1},
        {"NormExp(0)", &L::NormExp, 0.0f, 0.0f, 0},
        {"NormExp(1)", &L::NormExp, 1.0f, 1.0f, 1e-6f},
        {"NormExp1(1)", &L::NormExp1, 1.0f, 1.0f, 1e-6f},
        {"NormExp2(1)", &L::NormExp2, 1.0f, 1.0f, 1e-5f},
        {"NormExp3(0)", &L::NormExp3, 0.0f, 0.0f, 0},
        {"NormExp3(1)", &L::NormExp3, 1.0f, 1.0f, 1e-5f},
        {"Not(0)", &L::Not, 0.0f, 1.0f, 0},
        {"Not(-0)", &L::Not, -0.0f, 1.0f, 0},
        {"Not(NaN)", &L::Not, kNaN, 1.0f, 0},
        {"Not(1e-30)", &L::Not, 1e-30f, 0.0f, 0},
        {"Not(0.0001)", &L::Not, 0.0001f, 0.0f, 0},
        {"Not(-inf)", &L::Not, -kInf, 0.0f, 0},
        {"Cos(0)", &L::Cos, 0.0f, 1.0f, 0},
        {"Sin(-0)", &L::Sin, -0.0f, -0.0f, 0},
        {"Sin(pi/2)", &L::Sin, 1.5707964f, 1.0f, 1e-7f},
        {"Tan(inf)", &L::Tan, kInf, kNaN, 0},
        {"Cosh(100)", &L::Cosh, 100.0f, kInf, 0},
        {"Sinh(-100)", &L::Sinh, -100.0f, -kInf, 0},
        {"Tanh(100)", &L::Tanh, 100.0f, 1.0f, 0},
        {"Floor(-2.5)", &L::Floor, -2.5f, -3.0f, 0},
        {"Ceil(-2.5)", &L::Ceil, -2.5f, -2.0f, 0},
        {"Round(0.5)", &L::Round, 0.5f, 1.0f, 0},
        {"Round(-0.5)", &L::Round, -0.5f, -1.0f, 0},
        {"Round(2.5)", &L::Round, 2.5f, 3.0f, 0},
        {"Round(-2.5)", &L::Round, -2.5f, -3.0f, 0},
        {"Round(1.4)", &L::Round, 1.4f, 1.0f, 0},
        {"Round(0)", &L::Round, 0.0f, 0.0f, 0},
        {"Round(-0)", &L::Round, -0.0f, 0.0f, 0},
        {"Round(0.49999997)", &L::Round, 0.49999997f, 0.0f, 0},
        {"Round(-0.49999997)", &L::Round, -0.49999997f, 0.0f, 0},
        // Beyond the 32-bit integer range and NaN the integer step is clamped, never undefined.
        {"Round(NaN)", &L::Round, kNaN, 0.0f, 0},
        {"Round(1e20)", &L::Round, 1e20f, 2147483648.0f, 0},
        {"Round(-1e20)", &L::Round, -1e20f, -2147483648.0f, 0},
        {"Round(inf)", &L::Round, kInf, 2147483648.0f, 0},
        {"Round(-inf)", &L::Round, -kInf, -2147483648.0f, 0},
        {"Round(2147483520)", &L::Round, 2147483520.0f, 2147483520.0f, 0},
    };
    for (const UnaryCase& c : cases)
        ExpectValue(c.function(c.x), c.expected, c.tolerance, c.what);
}

// Has no tolerance field: the loop passes 0, so each binary result must match to the bit,
// including the sign of a zero.
struct BinaryCase
{
    const char* what;
    float (*function)(float, float);
    float x;
    float y;
    float expected;
};

// Argument order matters in Max and Min. On a tie the first argument comes back, so Max(-0,0) is
// -0 and Max(0,-0) is 0. When either side is NaN the second argument comes back, so Max(NaN,3) is
// 3 but Max(3,NaN) is NaN. Swapping the operands or the comparison inside these functions would
// break these rows.
TEST(FunctionsLibrary, TwoVariableFunctionsGiveTheirValuesAtTheEdges)
{
    using L = FunctionsLibrary;
    // NaN does not follow the C++ operators here: against 5 it counts as equal and as lower, never
    // as greater or different, and in And and Or it counts as false. Intermediate overflow is part
    // of the contract too. Average(3e38,3e38) is infinite because the sum overflows before it is
    // halved, and Module(1e20,0) because the square, 1e40, does not fit in a float.
    // Module(1e-30,0) is 0 because 1e-60 underflows.
    const BinaryCase cases[] = {
        {"Sum(1,2)", &L::Sum, 1.0f, 2.0f, 3.0f},
        {"Sum(inf,-inf)", &L::Sum, kInf, -kInf, kNaN},
        {"Difference(1,3)", &L::Difference, 1.0f, 3.0f, -2.0f},
        {"Product(-0,5)", &L::Product, -0.0f, 5.0f, -0.0f},
        {"Division(1,0)", &L::Division, 1.0f, 0.0f, kInf},
        {"Division(-1,0)", &L::Division, -1.0f, 0.0f, -kInf},
        {"Division(0,0)", &L::Division, 0.0f, 0.0f, kNaN},
        {"Average(3e38,3e38)", &L::Average, 3.0e38f, 3.0e38f, kInf},
        {"Average(2,4)", &L::Average, 2.0f, 4.0f, 3.0f},
        {"Max(2,2)", &L::Max, 2.0f, 2.0f, 2.0f},
        {"Max(1,3)", &L::Max, 1.0f, 3.0f, 3.0f},
        {"Min(1,3)", &L::Min, 1.0f, 3.0f, 1.0f},
        {"Max(-0,0)", &L::Max, -0.0f, 0.0f, -0.0f},
        {"Min(-0,0)", &L::Min, -0.0f, 0.0f, -0.0f},
        {"Max(0,-0)", &L::Max, 0.0f, -0.0f, 0.0f},
        {"Min(0,-0)", &L::Min, 0.0f, -0.0f, 0.0f},
        {"Max(NaN,3)", &L::Max, kNaN, 3.0f, 3.0f},
        {"Min(NaN,3)", &L::Min, kNaN, 3.0f, 3.0f},
        {"Max(3,NaN)", &L::Max, 3.0f, kNaN, kNaN},
        {"Min(3,NaN)", &L::Min, 3.0f, kNaN, kNaN},
        {"Power(0,0)", &L::Power, 0.0f, 0.0f, 1.0f},
        {"Power(-8,1/3)", &L::Power, -8.0f, 1.0f / 3.0f, kNaN},
        {"Power(2,10)", &L::Power, 2.0f, 10.0f, 1024.0f},
        {"Module(3,4)", &L::Module, 3.0f, 4.0f, 5.0f},
        {"Module(1e20,0)", &L::Module, 1e20f, 0.0f, kInf},
        {"Module(1e-30,0)", &L::Module, 1e-30f, 0.0f, 0.0f},
        {"Distance(1,3)", &L::Distance, 1.0f, 3.0f, 2.0f},
        {"Distance(0,0)", &L::Distance, 0.0f, 0.0f, 0.0f},
        {"Equality(1,1)", &L::Equality, 1.0f, 1.0f, 1.0f},
        {"Equality(-0,0)", &L::Equality, -0.0f, 0.0f, 1.0f},
        {"Equality(NaN,5)", &L::Equality, kNaN, 5.0f, 1.0f},
        {"NotEqual(1,1)", &L::NotEqual, 1.0f, 1.0f, 0.0f},
        {"NotEqual(NaN,5)", &L::NotEqual, kNaN, 5.0f, 0.0f},
        {"NotEqual(1,2)", &L::NotEqual, 1.0f, 2.0f, 1.0f},
        {"LowerThan(1,2)", &L::LowerThan, 1.0f, 2.0f, 1.0f},
        {"LowerThan(2,2)", &L::LowerThan, 2.0f, 2.0f, 0.0f},
        {"LowerThan(NaN,5)", &L::LowerThan, kNaN, 5.0f, 1.0f},
        {"LowerThanEqual(2,2)", &L::LowerThanEqual, 2.0f, 2.0f, 1.0f},
        {"LowerThanEqual(3,2)", &L::LowerThanEqual, 3.0f, 2.0f, 0.0f},
        {"LowerThanEqual(NaN,5)", &L::LowerThanEqual, kNaN, 5.0f, 1.0f},
        {"GreaterThan(3,2)", &L::GreaterThan, 3.0f, 2.0f, 1.0f},
        {"GreaterThan(NaN,5)", &L::GreaterThan, kNaN, 5.0f, 0.0f},
        {"GreaterThanEqual(2,2)", &L::GreaterThanEqual, 2.0f, 2.0f, 1.0f},
        {"GreaterThanEqual(NaN,5)", &L::GreaterThanEqual, kNaN, 5.0f, 0.0f},
        {"And(2,0)", &L::And, 2.0f, 0.0f, 0.0f},
        {"And(-0,1)", &L::And, -0.0f, 1.0f, 0.0f},
        {"And(NaN,1)", &L::And, kNaN, 1.0f, 0.0f},
        {"And(-2,3)", &L::And, -2.0f, 3.0f, 1.0f},
        {"Or(0,-3)", &L::Or, 0.0f, -3.0f, 1.0f},
        {"Or(NaN,0)", &L::Or, kNaN, 0.0f, 0.0f},
        {"Or(-0,0)", &L::Or, -0.0f, 0.0f, 0.0f},
        {"X(1,2)", &L::X, 1.0f, 2.0f, 1.0f},
        {"Y(1,2)", &L::Y, 1.0f, 2.0f, 2.0f},
        {"X(NaN,2)", &L::X, kNaN, 2.0f, kNaN},
    };
    for (const BinaryCase& c : cases)
        ExpectValue(c.function(c.x, c.y), c.expected, 0.0f, c.what);
}

TEST(FunctionsLibrary, ComparisonsOfEqualityAreExactComplements)
{
    const float values[] = {-kInf, -1.0f, -0.0f, 0.0f, 1.0f, kInf, kNaN};
    // Every ordered pair is tried, so NaN and the two zeros appear on both sides. For NaN against
    // 1 the sum is 1 + 0.
    for (float x : values)
        for (float y : values)
            EXPECT_EQ(FunctionsLibrary::Equality(x, y) + FunctionsLibrary::NotEqual(x, y), 1.0f)
                << x << ", " << y;
}

TEST(FunctionsLibrary, NormalizeDividesByTheRangeUnlessItIsEmpty)
{
    // With min equal to max the offset 5 - 2 = 3 is returned undivided, instead of 3 / 0.
    ExpectValue(FunctionsLibrary::Normalize(5.0f, 2.0f, 2.0f), 3.0f, 0, "empty range");
    ExpectValue(FunctionsLibrary::Normalize(5.0f, 0.0f, 10.0f), 0.5f, 0, "0..10");
    // Both differences change sign, (5 - 10) / (0 - 10), so a reversed range still gives 0.5.
    ExpectValue(FunctionsLibrary::Normalize(5.0f, 10.0f, 0.0f), 0.5f, 0, "reversed range");
    // A NaN max makes the range NaN, which is treated like an empty one, leaving 5 - 1 = 4. A NaN
    // min spoils the offset itself, so the next line expects NaN.
    ExpectValue(FunctionsLibrary::Normalize(5.0f, 1.0f, kNaN), 4.0f, 0, "NaN max");
    ExpectValue(FunctionsLibrary::Normalize(5.0f, kNaN, 1.0f), kNaN, 0, "NaN min");
    ExpectValue(FunctionsLibrary::Denormalize(0.5f, 0.0f, 10.0f), 5.0f, 0, "denormalize");
    // 0 maps to min and 1 to max, here -3 + 1 * 10 = 7, without any rounding error.
    ExpectValue(FunctionsLibrary::Denormalize(0.0f, -3.0f, 7.0f), -3.0f, 0, "denormalize 0");
    ExpectValue(FunctionsLibrary::Denormalize(1.0f, -3.0f, 7.0f), 7.0f, 0, "denormalize 1");
}

TEST(FunctionsLibrary, NormalisedExponentialsInvertTheirLogarithmsOnTheUnitInterval)
{
    struct Pair
    {
        const char* what;
        float (*log)(float);
        float (*exp)(float);
    };
    const Pair pairs[] = {
        {"NormLog/NormExp", &FunctionsLibrary::NormLog, &FunctionsLibrary::NormExp},
        {"NormLog1/NormExp1", &FunctionsLibrary::NormLog1, &FunctionsLibrary::NormExp1},
        {"NormLog2/NormExp2", &FunctionsLibrary::NormLog2, &FunctionsLibrary::NormExp2},
        {"NormLog3/NormExp3", &FunctionsLibrary::NormLog3, &FunctionsLibrary::NormExp3},
    };
    for (const Pair& p : pairs)
    {
        // Lies below the value 0 expected at x = 0, so the strict comparison also holds on the
        // first pass.
        float previous = -1.0f;
        for (int i = 0; i <= 100; ++i)
        {
            // Computed from the integer each time, so rounding does not build up and the last x is
            // exactly 1.
            const float x = static_cast<float>(i) / 100.0f;
            const float bent = p.log(x);
            EXPECT_GT(bent, previous) << p.what << " is not increasing at " << x;
            // Not strict, because the curve meets the straight line at both ends, 0 and 1.
            EXPECT_GE(bent, x) << p.what << " does not bend upwards at " << x;
            previous = bent;
            // Feeds the logarithm's result straight into its partner, so a changed constant in
            // only one of the two shows up here. The tolerance leaves room for float rounding in
            // both steps.
            EXPECT_NEAR(p.exp(bent), x, 2e-6f) << p.what << " at " << x;
        }
    }
}

} // namespace
