#pragma once

// Sizes shared by the over-time history objects. Durations and periods come from skin
// attributes, so the ring size they give is bounded before it is allocated.

namespace Orvex::DataModel::Objects::HistorySizing
{

// The most samples a history keeps (a ring of that many values, or curve clones).
const int MaxSamples = 65536;
// What a history of curves holds: the samples it keeps times the function objects each sample's
// curve holds (Math::IFunction::CountFunctions) stay within MaxHeldFunctions, as many as
// MaxSamples curves of one function each. A curve of more than MaxSampleFunctions is not
// sampled, and one history copies at most MaxCopiedFunctionsPerSecond functions a second, so
// that a tick costs little whatever the curve.
const long long MaxHeldFunctions = 65536;
const long long MaxSampleFunctions = 4096;
const long long MaxCopiedFunctionsPerSecond = 262144;

// The longest refresh period, one day; it converts exactly between int and float.
const int MaxRefreshPeriodMs = 86400000;

// The stored period of a requested one: below 2 ms it is 1 ms.
inline float RefreshPeriod(int periodMs)
{
    if (periodMs < 2)
    {
        return 1.0f;
    }
    return static_cast<float>(periodMs > MaxRefreshPeriodMs ? MaxRefreshPeriodMs : periodMs);
}

// trunc(milliseconds / period) as an int, bounded to 0 .. MaxSamples (NaN gives 0).
inline int SampleCount(float milliseconds, float periodMs)
{
    const float samples = milliseconds / periodMs;
    if (!(samples >= 0.0f))
    {
        return 0;
    }
    if (samples >= static_cast<float>(MaxSamples))
    {
        return MaxSamples;
    }
    return static_cast<int>(samples);
}

// The most samples a history of curves of functionsEach functions (>= 1) may keep: a power of two
// (the ring's capacities are), at least 2 (its smallest), at most MaxSamples.
inline int SamplesWithin(long long functionsEach)
{
    const long long room = MaxHeldFunctions / (functionsEach > 1 ? functionsEach : 1);
    int samples = 2;
    while (samples < MaxSamples && 2LL * samples <= room)
    {
        samples *= 2;
    }
    return samples;
}

// The histories keep their time stamps as float seconds, whose resolution shrinks as the clock
// runs on (below the period after days). Samples are therefore stamped relative to a time origin
// that moves on, with a fresh history, once the stamps reach this many seconds: there a float
// still resolves a quarter of the period (2^22 periods).
inline double TimeOriginLimit(float periodMs)
{
    return static_cast<double>(periodMs) * 0.001 * 4194304.0;
}

} // namespace Orvex::DataModel::Objects::HistorySizing
