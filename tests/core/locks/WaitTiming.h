#pragma once

#include "tests/support/ThreadState.h"
#include "tests/support/WaitFor.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Milliseconds that a call took on the monotonic clock.
inline long long ElapsedMs(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

// Polls until the condition holds (a hang guard far above any machine's need); answers the
// condition.
inline bool Eventually(const std::function<bool()>& condition)
{
    return OrvexTest::WaitFor(condition);
}

// Waits until the thread (its kernel id, which it notes as it starts; 0 before) sleeps in the
// kernel: in the wait, the lock or the join the test gave it. A check then that it did not get
// past that point means something, however loaded the machine. Whether it got there.
inline bool WaitUntilBlocked(const std::atomic<pid_t>& thread)
{
    return OrvexTest::WaitFor(
        [&]
        {
            const pid_t id = thread.load();
            return id != 0 && OrvexTest::IsBlocked(id);
        });
}
