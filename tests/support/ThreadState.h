#pragma once

// Whether another thread of the process has got as far as blocking, as the kernel sees it: for a
// test that must act only once a thread waits inside a call (a join, a lock, a queued call), in
// place of a sleep that hopes it does by then. A thread counts as blocked when it sleeps in the
// kernel; one that blocks on the way there (an allocator's lock) makes the test act early, which
// only loses the case it meant to make, never fails a correct program. Linux; any thread.

#include <fstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace OrvexTest
{

// The kernel's id of the calling thread.
inline pid_t ThreadId()
{
    return gettid();
}

// Whether the thread (a kernel id of this process) is asleep in the kernel.
inline bool IsBlocked(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // "tid (name) state ...": the name may hold anything, so the state follows the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
    {
        return false;
    }
    const char state = stat[close + 2];
    return state == 'S' || state == 'D';
}

} // namespace OrvexTest
