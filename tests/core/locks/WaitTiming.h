#pragma once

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

// Polls until the condition holds or about five seconds have passed; answers the condition.
inline bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 5000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

// Long enough for a thread that is not blocked to have run on a loaded machine.
inline void GiveOtherThreadsTime()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}
