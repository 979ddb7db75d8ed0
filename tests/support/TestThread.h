#pragma once

// A thread that a test starts and expects to end once the test has let it go. Joining waits for
// it at most the patience. A thread still running then is stuck in the code under test, where
// nothing the test can do lets it go: the test fails naming what never happened and the process
// ends there, rather than hanging until the runner's timeout or terminating on a joinable
// thread. So a test lets its thread go on every path (failed checks included) before it joins.
// Each test case runs in a process of its own, so ending it costs no other test. Test thread.

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace OrvexTest
{

class CTestThread
{
public:
    // Runs function on a thread of its own; ending names what its end shows ("the call
    // returned"), for the failure when it never comes.
    template <class Function>
    CTestThread(std::string ending, Function function)
        : ending(std::move(ending)), ended(std::make_shared<std::atomic<bool>>(false)),
          thread(
              [function, ended = ended]() mutable
              {
                  function();
                  *ended = true;
              })
    {
    }
    ~CTestThread() { Join(); }
    CTestThread(const CTestThread&) = delete;
    CTestThread& operator=(const CTestThread&) = delete;

    // Whether the function has returned.
    bool HasEnded() const { return ended->load(); }

    // Waits for the thread to end and joins it, calling pass meanwhile (a loop to run that the
    // thread waits on); see above for a thread that does not end.
    void Join(const std::function<void()>& pass = nullptr)
    {
        if (!thread.joinable())
        {
            return;
        }
        if (!WaitFor([this] { return HasEnded(); }, kPatience, pass))
        {
            ADD_FAILURE() << "never happened: " << ending << " (a thread is stuck; the test ends "
                          << "its process, as nothing lets the thread go)";
            std::fflush(stdout);
            std::fprintf(stderr, "orvex test: stuck waiting until %s\n", ending.c_str());
            std::_Exit(1);
        }
        thread.join();
    }

private:
    std::string ending;
    std::shared_ptr<std::atomic<bool>> ended;
    std::thread thread;
};

} // namespace OrvexTest
