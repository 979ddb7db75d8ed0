#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Core;

namespace
{

// A listener that records its name in a shared log and then runs an optional action.
class CRecorder : public ICommand
{
public:
    CRecorder(std::string& log, const char* name, int* destroyed = nullptr)
        : log(log), name(name), destroyed(destroyed)
    {
    }
    ~CRecorder() override
    {
        if (destroyed)
            ++*destroyed;
    }
    void Execute() override
    {
        log += name;
        ++runs;
        if (action)
            action();
    }

    std::string& log;
    const char* name;
    int* destroyed;
    int runs = 0;
    std::function<void()> action;
};

class CEventProviderTest : public ::testing::Test
{
protected:
    std::string log;
    CEventProvider provider;
};

} // namespace

TEST_F(CEventProviderTest, ListenersRunInOrderAndOncePerEntry)
{
    CRecorder a(log, "a"), b(log, "b");
    provider.AddListener(&a);
    provider.AddListenerRef(&b);
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("aba", log);

    provider.RemoveListener(&a); // both entries at once
    provider.RemoveListener(&a); // none left: nothing happens
    log.clear();
    provider.Notify();
    EXPECT_EQ("b", log);
}

TEST_F(CEventProviderTest, AddListenerRefGoesThroughAddListener)
{
    struct CCountingProvider : CEventProvider
    {
        void AddListener(ICommand* listener) override
        {
            ++adds;
            CEventProvider::AddListener(listener);
        }
        int adds = 0;
    } counting;
    CRecorder a(log, "a");
    IEventProvider& asInterface = counting;
    asInterface.AddListenerRef(&a);
    EXPECT_EQ(1, counting.adds);
    counting.Notify();
    EXPECT_EQ("a", log);
}

TEST_F(CEventProviderTest, RemoveAndDeleteListenerDeletesOnceAndNullsThePointer)
{
    int destroyed = 0;
    ICommand* listener = new CRecorder(log, "a", &destroyed);
    provider.AddListener(listener);
    provider.AddListener(listener);

    ICommand* none = nullptr;
    provider.RemoveAndDeleteListener(none, true);
    provider.Notify();
    EXPECT_EQ("aa", log);

    provider.RemoveAndDeleteListener(listener, true);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(nullptr, listener);
    log.clear();
    provider.Notify();
    EXPECT_EQ("", log);

    CRecorder kept(log, "k", &destroyed);
    ICommand* keptPointer = &kept;
    provider.AddListener(keptPointer);
    provider.RemoveAndDeleteListener(keptPointer, false);
    EXPECT_EQ(&kept, keptPointer);
    EXPECT_EQ(1, destroyed);
}

TEST_F(CEventProviderTest, DestroyingTheProviderDeletesNoListener)
{
    int destroyed = 0;
    CRecorder a(log, "a", &destroyed);
    {
        CEventProvider local;
        local.AddListener(&a);
        local.AddListener(&a);
    }
    EXPECT_EQ(0, destroyed);
}

TEST_F(CEventProviderTest, NullListenerIsIgnored)
{
    CRecorder a(log, "a");
    provider.AddListener(nullptr);
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("a", log);
}

TEST_F(CEventProviderTest, ListenerAddedDuringNotificationRunsInTheSameNotification)
{
    CRecorder a(log, "a"), b(log, "b");
    a.action = [&]
    {
        if (a.runs == 1)
            provider.AddListener(&b);
    };
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("ab", log);
}

// Each row: which listener (of a, b, c) notifies the provider again on its first run.
TEST_F(CEventProviderTest, NestedNotificationSkipsRunningListenersAndOuterWalkGoesOn)
{
    struct
    {
        int notifier;
        const char* expected;
    } const cases[] = {
        {0, "abcbc"}, // a is running: the nested walk runs b and c, then the outer one does
        {1, "abacc"}, // b is running: a and c run nested, then c once more
        {2, "abcab"}, // c is running: a and b run nested, then the outer walk ends
    };
    for (const auto& row : cases)
    {
        log.clear();
        CEventProvider local;
        CRecorder listeners[] = {{log, "a"}, {log, "b"}, {log, "c"}};
        CRecorder& notifier = listeners[row.notifier];
        notifier.action = [&]
        {
            if (notifier.runs == 1)
                local.Notify();
        };
        for (CRecorder& listener : listeners)
            local.AddListener(&listener);
        local.Notify();
        EXPECT_EQ(row.expected, log) << "notifier " << row.notifier;
    }
}

TEST_F(CEventProviderTest, ListenerNotifyingItsOwnProviderIsNotReentered)
{
    CRecorder a(log, "a");
    a.action = [&] { provider.Notify(); };
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("a", log);
    EXPECT_EQ(1, a.runs);
}

TEST_F(CEventProviderTest, LaterListenerRemovedDuringNotificationDoesNotRun)
{
    CRecorder a(log, "a"), b(log, "b"), c(log, "c");
    a.action = [&] { provider.RemoveListener(&b); };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    provider.Notify();
    EXPECT_EQ("ac", log);
    log.clear();
    provider.Notify();
    EXPECT_EQ("ac", log);
}

TEST_F(CEventProviderTest, ListenerDeletingItselfWhileRunningLeavesTheWalkGoingOn)
{
    int destroyed = 0;
    ICommand* self = nullptr;
    CRecorder* a = new CRecorder(log, "a", &destroyed);
    a->action = [&] { provider.RemoveAndDeleteListener(self, true); };
    self = a;
    CRecorder b(log, "b");
    provider.AddListener(self);
    provider.AddListener(self);
    provider.AddListener(&b);
    provider.Notify();
    EXPECT_EQ("ab", log);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(nullptr, self);
    log.clear();
    provider.Notify();
    EXPECT_EQ("b", log);
}

TEST_F(CEventProviderTest, NextListenerDeletedDuringNotificationIsNeverTouched)
{
    int destroyed = 0;
    CRecorder a(log, "a");
    ICommand* b = new CRecorder(log, "b", &destroyed);
    CRecorder c(log, "c");
    a.action = [&] { provider.RemoveAndDeleteListener(b, true); };
    provider.AddListener(&a);
    provider.AddListener(b);
    provider.AddListener(&c);
    provider.Notify();
    EXPECT_EQ("ac", log);
    EXPECT_EQ(1, destroyed);
}

TEST_F(CEventProviderTest, EntryRemovedInNestedWalkUnderOuterWalkLeavesOuterWalkValid)
{
    // The outer walk stands on a's entry while a notifies again; in the nested walk b deletes
    // a. The outer walk must go on from a's entry without calling a again.
    int destroyed = 0;
    ICommand* aPointer = nullptr;
    CRecorder* a = new CRecorder(log, "a", &destroyed);
    aPointer = a;
    CRecorder b(log, "b"), c(log, "c");
    a->action = [&] { provider.Notify(); };
    b.action = [&] { provider.RemoveAndDeleteListener(aPointer, true); };
    provider.AddListener(aPointer);
    provider.AddListener(&b);
    provider.AddListener(&c);
    provider.Notify();
    EXPECT_EQ("abcbc", log);
    EXPECT_EQ(1, destroyed);
}

TEST_F(CEventProviderTest, ListenerRemovedAndAddedAgainDuringNotificationRunsAtTheEnd)
{
    CRecorder a(log, "a"), b(log, "b"), c(log, "c");
    a.action = [&]
    {
        if (a.runs == 1)
        {
            provider.RemoveListener(&b);
            provider.AddListener(&b);
        }
    };
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    provider.Notify();
    EXPECT_EQ("acb", log);
    log.clear();
    provider.Notify();
    EXPECT_EQ("acb", log);
}

// A long list finds its entries through an index rather than a walk: the rules above hold at
// every length, the ones around the length where the index is made included.
TEST_F(CEventProviderTest, LongListsKeepTheRulesOfShortOnes)
{
    for (const int length : {2, 31, 32, 33, 34, 64, 3000})
    {
        SCOPED_TRACE(length);
        std::string runs;
        CEventProvider list;
        std::vector<std::unique_ptr<CRecorder>> fill;
        for (int i = 0; i < length; ++i)
            fill.push_back(std::make_unique<CRecorder>(runs, "."));
        CRecorder twice(runs, "t"), late(runs, "l"), self(runs, "s"), again(runs, "a");
        // "t" stands first and in the middle; "s" removes itself and "l" (after it) while
        // running; "a" is removed and added again during the walk, so it runs at the end.
        list.AddListener(&twice);
        list.AddListener(&self);
        for (int i = 0; i < length / 2; ++i)
            list.AddListener(fill[size_t(i)].get());
        list.AddListener(&twice);
        list.AddListener(&again);
        for (int i = length / 2; i < length; ++i)
            list.AddListener(fill[size_t(i)].get());
        list.AddListener(&late);
        self.action = [&]
        {
            list.RemoveListener(&self);
            list.RemoveListener(&late);
            list.RemoveListener(&again);
            list.AddListener(&again);
        };
        // Every other filler leaves before the walk.
        for (int i = 0; i < length; i += 2)
            list.RemoveListener(fill[size_t(i)].get());
        const std::string fillers(size_t(length / 2), '.');
        const std::string firstHalf(size_t((length / 2) / 2), '.');
        list.Notify();
        EXPECT_EQ("ts" + firstHalf + "t" + fillers.substr(firstHalf.size()) + "a", runs);

        runs.clear();
        list.Notify();
        EXPECT_EQ("t" + firstHalf + "t" + fillers.substr(firstHalf.size()) + "a", runs);

        runs.clear();
        list.RemoveListener(&twice); // both entries
        for (int i = 1; i < length; i += 2)
            list.RemoveListener(fill[size_t(i)].get());
        list.Notify();
        EXPECT_EQ("a", runs);
    }
}
