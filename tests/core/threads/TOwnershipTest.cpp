/*
 * Checks a holder that keeps an object together with an int flag saying whether it owns it.
 * Deletions are counted by the held commands themselves, so each test can tell an owned object
 * from a borrowed one.
 */
#include "core/Core/TOwnership.h"

#include "ThreadTestFakes.h"

#include <gtest/gtest.h>

using Orvex::Core::ICommand;
using Orvex::Core::TOwnership;
using OrvexTest::CFunctionCommand;

TEST(TOwnershipTest, DeletesOnlyWhenTheFlagIsOne)
{
    struct Case
    {
        int owned;
        int expectedDeletions;
    };
    // Only exactly 1 means owned; 2 and -1 count as borrowed, so the flag is not a plain true or
    // false.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{-1, 0}})
    {
        std::atomic<int> deletions{0};
        CFunctionCommand* command = new CFunctionCommand(nullptr, &deletions);
        {
            TOwnership<ICommand> holder(command, c.owned);
            // The command inherits ICommand virtually, so its base may lie at another address; the
            // cast goes through ICommand first.
            EXPECT_EQ(holder.GetObject(), static_cast<void*>(static_cast<ICommand*>(command)));
        }
        EXPECT_EQ(deletions.load(), c.expectedDeletions) << "owned flag " << c.owned;
        if (c.expectedDeletions == 0)
        {
            delete command;
        }
    }
}

TEST(TOwnershipTest, NullObjectIsFine)
{
    TOwnership<ICommand> holder(nullptr, 1);
    EXPECT_EQ(holder.GetObject(), nullptr);
    EXPECT_EQ(holder.GetConstObject(), nullptr);
}

TEST(TOwnershipTest, SetDeletesThePreviousOwnedObjectButNotTheSameOne)
{
    std::atomic<int> deletions{0};
    CFunctionCommand* first = new CFunctionCommand(nullptr, &deletions);
    CFunctionCommand* second = new CFunctionCommand(nullptr, &deletions);
    TOwnership<ICommand> holder(first, 1);
    // Deleting the previous object here would leave the holder with a dangling pointer.
    holder.Set(first, 1);
    EXPECT_EQ(deletions.load(), 0);
    holder.Set(second, 0);
    EXPECT_EQ(deletions.load(), 1);
    EXPECT_EQ(holder.Detach(), second);
    EXPECT_EQ(holder.Get(), nullptr);
    // It was held as borrowed and then detached, so the test still has to delete it.
    delete second;
}
