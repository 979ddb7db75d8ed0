#include "core/System/CMTEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/System/CEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Orvex;

namespace
{

class CAction : public Core::ICommand
{
public:
    explicit CAction(std::function<void()> action) : action(std::move(action)) {}
    void Execute() override { action(); }

private:
    std::function<void()> action;
};

} // namespace

TEST(CMTEventProviderTest, OtherThreadAddingWaitsUntilNotificationEnds)
{
    System::CMTEventProvider provider;
    System::CEvent running(false), release(false);
    CAction blocker(
        [&]
        {
            running.Set();
            release.Wait(-1);
        });
    int lateRuns = 0; // written only while the provider's lock is held
    CAction late([&] { ++lateRuns; });
    provider.AddListener(&blocker);

    std::thread notifier([&] { provider.Notify(); });
    running.Wait(-1);
    std::atomic<bool> added(false);
    std::thread adder(
        [&]
        {
            provider.AddListener(&late);
            added = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(added.load()) << "AddListener entered while a notification held the lock";
    release.Set();
    notifier.join();
    adder.join();
    EXPECT_TRUE(added.load());
    // Added after the notification had ended: it did not run in it.
    EXPECT_EQ(0, lateRuns);

    provider.RemoveListener(&blocker);
    provider.Notify();
    EXPECT_EQ(1, lateRuns);
}

TEST(CMTEventProviderTest, NotifyingThreadMayAddRemoveAndNotifyAgain)
{
    System::CMTEventProvider provider;
    int runs = 0;
    CAction counter([&] { ++runs; });
    Core::ICommand* extra = new CAction([&] { runs += 10; });
    CAction reentrant(
        [&]
        {
            provider.AddListenerRef(extra);
            provider.Notify(); // nested: runs the counter and the extra listener
            provider.RemoveAndDeleteListener(extra, true);
        });
    provider.AddListener(&reentrant);
    provider.AddListener(&counter);
    provider.Notify();
    EXPECT_EQ(nullptr, extra);
    EXPECT_EQ(1 + 10 + 1, runs); // nested counter and extra, then the outer counter
}

TEST(CMTEventProviderTest, ListenersOfTwoNotifyingThreadsNeverRunAtOnce)
{
    System::CMTEventProvider provider;
    int total = 0; // plain on purpose: only the provider's lock protects it
    CAction add([&] { ++total; });
    provider.AddListener(&add);
    const int rounds = 2000;
    auto work = [&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            Core::ICommand* temporary = new CAction([] {});
            provider.AddListener(temporary);
            provider.Notify();
            provider.RemoveAndDeleteListener(temporary, true);
        }
    };
    std::thread first(work), second(work);
    first.join();
    second.join();
    EXPECT_EQ(2 * rounds, total);
}
