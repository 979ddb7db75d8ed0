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

} // namespace System
} // namespace Orvex
