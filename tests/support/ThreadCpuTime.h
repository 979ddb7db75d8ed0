#pragma once

// The processor time the calling thread has used, for tests that bound the cost of work done on
// their own thread. Unlike the wall clock it does not grow while a loaded machine runs other
// processes, so a bound on it fails only when the work itself costs more.

#include <time.h>

namespace OrvexTest
{

inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

} // namespace OrvexTest
