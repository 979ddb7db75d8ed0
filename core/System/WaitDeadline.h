#pragma once

#include <pthread.h>
#include <time.h>

namespace Orvex
{
namespace System
{

// Timed waits of the events run against the monotonic clock, so that a change of the wall
// clock neither shortens nor stretches them.

// Initialises a condition variable whose timed waits measure against CLOCK_MONOTONIC.
void InitMonotonicCondition(pthread_cond_t& condition);

// The current time of CLOCK_MONOTONIC.
timespec MonotonicNow();

// The absolute time timeoutMs (>= 0) milliseconds after now, nanoseconds kept below one second.
timespec WaitDeadline(const timespec& now, int timeoutMs);

// With mutex held, waits on condition until flag (guarded by mutex) is set; timeoutMs < 0 waits
// without limit, else until the deadline timeoutMs after now, however often the wait wakes with
// the flag still clear. 0 when the flag is set or the time ran out, else the error of the
// system's wait call.
int WaitForFlag(pthread_cond_t& condition, pthread_mutex_t& mutex, const bool& flag, int timeoutMs);

} // namespace System
} // namespace Orvex
