#include "core/System/CMTEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/System/CEvent.h"
#include "tests/support/TestThread.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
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
    std::atomic<bool> running(false);
    System::CEvent release(false);
    CAction blocker(
        [&]
        {
            running = true;
            release.Wait(-1);
        });
    int lateRuns = 0; // written only while the provider's lock is held
    CAction late([&] { ++lateRuns; });
    provider.AddListener(&blocker);

    // The notification ends once the test lets its listener go, on every path.
    OrvexTest::CTestThread notifier("the notification ended", [&] { provider.Notify(); });
    if (!OrvexTest::WaitFor([&] { return running.load(); }))
    {
        release.Set();
        FAIL() << "the notification never ran its listener";
    }
    std::atomic<bool> added(false);
    std::atomic<pid_t> adderId(0);
    OrvexTest::CTestThread adder("AddListener returned after the notification",
                                 [&]
                                 {
                                     adderId = OrvexTest::ThreadId();
                                     provider.AddListener(&late);
                                     added = true;
                                 });
    // Checked once the adder waits for the lock (or got past it).
    EXPECT_TRUE(OrvexTest::WaitFor(
        [&] { return added || (adderId != 0 && OrvexTest::IsBlocked(adderId)); }));
    EXPECT_FALSE(added.load()) << "AddListener entered while a notification held the lock";
    release.Set();
    notifier.Join();
    adder.Join();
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
