/*
 * Waits for a guarded flag with a time limit on the monotonic clock. WaitForFlag turns its timeout
 * into one absolute deadline, which is only meaningful on a condition set up by
 * InitMonotonicCondition, since both must use the same clock.
 */
#include "core/System/WaitDeadline.h"

#include <errno.h>

namespace Orvex
{
namespace System
{

void InitMonotonicCondition(pthread_cond_t& condition)
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&condition, &attributes);
    pthread_condattr_destroy(&attributes);
}

timespec MonotonicNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec WaitDeadline(const timespec& now, int timeoutMs)
{
    timespec deadline;
    deadline.tv_sec = now.tv_sec + timeoutMs / 1000;
    deadline.tv_nsec = now.tv_nsec + static_cast<long>(timeoutMs % 1000) * 1000000L;
    // The timed wait rejects nanoseconds of a full second or more. From 5 s 800000000 ns, 1300 ms
    // gives 6 s 1100000000 ns, carried to 7 s 100000000 ns; one carry is enough, as both parts are
    // below a second.
    if (deadline.tv_nsec > 999999999L)
    {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec += 1;
    }
    return deadline;
}

int WaitForFlag(pthread_cond_t& condition, pthread_mutex_t& mutex, const bool& flag, int timeoutMs)
{
    if (flag)
        return 0;
    int result = 0;
    if (timeoutMs < 0)
    {
        while (!flag && result == 0)
            result = pthread_cond_wait(&condition, &mutex);
        return result;
    }
    // A wake-up that finds the flag clear is spurious (or a set undone since): keep waiting
    // until the same deadline.
    const timespec deadline = WaitDeadline(MonotonicNow(), timeoutMs);
    while (!flag && result == 0)
        result = pthread_cond_timedwait(&condition, &mutex, &deadline);
    // A timeout gives 0 as well, so the caller reads flag, still under the mutex, to tell the two
    // apart.
    return result == ETIMEDOUT ? 0 : result;
}

} // namespace System
} // namespace Orvex
