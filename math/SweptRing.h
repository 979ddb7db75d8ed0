#pragma once

#include "core/Core/TDynamicVector.h"

namespace Orvex::Serialization
{
class IReadDataStream;
class IWriteDataStream;
} // namespace Orvex::Serialization

namespace Orvex::Math
{

// The ring arithmetic shared by CSweptValues and CSweptCurvesFunction. A ring has a power-of-two
// capacity (its mask is capacity - 1); its valid points, oldest to newest, lie at the positions
// (currentIndex - pointsCount + 1) ... currentIndex, each taken modulo the capacity. Times rise
// strictly from the oldest point to the newest.
namespace SweptRing
{

// The smallest capacity; one that the read-back check accepts, so that every ring a swept
// history writes can be read again.
constexpr int MinCapacity = 2;
// The largest power of two an int holds.
constexpr int MaxCapacity = 1 << 30;

// The capacity for a request of points: points itself when it is a power of two of at least 2,
// else 2 raised to its number of significant bits (3 gives 4, 100 gives 128); never below
// MinCapacity (so 0, 1 and negative requests give 2) nor above MaxCapacity.
int CapacityFor(int points);

// Whether a stored ring state can be used: both vectors have one entry per ring position, the
// capacity is a power of two of at least 2 and mask is capacity - 1, and currentIndex and
// pointsCount agree (-1 and 0 for a ring without points, else a position inside the ring and a
// count from 1 to the capacity). An empty state (no ring at all, no points) is accepted too.
bool IsUsableState(int valuesCount, int timesCount, int mask, int currentIndex, int pointsCount);

// What evaluating a history at the offset x (seconds from the newest point) uses.
enum class EEvaluation
{
    Default, // the default value or curve
    Newest,  // the newest sample
    Between  // the interpolation between the samples at positions k and k + 1
};

struct CEvaluationPoint
{
    EEvaluation kind;
    int k;    // ring position of the newest sample older than the target time (Between)
    int next; // ring position of the sample after it (Between)
    float f;  // (t - t_k) / (t_next - t_k) (Between)
};

// Locates x in a ring of a consistent state. x >= 0 is the newest sample; a NaN x counts as
// negative. The search starts where pointsPerSecond predicts the target time and its result
// does not depend on that guess, which is clamped into the valid points whatever the stored
// rate is.
CEvaluationPoint Locate(const float* times, int currentIndex, int mask, int pointsCount,
                        float pointsPerSecond, float x);

// The next ring position to write and the points count after accepting a sample, or false when
// the sample is refused: there is no ring, or time does not exceed the newest time (equal,
// smaller or NaN). The first sample of an empty ring is accepted whatever its time.
bool Advance(const float* times, int capacity, int mask, int& currentIndex, int& pointsCount,
             float time);

// (pointsCount - 1) / (newest time - oldest time), once the ring holds two or more points.
void UpdatePointsPerSecond(const float* times, int currentIndex, int mask, int pointsCount,
                           float& pointsPerSecond);

using CTimesVector =
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

// The items both histories store after their values, in this order: "times" (the whole ring, as
// items "time"), "currentIndex", "mask", "pointsCount", "duration" and "pointsPerSecond". Every
// item is attempted; false when any write failed.
bool WriteState(Serialization::IWriteDataStream& stream, const CTimesVector& times,
                int currentIndex, int mask, int pointsCount, float duration, float pointsPerSecond);

// Reads back what WriteState writes. Every item is attempted and a missing one keeps its field
// as it was (the caller checks the state with IsUsableState); false when any read failed.
bool ReadState(const Serialization::IReadDataStream& stream, CTimesVector& times, int& currentIndex,
               int& mask, int& pointsCount, float& duration, float& pointsPerSecond);

} // namespace SweptRing

} // namespace Orvex::Math
