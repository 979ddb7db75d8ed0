#pragma once

// Waiting in tests: a test waits for the state it expects, never for a time. The deadline only
// ends a wait that would otherwise hang, so it is far above what a loaded machine under the
// sanitizers needs; reaching it is a failure, not a normal outcome. Any thread.

#include <chrono>
#include <functional>
#include <thread>

namespace OrvexTest
{

// The deadline of a wait for something that is expected to happen.
constexpr double kPatience = 60.0;

// Polls until the condition holds or the seconds have passed; whether it held. Between polls it
// calls pass (a loop to run, a timer to tick), or sleeps a moment when there is none. The
// condition is polled once more at the deadline, so a pass that made it true still counts.
inline bool WaitFor(const std::function<bool()>& condition, double seconds = kPatience,
                    const std::function<void()>& pass = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        if (condition())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        if (pass)
        {
            pass();
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

} // namespace OrvexTest
