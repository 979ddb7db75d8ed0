/*
 * Index arithmetic and lookup for a ring of rising sample times whose storage the caller owns.
 * Advance picks the slot for a new time, the caller stores the time there, and
 * UpdatePointsPerSecond then derives the average rate that Locate uses as its starting guess.
 * Positions are reduced with the mask, which works only for power-of-two capacities. A state
 * restored by ReadState needs IsUsableState before Locate or Advance index with it.
 */
#include "math/SweptRing.h"

#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TDynamicVectorDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"

#include <cmath>

namespace Orvex::Math::SweptRing
{

int CapacityFor(int points)
{
    if (points <= MinCapacity)
        return MinCapacity;
    if ((points & (points - 1)) == 0)
        return points;
    int bits = 0;
    for (unsigned rest = static_cast<unsigned>(points); rest != 0; rest >>= 1)
        ++bits;
    // 2^30 itself has already returned above, so 31 bits means a larger request, for which 1 << 31
    // would not fit an int.
    return bits >= 31 ? MaxCapacity : 1 << bits;
}

bool IsUsableState(int valuesCount, int timesCount, int mask, int currentIndex, int pointsCount)
{
    if (valuesCount != timesCount)
        return false;
    if (valuesCount == 0)
        return currentIndex == -1 && pointsCount == 0;
    const int capacity = valuesCount;
    if (capacity < MinCapacity || (capacity & (capacity - 1)) != 0 || mask != capacity - 1)
        return false;
    if (currentIndex == -1)
        return pointsCount == 0;
    return currentIndex >= 0 && currentIndex < capacity && pointsCount >= 1 &&
           pointsCount <= capacity;
}

namespace
{
// The truncated guess offset (x * pointsPerSecond + 0.5, added in double precision) clamped to
// [minimum, 0]: a stored rate may be anything, and a double outside the int range (or NaN) must
// not reach an int conversion.
int GuessOffset(float x, float pointsPerSecond, int minimum)
{
    const float product = x * pointsPerSecond;
    const double offset = std::trunc(static_cast<double>(product) + 0.5);
    // Negated so that NaN, which fails every ordered comparison, also ends at minimum.
    if (!(offset > minimum))
        return minimum;
    if (offset > 0.0)
        return 0;
    return static_cast<int>(offset);
}
} // namespace

CEvaluationPoint Locate(const float* times, int currentIndex, int mask, int pointsCount,
                        float pointsPerSecond, float x)
{
    CEvaluationPoint point{EEvaluation::Default, 0, 0, 0.0f};
    if (pointsCount <= 0)
        return point;
    if (x >= 0.0f)
    {
        point.kind = EEvaluation::Newest;
        return point;
    }
    if (pointsCount == 1)
        return point;

    const int n = currentIndex;
    // Negative once the ring has wrapped: with n = 1, four points and mask 3 it is -2, and -2 & 3
    // gives position 2.
    const int first = n - pointsCount + 1;
    const float t = times[n & mask] + x;

    // Kept at most one below the newest point, so that the point after k is always valid; the
    // newest time itself can never be below t for a negative x.
    int g = n + GuessOffset(x, pointsPerSecond, first - n);
    if (g > n - 1)
        g = n - 1;
    // The rate is only an average, so the guess may lie on either side of t. Times 0, 1, 2, 3 with
    // rate 1 and x = -1.5 give t = 1.5 and guess 2; the step back below ends at 1, so f is 0.5.
    while (g < n - 1 && t > times[g & mask])
        ++g;
    int k = g;
    if (!(t > times[k & mask]))
    {
        do
        {
            --k;
        } while (k >= first && !(t > times[k & mask]));
        // Reached when t is not later than the oldest time, or is NaN.
        if (k < first)
            return point;
    }

    const float tk = times[k & mask];
    const float tNext = times[(k + 1) & mask];
    point.kind = EEvaluation::Between;
    point.k = k & mask;
    point.next = (k + 1) & mask;
    // Strictly rising times keep the divisor above zero, and t lies after tk but not after tNext,
    // so f is in (0, 1].
    point.f = (t - tk) / (tNext - tk);
    return point;
}

bool Advance(const float* times, int capacity, int mask, int& currentIndex, int& pointsCount,
             float time)
{
    if (capacity <= 0)
        return false;
    if (currentIndex != -1 && !(time > times[currentIndex]))
        return false;
    // From -1 the first sample lands at 0; in a full ring the next position is the oldest point's,
    // which is given up.
    currentIndex = (currentIndex + 1) & mask;
    pointsCount = pointsCount + 1 < capacity ? pointsCount + 1 : capacity;
    return true;
}

void UpdatePointsPerSecond(const float* times, int currentIndex, int mask, int pointsCount,
                           float& pointsPerSecond)
{
    // One point spans no time and would divide by zero, so the previous rate stays.
    if (pointsCount <= 1)
        return;
    const float oldest = times[(currentIndex - pointsCount + 1) & mask];
    pointsPerSecond = static_cast<float>(pointsCount - 1) / (times[currentIndex] - oldest);
}

bool WriteState(Serialization::IWriteDataStream& stream, const CTimesVector& times,
                int currentIndex, int mask, int pointsCount, float duration, float pointsPerSecond)
{
    bool result =
        stream.WriteObject("times", Serialization::TVectorSerializer<CTimesVector>(times, "time"));
    if (!stream.WriteInt("currentIndex", currentIndex))
        result = false;
    if (!stream.WriteInt("mask", mask))
        result = false;
    if (!stream.WriteInt("pointsCount", pointsCount))
        result = false;
    if (!stream.WriteFloat("duration", duration))
        result = false;
    if (!stream.WriteFloat("pointsPerSecond", pointsPerSecond))
        result = false;
    return result;
}

bool ReadState(const Serialization::IReadDataStream& stream, CTimesVector& times, int& currentIndex,
               int& mask, int& pointsCount, float& duration, float& pointsPerSecond)
{
    Serialization::TDynamicVectorDeSerializer<CTimesVector> timesList(times, "time");
    bool result = stream.ReadObject("times", timesList);
    if (!stream.ReadInt("currentIndex", currentIndex))
        result = false;
    if (!stream.ReadInt("mask", mask))
        result = false;
    if (!stream.ReadInt("pointsCount", pointsCount))
        result = false;
    if (!stream.ReadFloat("duration", duration))
        result = false;
    if (!stream.ReadFloat("pointsPerSecond", pointsPerSecond))
        result = false;
    return result;
}

} // namespace Orvex::Math::SweptRing
