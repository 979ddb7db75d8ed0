/*
 * Checks that the scoped guard pairs each Lock with an Unlock, and that the section counts
 * entries: its owner may enter again, while other threads get in only after the last matching
 * Unlock. To show that a thread is kept out, a test either waits until the kernel reports it
 * asleep or lets it try without blocking.
 */
#include "core/System/CCriticalSection.h"
#include "core/Core/CAutoLock.h"

#include "WaitTiming.h"
#include "tests/support/TestThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace Orvex;

namespace
{

// Only records the calls, so the order of the guards' scopes can be checked without threads.
class CRecordingLock : public Core::ILock
{
public:
    void Lock() override { calls += "L"; }
    void Unlock() override { calls += "U"; }
    std::string calls;
};

} // namespace

TEST(CCriticalSectionTest, AutoLockScopesNestAndPair)
{
    CRecordingLock lock;
    {
        Core::CAutoLock outer(lock);
        {
            Core::CAutoLock inner(lock);
            EXPECT_EQ("LL", lock.calls);
        }
        EXPECT_EQ("LLU", lock.calls);
    }
    EXPECT_EQ("LLUU", lock.calls);
}

TEST(CCriticalSectionTest, OwnerReentersAndOthersWaitForTheLastUnlock)
{
    System::CCriticalSection section;
    section.Lock();
    section.Lock(); // the same thread does not block itself

    std::atomic<bool> entered(false);
    std::atomic<pid_t> otherId(0);
    OrvexTest::CTestThread other("the other thread entered after the last unlock",
                                 [&]
                                 {
                                     otherId = OrvexTest::ThreadId();
                                     Core::CAutoLock lock(section);
                                     entered = true;
                                 });
    // The owner still holds one entry, so the other thread must go on waiting, whether it reached
    // the lock before or after this call.
    section.Unlock();
    EXPECT_TRUE(WaitUntilBlocked(otherId));
    EXPECT_FALSE(entered.load()) << "free after the first of two unlocks";
    section.Unlock();
    other.Join();
    EXPECT_TRUE(entered.load());
}

TEST(CCriticalSectionTest, TryLockEntersWhenFreeOrOwnedAndRefusesWhileAnotherHolds)
{
    System::CCriticalSection section;
    ASSERT_TRUE(section.TryLock());
    ASSERT_TRUE(section.TryLock());
    // The attempt needs a thread of its own, because TryLock in the owner succeeds. The join comes
    // before the result is read, so a plain bool is enough.
    const auto tryElsewhere = [&]
    {
        bool entered = false;
        std::thread other(
            [&]
            {
                entered = section.TryLock();
                if (entered)
                {
                    // The entry belongs to this thread and must be given back here, before the
                    // thread ends.
                    section.Unlock();
                }
            });
        other.join();
        return entered;
    };
    EXPECT_FALSE(tryElsewhere());
    section.Unlock();
    EXPECT_FALSE(tryElsewhere()) << "free after the first of two unlocks";
    section.Unlock();
    EXPECT_TRUE(tryElsewhere());
}

TEST(CCriticalSectionTest, AutoLockExcludesOtherThreads)
{
    System::CCriticalSection section;
    long long total = 0; // plain on purpose: only the section protects it
    auto work = [&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            Core::CAutoLock lock(section);
            // Enters a second time in each round, so the addition runs at depth two and both
            // guards leave at the end of the body.
            Core::CAutoLock again(section);
            ++total;
        }
    };
    std::thread first(work), second(work);
    first.join();
    second.join();
    // Two threads with 20000 rounds each; an update lost to overlapping threads would make the sum
    // smaller.
    EXPECT_EQ(40000, total);
}
