/*
 * Keeps timers as pairs of period and command, and runs the commands when Tick is called. The
 * periods are stored for tests to read and do not affect Tick.
 */
#pragma once

#include "core/Core/ICommand.h"
#include "core/System/ITimerProvider.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orvex::DataModel::Tests
{

// A timer provider pumped by hand: Tick runs every registered command once.
class CManualTimerProvider : public System::ITimerProvider
{
public:
    ~CManualTimerProvider() override = default;

    void AddTimer(int periodMs, Core::ICommand* command) override
    {
        timers.emplace_back(periodMs, command);
    }

    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override
    {
        Core::ICommand* target = command;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [target](const auto& t) { return t.second == target; }),
                     timers.end());
        if (deleteCommand)
        {
            // The entries are gone by now, so Tick cannot reach the deleted command; the caller's
            // pointer is cleared through the reference.
            delete command;
            command = nullptr;
        }
    }

    void Tick()
    {
        // Iterates over a copy, so a command may add or remove timers while it runs.
        const auto current = timers;
        for (const auto& timer : current)
        {
            timer.second->Execute();
        }
    }

    std::vector<std::pair<int, Core::ICommand*>> timers;
};

} // namespace Orvex::DataModel::Tests
