#pragma once

#include "core/Core/ICommand.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace OrvexTest
{

// A command that runs a function; optionally reports its own deletion.
class CFunctionCommand : public virtual Orvex::Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> function, std::atomic<int>* deletions = nullptr)
        : function(std::move(function)), deletions(deletions)
    {
    }
    ~CFunctionCommand() override
    {
        if (deletions != nullptr)
        {
            ++*deletions;
        }
    }
    void Execute() override
    {
        if (function)
        {
            function();
        }
    }

private:
    std::function<void()> function;
    std::atomic<int>* deletions;
};

// A timer provider whose ticks the test delivers by hand. Single thread.
class CManualTimerProvider : public virtual Orvex::System::ITimerProvider
{
public:
    void AddTimer(int periodMs, Orvex::Core::ICommand* command) override
    {
        periods[command] = periodMs;
        added.push_back(periodMs);
    }
    void RemoveTimer(Orvex::Core::ICommand*& command, bool deleteCommand) override
    {
        periods.erase(command);
        ++removals;
        if (deleteCommand)
        {
            delete command;
            command = nullptr;
        }
    }
    // Ticks every registered timer once (those registered when the call begins).
    void TickAll()
    {
        std::vector<Orvex::Core::ICommand*> commands;
        for (auto& item : periods)
        {
            commands.push_back(item.first);
        }
        for (Orvex::Core::ICommand* command : commands)
        {
            if (periods.count(command) != 0)
            {
                command->Execute();
            }
        }
    }
    // The single registered timer's period, or -1 when there is none (or several).
    int OnlyPeriod() const { return periods.size() == 1 ? periods.begin()->second : -1; }

    std::map<Orvex::Core::ICommand*, int> periods;
    std::vector<int> added; // every AddTimer period, in call order
    int removals = 0;
};

// An invoker whose queue the test runs by hand on its own thread; InvokeAsync may come from any
// thread. InvokeSync runs at once on the caller.
class CPumpedInvoker : public virtual Orvex::System::IThreadInvoker
{
public:
    ~CPumpedInvoker() override { Drop(); }

    bool InvokeSync(Orvex::Core::ICommand* command, bool deleteAfter) override
    {
        ++syncCalls;
        command->Execute();
        if (deleteAfter)
        {
            delete command;
        }
        return true;
    }
    bool InvokeAsync(Orvex::Core::ICommand* command, bool deleteAfter) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.emplace_back(command, deleteAfter);
        ++posted;
        changed.notify_all();
        return true;
    }
    // Runs what is queued now; answers how many ran.
    int Pump()
    {
        std::deque<std::pair<Orvex::Core::ICommand*, bool>> taken;
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(queue);
        }
        for (auto& item : taken)
        {
            item.first->Execute();
            if (item.second)
            {
                delete item.first;
            }
        }
        return static_cast<int>(taken.size());
    }
    // Deletes what is queued without running it.
    void Drop()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& item : queue)
        {
            if (item.second)
            {
                delete item.first;
            }
        }
        queue.clear();
    }
    int Pending()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(queue.size());
    }
    // Waits until at least count posts have arrived in all; false after the time limit.
    bool WaitForPosted(int count, int timeoutMs = 60000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return posted.load() >= count; });
    }

    std::atomic<int> posted{0};
    std::atomic<int> syncCalls{0};

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<Orvex::Core::ICommand*, bool>> queue;
};

// A one-shot gate that threads can wait on.
class CGate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool Wait(int timeoutMs = 60000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return open; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

// Polls a condition until it holds; false after the time limit.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace OrvexTest
