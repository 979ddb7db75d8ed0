/*
 * Checks that many timers can share one timer of an underlying provider. The serializer rounds
 * periods up to multiples of 10 ms, registers a single common tick with the provider, and fires
 * each command after its own number of ticks. The fixture delivers those ticks by hand, so nothing
 * depends on real time, and recorders log the tick number at which they ran. The tests also change
 * the set of timers, the enabled state and the provider while timers are registered.
 */
#include "core/System/CTimerSerializer.h"

#include "ThreadTestFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvex::Core::ICommand;
using Orvex::System::CTimerSerializer;
using OrvexTest::CFunctionCommand;
using OrvexTest::CManualTimerProvider;

namespace
{

// The serializer over a provider whose ticks the test delivers: the clock is the count of
// delivered ticks.
struct SerializerFixture : public ::testing::Test
{
    SerializerFixture() : serializer(&provider) {}

    // The count goes up before the commands run, so the first tick is logged as 1.
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ++now;
            provider.TickAll();
        }
    }

    // A command that records the tick number at which it runs.
    CFunctionCommand* Recorder(std::vector<int>& log)
    {
        // The log is captured by reference and must outlive every tick that can still reach this
        // command.
        CFunctionCommand* command = new CFunctionCommand([this, &log] { log.push_back(now); });
        owned.emplace_back(command);
        return command;
    }

    // Declared before the serializer, which gets its address, so it is built first and destroyed
    // last.
    CManualTimerProvider provider;
    CTimerSerializer serializer;
    int now = 0;
    // The fixture deletes the commands kept here, so tests remove them without asking for
    // deletion.
    std::vector<std::unique_ptr<ICommand>> owned;
};

} // namespace

TEST_F(SerializerFixture, FoldsFiftyAndThirtyThreeMillisecondTimersOntoTenMilliseconds)
{
    std::vector<int> fifty, thirtyThree;
    serializer.AddTimer(50, Recorder(fifty));
    EXPECT_EQ(provider.OnlyPeriod(), 50);
    // 33 is rounded up to 40, and the greatest common divisor of 50 and 40 is 10, which becomes
    // the shared tick.
    serializer.AddTimer(33, Recorder(thirtyThree));
    EXPECT_EQ(serializer.GetTick(), 10);
    EXPECT_EQ(provider.OnlyPeriod(), 10);

    Tick(20);
    // With a tick of 10 ms the first timer is due every 5 ticks and the second every 4, so 20
    // ticks fire them four and five times.
    EXPECT_EQ(fifty, (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(thirtyThree, (std::vector<int>{4, 8, 12, 16, 20}));
}

TEST_F(SerializerFixture, RemovingTimersRecomputesTheTickAndTheLastOneUnregisters)
{
    std::vector<int> log;
    ICommand* fifty = Recorder(log);
    ICommand* forty = Recorder(log);
    serializer.AddTimer(50, fifty);
    serializer.AddTimer(33, forty);
    ASSERT_EQ(provider.OnlyPeriod(), 10);

    serializer.RemoveTimer(forty, false);
    EXPECT_EQ(serializer.GetTick(), 50);
    EXPECT_EQ(provider.OnlyPeriod(), 50);

    serializer.RemoveTimer(fifty, false);
    EXPECT_EQ(serializer.GetTick(), -1);
    // The map is checked directly because OnlyPeriod answers -1 for several timers as well as for
    // none.
    EXPECT_TRUE(provider.periods.empty());
}

TEST_F(SerializerFixture, QuantisesPeriodsUpToMultiplesOfTenMilliseconds)
{
    struct Case
    {
        int periodMs;
        int expected;
    };
    // Zero, negative and tiny periods rise to the least tick of 10. The largest int cannot be
    // rounded up without overflow, so it ends at the largest multiple of 10 that fits, 2147483640.
    for (Case c : {Case{0, 10}, Case{1, 10}, Case{-5, 10}, Case{10, 10}, Case{11, 20}, Case{33, 40},
                   Case{50, 50}, Case{2147483647, 2147483640}})
    {
        CManualTimerProvider localProvider;
        CTimerSerializer local(&localProvider);
        CFunctionCommand command(nullptr);
        local.AddTimer(c.periodMs, &command);
        EXPECT_EQ(local.GetTick(), c.expected) << "period " << c.periodMs;
        EXPECT_EQ(localProvider.OnlyPeriod(), c.expected) << "period " << c.periodMs;
    }
}

TEST_F(SerializerFixture, ACommandAddedTwiceFiresTwiceAndIsRemovedOneRecordAtATime)
{
    std::vector<int> log;
    ICommand* command = Recorder(log);
    serializer.AddTimer(10, command);
    serializer.AddTimer(10, command);
    Tick(1);
    EXPECT_EQ(log.size(), 2u);
    serializer.RemoveTimer(command, false);
    Tick(1);
    // One record is left after the removal, so the second tick adds one entry to the two of the
    // first.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SerializerFixture, TimersAddedAndRemovedDuringATickKeepTheWalkValid)
{
    std::vector<std::string> log;
    std::atomic<int> deletions{0};
    // Both pointers are captured by reference, so the commands see the values assigned further
    // down.
    ICommand* victim = nullptr;
    ICommand* selfRemover = nullptr;
    CFunctionCommand late([&] { log.push_back("late"); });
    bool lateAdded = false;
    CFunctionCommand* adder = new CFunctionCommand(
        [&]
        {
            log.push_back("adder");
            // The adder runs again on the second tick and must not register the same timer twice.
            if (!lateAdded)
            {
                lateAdded = true;
                serializer.AddTimer(10, &late);
            }
        });
    owned.emplace_back(adder);
    CFunctionCommand remover(
        [&]
        {
            log.push_back("remover");
            serializer.RemoveTimer(victim, false);
        });
    // Not handed to the fixture's list: the removal below deletes it, and a second owner would
    // delete it again.
    selfRemover = new CFunctionCommand(
        [&]
        {
            log.push_back("self");
            // The running function is stored inside the command being deleted, so the deletion has
            // to wait until it has returned. The pointer is set to null all the same.
            serializer.RemoveTimer(selfRemover, true);
        },
        &deletions);
    victim = new CFunctionCommand([&] { log.push_back("victim"); });
    owned.emplace_back(victim);

    // Commands fire in the order they were added, so the remover has its turn before its victim in
    // the same tick.
    serializer.AddTimer(10, adder);
    serializer.AddTimer(10, &remover);
    serializer.AddTimer(10, selfRemover);
    serializer.AddTimer(10, victim);

    Tick(1);
    // The added timer waits for the next tick; the removed one is not called; the command that
    // removed and deleted itself was deleted once its tick had returned.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "remover", "self"}));
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_EQ(selfRemover, nullptr);

    log.clear();
    Tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "remover", "late"}));
}

TEST_F(SerializerFixture, DisablingUnregistersAndKeepsTheTimers)
{
    std::vector<bool> states;
    // Records the state as seen from inside the notification, which shows that the switch has
    // already changed when listeners are called.
    CFunctionCommand listener([&] { states.push_back(serializer.IsEnabled()); });
    serializer.GetEnableChangedEventProvider().AddListener(&listener);

    std::vector<int> log;
    serializer.AddTimer(20, Recorder(log));
    // The first timer registers the shared timer by disabling and enabling again.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(provider.OnlyPeriod(), 20);

    serializer.SetEnabled(false);
    serializer.SetEnabled(false);
    EXPECT_TRUE(provider.periods.empty());
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));

    serializer.SetEnabled(true);
    EXPECT_EQ(provider.OnlyPeriod(), 20);
    Tick(2);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // The listener is local while the serializer belongs to the fixture and outlives it, so it
    // must be unhooked here.
    serializer.GetEnableChangedEventProvider().RemoveListener(&listener);
}

TEST_F(SerializerFixture, RestartTimersMakesEveryTimerWaitItsFullPeriod)
{
    std::vector<int> log;
    serializer.AddTimer(10, Recorder(log));
    serializer.AddTimer(30, Recorder(log));
    Tick(2);
    serializer.RestartTimers();
    Tick(3);
    // The 10 ms timer fires on all five ticks. The 30 ms timer would have been due on tick 3, but
    // the restart after tick 2 moves it to 2 + 3 = 5, hence the second 5.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5, 5}));
}

TEST_F(SerializerFixture, SetTimerProviderMovesTheSharedTimer)
{
    std::vector<int> log;
    serializer.AddTimer(30, Recorder(log));
    CManualTimerProvider other;
    serializer.SetTimerProvider(&other);
    EXPECT_TRUE(provider.periods.empty());
    EXPECT_EQ(other.OnlyPeriod(), 30);
    EXPECT_TRUE(serializer.IsEnabled());
}
