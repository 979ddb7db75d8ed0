#pragma once

#include "core/Containers/ICount.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::Core
{

// Linear interpolation between two neighbouring points of a table: the value at the fraction
// f (0..1) of the way from points[i] to points[i + 1].
template <class X, class T> class TLinearInterpolator
{
public:
    static T Interpolate(const T* points, int i, X f)
    {
        return points[i] + (points[i + 1] - points[i]) * f;
    }
};

// A function sampled at count points evenly spread over [min, max] and read back by
// interpolation. Storage holds one guard entry after the points, so that a read at max stays in
// range. Any input is clamped to [min, max] first (NaN reads as min), so no input reads outside
// the table. Built once and then read only: reads may come from any thread.
template <class T, class I> class TLookupTable : public virtual Containers::ICount
{
public:
    using TFunction = T (*)(T);

    // Without a function every entry is 0 (and min, max and scale 0).
    TLookupTable(int count, TFunction function, T min, T max)
        : count(count < 0 ? 0 : count), values(0, CStepGrowthStrategy(1)), points(nullptr), min(0),
          max(0), scale(0)
    {
        values.SetSize(this->count + 1, false);
        points = values.data;
        for (int j = 0; j <= this->count; ++j)
        {
            points[j] = T(0);
        }
        if (function == nullptr)
        {
            return;
        }
        this->min = min;
        this->max = max;
        UpdateScale();
        const T spacing = this->count > 1 ? T(1) / T(this->count - 1) : T(0);
        for (int j = 0; j < this->count; ++j)
        {
            points[j] = function(min + (max - min) * spacing * T(j));
        }
        points[this->count] = function(max);
    }

    TLookupTable(const TLookupTable&) = delete;
    TLookupTable& operator=(const TLookupTable&) = delete;

    int GetCount() const override { return count; }

    // Keeps the existing entries; new ones are 0 until written.
    void SetCount(int newCount) override
    {
        if (newCount < 0)
        {
            newCount = 0;
        }
        const int oldStored = values.count;
        values.SetSize(newCount + 1, false);
        points = values.data;
        for (int j = oldStored; j <= newCount; ++j)
        {
            points[j] = T(0);
        }
        count = newCount;
        UpdateScale();
    }

    T GetMin() const { return min; }
    T GetMax() const { return max; }
    T GetScale() const { return scale; }
    // count + 1 entries: the points, then the guard.
    const T* GetPoints() const { return points; }

    // The interpolated value at v. Safe on the audio thread: no allocation, no lock.
    T Lookup(T v) const
    {
        if (count < 2)
        {
            return points[0];
        }
        if (!(v >= min))
        {
            v = min;
        }
        else if (v > max)
        {
            v = max;
        }
        const T x = (v - min) * scale;
        int i = static_cast<int>(x);
        if (i > count - 1)
        {
            i = count - 1;
        }
        else if (i < 0)
        {
            i = 0;
        }
        return I::Interpolate(points, i, x - T(i));
    }

private:
    void UpdateScale() { scale = (max != min && count > 0) ? T(count - 1) / (max - min) : T(0); }

    int count;
    TDynamicVector<T, CStepGrowthStrategy, TEqualOperatorCopier> values;
    T* points;
    T min;
    T max;
    T scale;
};

} // namespace Orvex::Core
