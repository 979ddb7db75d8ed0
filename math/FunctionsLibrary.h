#pragma once

namespace Orvex::Math
{

// Scalar single-precision functions of one and two variables, over which the curve and surface
// catalogues and the aggregates are instantiated (their addresses are template arguments, so the
// signatures float(float) and float(float, float) are fixed). Pure and reentrant. No function
// checks its domain: poles and out-of-domain inputs give whatever IEEE arithmetic gives.
class FunctionsLibrary
{
public:
    FunctionsLibrary() = delete;

    // One variable.
    static float Identity(float x);
    static float Negate(float x);
    static float Abs(float x);
    static float Square(float x);
    static float SquareRoot(float x); // 0 for x <= 0
    static float Exp(float x);
    static float Log(float x);
    static float TodB(float x);   // 20 log10(x), computed in double precision
    static float FromdB(float x); // 10^(0.05 x)
    // Normalised logarithm / exponential pairs: map 0 to 0 and 1 to 1, inverse of each other on
    // [0, 1]; the higher the index, the stronger the bend.
    static float NormLog(float x);
    static float NormLog1(float x);
    static float NormLog2(float x);
    static float NormLog3(float x);
    static float NormExp(float x);
    static float NormExp1(float x);
    static float NormExp2(float x);
    static float NormExp3(float x);
    static float Not(float x); // 1 for +-0 and NaN, else 0
    static float Cos(float x);
    static float Sin(float x);
    static float Tan(float x);
    static float Cosh(float x);
    static float Sinh(float x);
    static float Tanh(float x);
    static float Floor(float x);
    static float Ceil(float x);
    static float Round(float x); // half away from zero, through a 32-bit integer

    // Two variables; x is the first argument, y the second. Comparisons and logical results are
    // exactly 0 or 1.
    static float Sum(float x, float y);
    static float Difference(float x, float y);
    static float Product(float x, float y);
    static float Division(float x, float y);
    static float Average(float x, float y);
    static float Max(float x, float y); // x on a tie
    static float Min(float x, float y); // x on a tie
    static float Power(float x, float y);
    static float Module(float x, float y); // length of (x, y)
    static float Distance(float x, float y);
    static float Equality(float x, float y);
    static float NotEqual(float x, float y);
    static float LowerThan(float x, float y);
    static float LowerThanEqual(float x, float y);
    static float GreaterThan(float x, float y);
    static float GreaterThanEqual(float x, float y);
    static float And(float x, float y);
    static float Or(float x, float y);
    static float X(float x, float y);
    static float Y(float x, float y);

    // Between a parameter's range and 0..1. An empty range (max == min) leaves value - min.
    static float Normalize(float value, float min, float max);
    static float Denormalize(float normalized, float min, float max);
};

} // namespace Orvex::Math
