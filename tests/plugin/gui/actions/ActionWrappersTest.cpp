/*
 * Tests objects that wrap a member function of a target as an action or command, one kind calling
 * it at once and the other posting it to an invoker. A hand-pumped invoker makes the delay
 * visible: nothing posted runs until the test calls Run. A small target with its own enabled state
 * and change event shows whether a wrapper follows that state or, when given no accessors, keeps
 * one of its own.
 */
#include "datamodel/Objects/TActionWrapper.h"
#include "datamodel/Objects/TConstAsyncActionWrapper.h"

#include "core/Core/CEventProvider.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/TAsyncCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Orvex::DataModel::Objects::Tests
{
namespace
{

// An invoker pumped by hand: posted commands run at Run, in order.
class CManualInvoker : public System::IThreadInvoker
{
public:
    ~CManualInvoker() override { Clear(); }
    // Runs the command on the spot, ahead of anything still queued.
    bool InvokeSync(Core::ICommand* command, bool deleteAfter) override
    {
        command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
    bool InvokeAsync(Core::ICommand* command, bool deleteAfter) override
    {
        // The flag records ownership: true means that the invoker deletes the command, whether it
        // is run or cleared.
        queue.emplace_back(command, deleteAfter);
        return true;
    }
    int Run()
    {
        std::vector<std::pair<Core::ICommand*, bool>> current;
        // Taking the queue away first means that a command posted during this run goes into the
        // emptied queue and waits for the next Run, without disturbing the loop.
        current.swap(queue);
        for (auto& entry : current)
        {
            entry.first->Execute();
            if (entry.second)
                delete entry.first;
        }
        return static_cast<int>(current.size());
    }
    // Deletes the owned commands without running them.
    void Clear()
    {
        for (auto& entry : queue)
            if (entry.second)
                delete entry.first;
        queue.clear();
    }
    std::vector<std::pair<Core::ICommand*, bool>> queue;
};

class CCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// A target with an enabled state of its own and its event.
class CTarget
{
public:
    void Run() { ++runs; }
    bool IsOn() const { return on; }
    void SetOn(bool value)
    {
        // The state changes before the event, so a listener that asks IsOn sees the new value. The
        // event is sent even when the value stays the same.
        on = value;
        changed.Notify();
    }
    Core::IEventProvider& GetChanged() { return changed; }

    int runs = 0;
    bool on = true;
    Core::CEventProvider changed;
};

TEST(TActionWrapper, RunsAtOnceAndKeepsItsOwnEnabledStateWithoutAccessors)
{
    CTarget target;
    TActionWrapper<CTarget> action(&target, &CTarget::Run);
    CCounter changes;
    action.GetEnableChangedEventProvider().AddListener(&changes);
    EXPECT_TRUE(action.IsEnabled());
    action.Execute();
    EXPECT_EQ(1, target.runs);

    action.SetEnabled(false);
    // Repeating the same value must not notify again, so the count below stays at 1.
    action.SetEnabled(false);
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_EQ(1, changes.count);
    const char* caption = action.GetInfo().GetName();
    EXPECT_TRUE(caption == nullptr || caption[0] == 0);
}

TEST(TActionWrapper, FollowsTheTargetsStateAndEventWhenGiven)
{
    CTarget target;
    TActionWrapper<CTarget> action(&target, &CTarget::Run, &CTarget::IsOn, &CTarget::SetOn,
                                   &CTarget::GetChanged);
    CCounter changes;
    action.GetEnableChangedEventProvider().AddListener(&changes);
    target.SetOn(false);
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_EQ(1, changes.count);
    // The setter reaches the target, whose own event is the one notification.
    action.SetEnabled(true);
    EXPECT_TRUE(target.on);
    EXPECT_EQ(2, changes.count);
}

TEST(TActionWrapper, StopsRelayingTheTargetsEventWhenDestroyed)
{
    CTarget target;
    {
        // The setter is left out here; the event accessor is what makes the wrapper listen to the
        // target.
        TActionWrapper<CTarget> action(&target, &CTarget::Run, &CTarget::IsOn, nullptr,
                                       &CTarget::GetChanged);
    }
    target.SetOn(false); // would reach a destroyed relay
    SUCCEED();
}

TEST(TConstAsyncActionWrapper, PostsEachExecutionAndRunsItLater)
{
    CTarget target;
    CManualInvoker invoker;
    TConstAsyncActionWrapper<CTarget> action(&invoker, &target, &CTarget::Run, &CTarget::IsOn,
                                             &CTarget::GetChanged);
    action.Execute();
    action.Execute();
    EXPECT_EQ(0, target.runs);
    // Two executions give two queue entries: they are not merged into one.
    EXPECT_EQ(2, invoker.Run());
    EXPECT_EQ(2, target.runs);

    CCounter changes;
    action.GetEnableChangedEventProvider().AddListener(&changes);
    target.SetOn(false);
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_EQ(1, changes.count);

    TConstAsyncActionWrapper<CTarget> plain(&invoker, &target, &CTarget::Run);
    // Without a state accessor the action is enabled, although this target's own state was
    // switched off above.
    EXPECT_TRUE(plain.IsEnabled());
}

TEST(TAsyncCommand, ACallStillQueuedWhenTheCommandGoesDoesNotRun)
{
    CTarget target;
    CManualInvoker invoker;
    auto command =
        std::make_unique<System::TAsyncCommand<CTarget>>(&invoker, &target, &CTarget::Run);
    command->Execute();
    // Destroys the command while its call is still in the queue. Run still finds that entry and
    // counts it as 1, but the entry must no longer reach the target.
    command.reset();
    EXPECT_EQ(1, invoker.Run());
    EXPECT_EQ(0, target.runs);
}

} // namespace
} // namespace Orvex::DataModel::Objects::Tests
