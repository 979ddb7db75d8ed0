#pragma once

#include "core/Core/TDynamicVector.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

// The recent history of a curve as a surface: kept as (time, curve) samples in a ring of fixed
// size, evaluated at (x, y) as what the curve gave at y, x seconds before the newest sample,
// interpolated linearly in time; x >= 0 gives the newest curve at y. Where the history has
// nothing to offer (no samples, a single sample for x < 0, or a time at or before the oldest
// sample) the answer is the default curve at y.
//
// The object owns its default curve (never null) and a clone of every sample's curve. The owner
// (an over-time object) sizes the ring with SetCapacity and adds one curve per tick of its timer.
// No operation locks: an Evaluate must not overlap AddCurve, SetCapacity, DeSerialize or
// destruction.
class CSweptCurvesFunction : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";
    static const char* GetStaticClassId() { return ClassId; }

    using CCurvesVector =
        Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
    using CFloatVector =
        Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // No ring, no samples, a default curve that is constant 0.
    CSweptCurvesFunction();
    // A deep copy: the default curve and every stored curve cloned.
    CSweptCurvesFunction(const CSweptCurvesFunction& other);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
    ~CSweptCurvesFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    // Itself, the default curve and every stored curve.
    long long CountFunctions(long long limit) const override;
    long long CountDepth(long long limit) const override;
    // A stored ring that does not hold together (a slot of a valid sample without a curve
    // included) leaves an empty history without a ring and a default curve that is constant 0,
    // and answers false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Deletes every stored curve and sizes the ring for curves samples (see
    // SweptRing::CapacityFor); the default curve and duration stay.
    void SetCapacity(int curves);
    // Deletes every stored curve and drops the ring; the default curve stays.
    void Clear();
    void SetDuration(float seconds);
    // Keeps a clone of curve as the default curve, deleting the previous one.
    void SetDefaultCurve(const IFunction& curve);
    // Adds a clone of curve; false, changing nothing, when there is no ring yet or time does
    // not exceed the newest time.
    bool AddCurve(float time, const IFunction& curve);

    int GetCapacity() const { return curves.count; }
    int GetPointsCount() const { return pointsCount; }
    int GetCurrentIndex() const { return currentIndex; }
    int GetMask() const { return mask; }
    float GetDuration() const { return duration; }
    float GetPointsPerSecond() const { return pointsPerSecond; }
    const IFunction& GetDefaultCurve() const { return *defaultCurve; }

private:
    bool HasCurvesAtValidPoints() const;
    void ResetToEmpty();

    IFunction* defaultCurve;
    CCurvesVector curves;
    CFloatVector times;
    int currentIndex;
    int mask;
    int pointsCount;
    float duration;
    float pointsPerSecond;
};

} // namespace Orvex::Math
