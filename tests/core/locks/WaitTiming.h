#pragma once

#include "tests/support/WaitFor.h"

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

// Time for a thread that is not blocked to run, before a check that it did not get past a
// point it must not pass: a correct lock never fails such a check, however loaded the machine.
inline void GiveOtherThreadsTime()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}
