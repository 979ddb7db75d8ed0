#pragma once

#include "core/Core/TDynamicVector.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

// The recent history of a float as a curve of the time offset from the newest sample: kept as
// (time, value) points in a ring of fixed size, evaluated at x <= 0 as the value x seconds before
// the newest point, interpolated linearly; x >= 0 gives the newest value. Where the history has
// nothing to offer (no points, a single point for x < 0, or a time at or before the oldest point)
// the answer is the default value.
//
// The owner (an over-time object) sizes the ring with SetCapacity and adds one point per tick of
// its timer; every SetCapacity starts an empty history. No operation locks: an Evaluate must not
// overlap AddPoint, SetCapacity, DeSerialize or destruction.
class CSweptValues : public virtual IFunction
{
public:
    static constexpr const char* ClassId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";
    static const char* GetStaticClassId() { return ClassId; }

    using CFloatVector =
        Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // No ring, default value 0, no points.
    CSweptValues();
    CSweptValues(const CSweptValues& other) = default;
    CSweptValues& operator=(const CSweptValues&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x) const override;
    IFunction* Clone() const override;
    // A stored ring that does not hold together leaves an empty history without a ring (the
    // default value 0) and answers false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Empties the history and sizes the ring for points samples (see SweptRing::CapacityFor);
    // the default value, duration and rate stay.
    void SetCapacity(int points);
    // Stores a duration that differs from the current one; a NaN is never stored.
    void SetDuration(float seconds);
    void SetDefaultValue(float value);
    // Adds a sample; false, changing nothing, when there is no ring yet or time does not exceed
    // the newest time. Allocates nothing.
    bool AddPoint(float time, float value);

    int GetCapacity() const { return values.count; }
    int GetPointsCount() const { return pointsCount; }
    int GetCurrentIndex() const { return currentIndex; }
    int GetMask() const { return mask; }
    float GetDuration() const { return duration; }
    float GetPointsPerSecond() const { return pointsPerSecond; }
    float GetDefaultValue() const { return defaultValue; }

private:
    void MakeEmpty();

    float defaultValue;
    CFloatVector values;
    CFloatVector times;
    int currentIndex;
    int mask;
    int pointsCount;
    float duration;
    float pointsPerSecond;
};

} // namespace Orvex::Math
