/*
 * Stores timed curves in a ring and blends neighbouring ones to answer for a moment in the past.
 * The vectors curves and times run in parallel, and currentIndex, mask and pointsCount say which
 * positions hold samples. SetCapacity has to create the ring before AddCurve can fill it; AddCurve
 * moves the index through SweptRing::Advance, stores the sample and then updates the rate.
 * Evaluate lets SweptRing::Locate pick the samples from the times alone and only then evaluates
 * curves at y. DeSerialize replaces everything and checks the indices before they are used.
 */
#include "math/CSweptCurvesFunction.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TDynamicVectorDeSerializer.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"
#include "math/CConstantFunction.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/ReadTypedMember.h"
#include "math/SweptRing.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CSweptCurvesFunction, IBinaryFunction> registration;

constexpr int StoredVersion = 1;

using CCurveReaders = Core::TDynamicVector<Serialization::TRuntimeDeSerializer<IFunction>,
                                           Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
} // namespace

CSweptCurvesFunction::CSweptCurvesFunction()
    : defaultCurve(new CConstantFunction(0.0f)), curves(0), times(0), currentIndex(-1), mask(0),
      pointsCount(0), duration(0.0f), pointsPerSecond(0.0f)
{
}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable(),
      Serialization::ITypeSerializable(), IBinaryFunction(),
      defaultCurve(other.defaultCurve->Clone()), curves(0), times(other.times),
      currentIndex(other.currentIndex), mask(other.mask), pointsCount(other.pointsCount),
      duration(other.duration), pointsPerSecond(other.pointsPerSecond)
{
    // Empty slots are copied as null rather than skipped, so that positions still match times and
    // currentIndex.
    curves.SetSize(other.curves.count, true);
    for (int i = 0; i < curves.count; ++i)
    {
        const IFunction* curve = other.curves.data[i];
        curves.data[i] = curve != nullptr ? curve->Clone() : nullptr;
    }
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    // The vector holds raw pointers, so the curves have to be deleted explicitly.
    Clear();
    delete defaultCurve;
    defaultCurve = nullptr;
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Serialization::TVectorSerializer;
    // A failed write does not stop the later ones; the result is true only if all succeed.
    bool result = stream.WriteInt("version", StoredVersion);
    // The whole ring, in ring position order; an empty slot is a typed member with "isNull" true.
    if (!stream.WriteObject("values", TVectorSerializer<CCurvesVector>(curves, "value")))
        result = false;
    if (!SweptRing::WriteState(stream, times, currentIndex, mask, pointsCount, duration,
                               pointsPerSecond))
        result = false;
    if (!stream.WriteObject("defaultValue", Serialization::CTypeSerializer(defaultCurve)))
        result = false;
    return result;
}

const char* CSweptCurvesFunction::GetClassId() const
{
    return ClassId;
}

float CSweptCurvesFunction::Evaluate(float x, float y) const
{
    const SweptRing::CEvaluationPoint point =
        SweptRing::Locate(times.data, currentIndex, mask, pointsCount, pointsPerSecond, x);
    switch (point.kind)
    {
    // The curves picked here are used without a null check. AddCurve fills the slot of each sample
    // it adds, and DeSerialize rejects a ring with a gap among its valid samples.
    case SweptRing::EEvaluation::Newest:
        return curves.data[currentIndex]->Evaluate(y);
    case SweptRing::EEvaluation::Between:
    {
        const float cNext = curves.data[point.next]->Evaluate(y);
        const float ck = curves.data[point.k]->Evaluate(y);
        // Linear blend from k to next: ck = 2, cNext = 4 and f = 0.25 give 2.5.
        return (cNext - ck) * point.f + ck;
    }
    case SweptRing::EEvaluation::Default:
        break;
    }
    return defaultCurve->Evaluate(y);
}

IBinaryFunction* CSweptCurvesFunction::Clone() const
{
    return new CSweptCurvesFunction(*this);
}

long long CSweptCurvesFunction::CountFunctions(long long limit) const
{
    // Empty slots add nothing. The loop stops once the count passes the limit, so a result above
    // the limit means "too many" and not an exact total.
    long long count = FunctionCount::Add(1LL, defaultCurve, limit);
    for (int i = 0; i < curves.count && count <= limit; ++i)
        count = FunctionCount::Add(count, curves.data[i], limit);
    return count;
}

long long CSweptCurvesFunction::CountDepth(long long limit) const
{
    // Depth is a maximum, not a sum: a default curve of depth 1 and a stored curve of depth 3 give
    // 4.
    long long depth = FunctionCount::Deeper(1LL, defaultCurve, limit);
    for (int i = 0; i < curves.count && depth <= limit; ++i)
        depth = FunctionCount::Deeper(depth, curves.data[i], limit);
    return depth;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    using Serialization::TDynamicVectorDeSerializer;
    // The old content goes first, so no outcome of the read can mix old curves with new ones.
    // defaultCurve is null until it is assigned again below or in ResetToEmpty.
    Clear();
    delete defaultCurve;
    defaultCurve = nullptr;

    // Held while the nested curves are read, since they may contain function members themselves.
    CReadDepthGuard depth;
    if (!depth.IsWithinLimit())
    {
        ResetToEmpty();
        return false;
    }

    // The version is written for later forms; this one reads whatever it says.
    int version = 0;
    // The result is ignored, so a missing version alone does not fail the read.
    stream.ReadInt("version", version);

    CCurveReaders readers;
    TDynamicVectorDeSerializer<CCurveReaders> valuesList(readers, "value");
    bool result = stream.ReadObject("values", valuesList);
    // The readers' objects need exactly one owner: on success curves takes the pointers over,
    // otherwise they are deleted here.
    if (result)
    {
        curves.SetSize(readers.count, true);
        for (int i = 0; i < readers.count; ++i)
            curves.data[i] = readers.data[i].GetObject();
    }
    else
    {
        for (int i = 0; i < readers.count; ++i)
            delete readers.data[i].GetObject();
    }

    if (!SweptRing::ReadState(stream, times, currentIndex, mask, pointsCount, duration,
                              pointsPerSecond))
        result = false;

    IFunction* curve = nullptr;
    if (!ReadTypedMember(stream, "defaultValue", curve))
        result = false;
    // Evaluate, Clone and the copy constructor dereference the default curve unchecked, so a null
    // is replaced by constant 0.
    defaultCurve = curve != nullptr ? curve : new CConstantFunction(0.0f);

    // Every position used below is derived from these fields, so they must fit the vectors read.
    if (!SweptRing::IsUsableState(curves.count, times.count, mask, currentIndex, pointsCount) ||
        !HasCurvesAtValidPoints())
    {
        // ResetToEmpty assigns a new default curve without deleting the old one, so both deletions
        // come first.
        Clear();
        delete defaultCurve;
        ResetToEmpty();
        return false;
    }
    // Without a ring the mask goes back to its value in a new object.
    if (curves.count == 0)
        mask = 0;
    // This can be false although the ring is usable, for example when only the default curve could
    // not be read; what was read then stays.
    return result;
}

void CSweptCurvesFunction::SetCapacity(int requested)
{
    Clear();
    const int capacity = SweptRing::CapacityFor(requested);
    curves.SetSize(capacity, true);
    times.SetSize(capacity, true);
    for (int i = 0; i < capacity; ++i)
    {
        // AddCurve deletes what a slot holds before filling it, so each slot must start as null.
        curves.data[i] = nullptr;
        times.data[i] = 0.0f;
    }
    // Positions wrap with "& mask", which needs a power of two as capacity: 8 gives mask 7, and (0
    // - 1) & 7 is 7.
    mask = capacity - 1;
    currentIndex = -1;
    pointsCount = 0;
}

void CSweptCurvesFunction::Clear()
{
    for (int i = 0; i < curves.count; ++i)
    {
        delete curves.data[i];
        curves.data[i] = nullptr;
    }
    curves.SetSize(0, true);
    times.SetSize(0, true);
    // Without a ring there is no point either, so that a later sample finds a consistent state.
    currentIndex = -1;
    pointsCount = 0;
}

// Only stored and serialized; Evaluate does not use it and the ring is not resized.
void CSweptCurvesFunction::SetDuration(float seconds)
{
    duration = seconds;
}

void CSweptCurvesFunction::SetDefaultCurve(const IFunction& curve)
{
    // Cloned first: curve may be the current default curve itself.
    IFunction* copy = curve.Clone();
    delete defaultCurve;
    defaultCurve = copy;
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
    // On success currentIndex already points at the slot for the new sample.
    if (!SweptRing::Advance(times.data, curves.count, mask, currentIndex, pointsCount, time))
        return false;
    IFunction* copy = curve.Clone();
    // In a ring that has wrapped, the slot still holds the curve of the sample being replaced; in
    // an unused slot, deleting null does nothing.
    delete curves.data[currentIndex];
    curves.data[currentIndex] = copy;
    times.data[currentIndex] = time;
    // Comes after the time is stored, because the rate is worked out from times.
    SweptRing::UpdatePointsPerSecond(times.data, currentIndex, mask, pointsCount, pointsPerSecond);
    return true;
}

// Walks back from the newest sample: with mask 3, currentIndex 1 and pointsCount 3 it looks at
// positions 1, 0 and 3. Position 2 holds no sample and may be null.
bool CSweptCurvesFunction::HasCurvesAtValidPoints() const
{
    for (int i = 0; i < pointsCount; ++i)
    {
        if (curves.data[(currentIndex - i) & mask] == nullptr)
            return false;
    }
    return true;
}

// Precondition: the stored curves and the default curve are already deleted, since this only drops
// the pointers. Duration and pointsPerSecond stay as they are.
void CSweptCurvesFunction::ResetToEmpty()
{
    curves.SetSize(0, true);
    times.SetSize(0, true);
    mask = 0;
    currentIndex = -1;
    pointsCount = 0;
    defaultCurve = new CConstantFunction(0.0f);
}

} // namespace Orvex::Math
