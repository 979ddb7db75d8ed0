/*
 * Checks the life of an object shared through holders: building a holder creates nothing, its
 * first GetInstance call counts it, and the object goes when the last counted holder does. The
 * holder count and the tally of live objects are both static, so a test that left a holder alive
 * would upset the counts the next one expects.
 */
#include "core/Core/TSingletonInstance.h"

#include "core/System/CCriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Orvex::Core::Tests
{
namespace
{

class CCountedThing
{
public:
    static CCountedThing* CreateInstance() { return new CCountedThing(); }
    CCountedThing() { ++alive; }
    ~CCountedThing() { --alive; }
    // Atomic because the threaded test may create and destroy objects on several threads.
    static inline std::atomic<int> alive{0};
};

typedef TSingletonInstance<CCountedThing, System::CCriticalSection> THolder;

TEST(TSingletonInstance, HoldersShareOneInstanceThatTheLastDeletes)
{
    auto first = std::make_unique<THolder>();
    THolder second;
    EXPECT_EQ(0, THolder::GetHoldersCount());
    EXPECT_EQ(0, CCountedThing::alive.load());

    CCountedThing* instance = first->GetInstance();
    // Asking the same holder again must not count it twice, so the count stays at 1.
    EXPECT_EQ(instance, first->GetInstance());
    EXPECT_EQ(1, THolder::GetHoldersCount());
    EXPECT_EQ(instance, second.GetInstance());
    EXPECT_EQ(2, THolder::GetHoldersCount());
    EXPECT_EQ(1, CCountedThing::alive.load());

    first.reset();
    EXPECT_EQ(1, CCountedThing::alive.load());
    {
        THolder unused; // never acquired: its release changes nothing
    }
    EXPECT_EQ(1, THolder::GetHoldersCount());
}

TEST(TSingletonInstance, AnInstanceAfterTheLastHolderIsANewOne)
{
    {
        THolder holder;
        holder.GetInstance();
    }
    EXPECT_EQ(0, CCountedThing::alive.load());
    EXPECT_EQ(nullptr, THolder::PeekInstance());
    THolder again;
    EXPECT_NE(nullptr, again.GetInstance());
    // The tally proves a new object exists; comparing addresses would not, as freed memory can be
    // reused.
    EXPECT_EQ(1, CCountedThing::alive.load());
}

TEST(TSingletonInstance, HoldersOnManyThreadsKeepTheCountConsistent)
{
    for (int round = 0; round < 20; ++round)
    {
        std::vector<std::thread> threads;
        std::atomic<CCountedThing*> seen[8];
        for (int i = 0; i < 8; ++i)
            threads.emplace_back(
                [&seen, i]
                {
                    THolder holder;
                    seen[i] = holder.GetInstance();
                    EXPECT_NE(nullptr, seen[i].load());
                });
        // The threads write to seen by reference, so they must end before it leaves scope.
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(0, THolder::GetHoldersCount());
        EXPECT_EQ(0, CCountedThing::alive.load());
    }
}

} // namespace
} // namespace Orvex::Core::Tests
