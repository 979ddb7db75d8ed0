/*
 * Records a float over time in a ring and reads it back by time offset, blending between
 * neighbouring samples. values and times are parallel, and the index arithmetic on them is left to
 * the SweptRing functions, which get the ring's fields passed in. AddPoint works only after
 * SetCapacity or a read has provided a ring. Evaluate first locates the position by time, then
 * touches values.
 */
#include "math/CSweptValues.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TDynamicVectorDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"
#include "math/SweptRing.h"

#include <cmath>

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CSweptValues, IFunction> registration;

constexpr int StoredVersion = 1;
} // namespace

CSweptValues::CSweptValues()
    : defaultValue(0.0f), values(0), times(0), currentIndex(-1), mask(0), pointsCount(0),
      duration(0.0f), pointsPerSecond(0.0f)
{
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Serialization::TVectorSerializer;
    // Later items are still written after a failure, which only shows in the result.
    bool result = stream.WriteInt("version", StoredVersion);
    // The whole ring, in ring position order, positions without a sample included.
    if (!stream.WriteObject("values", TVectorSerializer<CFloatVector>(values, "value")))
        result = false;
    if (!SweptRing::WriteState(stream, times, currentIndex, mask, pointsCount, duration,
                               pointsPerSecond))
        result = false;
    if (!stream.WriteFloat("defaultValue", defaultValue))
        result = false;
    return result;
}

const char* CSweptValues::GetClassId() const
{
    return ClassId;
}

float CSweptValues::Evaluate(float x) const
{
    const SweptRing::CEvaluationPoint point =
        SweptRing::Locate(times.data, currentIndex, mask, pointsCount, pointsPerSecond, x);
    switch (point.kind)
    {
    case SweptRing::EEvaluation::Newest:
        return values.data[currentIndex];
    case SweptRing::EEvaluation::Between:
    {
        const float vk = values.data[point.k];
        const float vNext = values.data[point.next];
        // Linear blend from k to next: vk = 1, vNext = 3 and f = 0.5 give 2.
        return point.f * (vNext - vk) + vk;
    }
    case SweptRing::EEvaluation::Default:
        break;
    }
    return defaultValue;
}

IFunction* CSweptValues::Clone() const
{
    return new CSweptValues(*this);
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    using Serialization::TDynamicVectorDeSerializer;
    // Emptied first so that samples from before the read cannot survive a missing list.
    values.SetSize(0, true);
    times.SetSize(0, true);

    int version = 0;
    // A missing version makes the result false, yet the remaining items are still read and kept if
    // they fit.
    bool result = stream.ReadInt("version", version);
    TDynamicVectorDeSerializer<CFloatVector> valuesList(values, "value");
    if (!stream.ReadObject("values", valuesList))
        result = false;
    // A missing item keeps the field as it was; the check below decides whether it fits.
    if (!SweptRing::ReadState(stream, times, currentIndex, mask, pointsCount, duration,
                              pointsPerSecond))
        result = false;
    if (!stream.ReadFloat("defaultValue", defaultValue))
        result = false;

    // Every position used below is derived from these fields, so they must fit the vectors read.
    if (!SweptRing::IsUsableState(values.count, times.count, mask, currentIndex, pointsCount))
    {
        // MakeEmpty leaves the default value alone, so it is reset separately; duration and rate
        // keep what they hold.
        MakeEmpty();
        defaultValue = 0.0f;
        return false;
    }
    // No position exists to be masked, so the mask returns to its initial 0.
    if (values.count == 0)
        mask = 0;
    return result;
}

void CSweptValues::SetCapacity(int points)
{
    const int capacity = SweptRing::CapacityFor(points);
    values.SetSize(capacity, true);
    times.SetSize(capacity, true);
    for (int i = 0; i < capacity; ++i)
    {
        // Serialize writes unused positions too, so they need a defined value.
        values.data[i] = 0.0f;
        times.data[i] = 0.0f;
    }
    // All ones in binary for a power-of-two capacity: 16 gives 15, so position 16 wraps to 0.
    mask = capacity - 1;
    currentIndex = -1;
    pointsCount = 0;
}

void CSweptValues::SetDuration(float seconds)
{
    // Compared so that a NaN read from a stream can still be replaced.
    if (!std::isnan(seconds) && !(seconds == duration))
        duration = seconds;
}

void CSweptValues::SetDefaultValue(float value)
{
    defaultValue = value;
}

bool CSweptValues::AddPoint(float time, float value)
{
    // Moves currentIndex to the slot to fill, so the two stores below must follow it. In a full
    // ring they overwrite an older sample.
    if (!SweptRing::Advance(times.data, values.count, mask, currentIndex, pointsCount, time))
        return false;
    values.data[currentIndex] = value;
    times.data[currentIndex] = time;
    // Needs the new time in place, as it reads times at currentIndex.
    SweptRing::UpdatePointsPerSecond(times.data, currentIndex, mask, pointsCount, pointsPerSecond);
    return true;
}

// Restores the fields to the state of a ring that was never sized, in which Evaluate answers with
// the default value.
void CSweptValues::MakeEmpty()
{
    values.SetSize(0, true);
    times.SetSize(0, true);
    mask = 0;
    currentIndex = -1;
    pointsCount = 0;
}

} // namespace Orvex::Math
