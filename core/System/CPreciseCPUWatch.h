#pragma once

#include <mach/mach_time.h>

#include <stdint.h>

namespace Orvex
{
namespace System
{

// An elapsed-time watch on the host's monotonic tick counter. A new watch reads 0 until it is
// started. Used by one thread at a time (or under its owner's lock).
class CPreciseCPUWatch
{
public:
    CPreciseCPUWatch() : start(0), stop(0), running(false), numerator(1), denominator(1)
    {
        mach_timebase_info_data_t info;
        if (mach_timebase_info(&info) == KERN_SUCCESS && info.numer != 0 && info.denom != 0)
        {
            numerator = info.numer;
            denominator = info.denom;
        }
    }
    virtual ~CPreciseCPUWatch() {}

    // Counts from now on.
    void Start()
    {
        running = true;
        start = mach_absolute_time();
    }
    // Freezes the elapsed time where it is.
    void Stop()
    {
        if (running)
        {
            stop = mach_absolute_time();
            running = false;
        }
    }
    // Back to 0, not running: the elapsed time stays 0 until the next Start.
    void Reset()
    {
        start = stop = mach_absolute_time();
        running = false;
    }

    bool IsRunning() const { return running; }

    uint64_t GetElapsedTicks() const
    {
        return running ? mach_absolute_time() - start : stop - start;
    }

    double GetElapsedMilliseconds() const
    {
        return static_cast<double>(GetElapsedTicks()) * numerator /
               (static_cast<double>(denominator) * 1000000.0);
    }

    // The tick time base: nanoseconds = ticks * numerator / denominator.
    uint32_t GetNumerator() const { return numerator; }
    uint32_t GetDenominator() const { return denominator; }

private:
    uint64_t start;
    uint64_t stop;
    bool running;
    uint32_t numerator;
    uint32_t denominator;
};

} // namespace System
} // namespace Orvex
