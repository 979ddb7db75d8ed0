#pragma once

// The linear taper over [minimum, maximum]. RealPrecision is the rounding of real values: -1
// leaves them unrounded (the only precision this interface's plug-ins use).

#include "AAX.h"
#include "AAX_ITaperDelegate.h"

template <typename T, int32_t RealPrecision = -1>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
    static_assert(RealPrecision == -1, "only unrounded real values are provided");

public:
    AAX_CLinearTaperDelegate(T minimumValue, T maximumValue)
        : minimum(minimumValue), maximum(maximumValue)
    {
    }

    AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
    T GetMaximumValue() const override { return maximum; }
    T GetMinimumValue() const override { return minimum; }
    T ConstrainRealValue(T value) const override
    {
        const T low = minimum < maximum ? minimum : maximum;
        const T high = minimum < maximum ? maximum : minimum;
        if (value < low)
        {
            return low;
        }
        if (value > high)
        {
            return high;
        }
        return value;
    }
    T NormalizedToReal(double normalizedValue) const override
    {
        const double real = (double(maximum) - double(minimum)) * normalizedValue + double(minimum);
        return ConstrainRealValue(T(real));
    }
    double RealToNormalized(T realValue) const override
    {
        if (maximum == minimum)
        {
            return 0.0;
        }
        // In double: a real value taken to its normalised form and back is the same value.
        const T constrained = ConstrainRealValue(realValue);
        return (double(constrained) - double(minimum)) / (double(maximum) - double(minimum));
    }

private:
    T minimum;
    T maximum;
};
