#pragma once

#include <atomic>

namespace Orvex::DataModel::Objects
{

// One float value as a multi-thread proxy holds it (its current or its pending value). Each read
// and write is indivisible, so one thread may write while the other reads. Two NaNs compare as
// the same value, so that a NaN source is published once rather than again and again.
class CParamFloatValueHolder
{
public:
    CParamFloatValueHolder() : value(0.0f) {}
    CParamFloatValueHolder(const CParamFloatValueHolder& other) : value(other.value.load()) {}
    CParamFloatValueHolder& operator=(const CParamFloatValueHolder& other)
    {
        value = other.value.load();
        return *this;
    }

    float Get() const { return value; }
    void Assign(float newValue) { value = newValue; }
    bool IsEqualTo(float other) const { return Same(value, other); }

    // Consumer side: stores newValue unless it is the held one; answers whether it stored it.
    bool Replace(float newValue)
    {
        if (IsEqualTo(newValue))
        {
            return false;
        }
        value = newValue;
        return true;
    }

    // Source side: pending takes newValue; answers whether it now differs from current.
    static bool StorePending(CParamFloatValueHolder& pending, float newValue,
                             const CParamFloatValueHolder& current)
    {
        pending.value = newValue;
        return !current.IsEqualTo(newValue);
    }

    // Consumer side: current takes pending when they differ; answers whether it did. Called until
    // it answers false: with the source's store-then-compare, a value stored while current was
    // being replaced is either seen here or posted again by the source.
    static bool Publish(const CParamFloatValueHolder& pending, CParamFloatValueHolder& current)
    {
        return current.Replace(pending.value);
    }

private:
    static bool Same(float a, float b) { return a == b || (a != a && b != b); }

    std::atomic<float> value;
};

} // namespace Orvex::DataModel::Objects
