/*
 * Supplies the current time in seconds since the start of 2001 UTC, from a replaceable clock
 * function if one is installed and from the system clock otherwise.
 */
#include "CFInternal.h"
#include <CoreFoundation/OrvexCFClock.h>

#include <mutex>
#include <sys/time.h>

namespace
{
struct Clock
{
    std::mutex lock;
    OrvexCFClockFunction function = nullptr;
    void* context = nullptr;
};

Clock& TheClock()
{
    static Clock* clock = new Clock; // lives as long as the process: timers read it at exit
    return *clock;
}
} // namespace

extern "C"
{
    const CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;
    const CFTimeInterval kCFAbsoluteTimeIntervalSince1904 = 3061152000.0;

    CFAbsoluteTime CFAbsoluteTimeGetCurrent(void)
    {
        Clock& clock = TheClock();
        OrvexCFClockFunction function;
        void* context;
        {
            // Function and context are copied as a pair under the lock, but the call happens after
            // it is released, so a clock function may itself call OrvexCFSetClock without
            // deadlocking.
            std::lock_guard<std::mutex> guard(clock.lock);
            function = clock.function;
            context = clock.context;
        }
        if (function)
            return function(context);
        struct timeval now;
        gettimeofday(&now, nullptr);
        // Shifts the epoch from 1970 to 2001: 978307201 s and 500000 us give 1.5.
        return static_cast<double>(now.tv_sec) + now.tv_usec * 1e-6 -
               kCFAbsoluteTimeIntervalSince1970;
    }

    // Passing a null function brings back the system clock.
    void OrvexCFSetClock(OrvexCFClockFunction function, void* context)
    {
        Clock& clock = TheClock();
        std::lock_guard<std::mutex> guard(clock.lock);
        clock.function = function;
        clock.context = context;
    }
}
