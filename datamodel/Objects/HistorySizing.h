#pragma once

// Sizes shared by the over-time history objects. Durations and periods come from skin
// attributes, so the ring size they give is bounded before it is allocated.

namespace Orvex::DataModel::Objects::HistorySizing
{

// The most samples a history keeps (a ring of that many values, or curve clones).
const int MaxSamples = 65536;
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

// The histories keep their time stamps as float seconds, whose resolution shrinks as the clock
// runs on (below the period after days). Samples are therefore stamped relative to a time origin
// that moves on, with a fresh history, once the stamps reach this many seconds: there a float
// still resolves a quarter of the period (2^22 periods).
inline double TimeOriginLimit(float periodMs)
{
    return static_cast<double>(periodMs) * 0.001 * 4194304.0;
}

} // namespace Orvex::DataModel::Objects::HistorySizing
