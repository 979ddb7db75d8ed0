/*
 * Exercises a growable array whose capacity policy and element copying are template parameters.
 * SetSize is the centre: it sets count, asks the growth strategy for a capacity, and moves to new
 * storage when that capacity changes. Its second argument permits shrinking and has no effect on
 * growth. The tests read the public data, count and capacity directly, first for the two growth
 * strategies, then for what happens to elements on reallocation, copy, assignment and move.
 */
#include "core/Core/TDynamicVector.h"
#include "core/Core/CCharString.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvex::Core;

namespace
{

using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;
using IntVector = TDynamicVector<int, CStepGrowthStrategy, TEqualOperatorCopier>;
using StringVector = TDynamicVector<CCharString, CStepGrowthStrategy, TEqualOperatorCopier>;

} // namespace

TEST(TDynamicVectorTest, ConstructorAllocatesTheRequestedCount)
{
    IntVector none;
    EXPECT_EQ(nullptr, none.data);
    EXPECT_EQ(0, none.count);
    EXPECT_EQ(0, none.capacity);
    EXPECT_EQ(1, none.growth.step);

    IntVector three(3);
    ASSERT_NE(nullptr, three.data);
    EXPECT_EQ(3, three.count);
    EXPECT_EQ(3, three.capacity);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0, three.data[i]);
    }
}

TEST(TDynamicVectorTest, ExpGrowthOneAtATimeGivesTheDocumentedCapacities)
{
    CharVector vector;
    std::vector<int> capacities;
    for (int n = 1; n <= 72; ++n)
    {
        // Growth takes the larger of n and one and a half times the old capacity, rounded up to a
        // multiple of 4. From 8, n = 9 gives max(9, 12) = 12; from 12, n = 13 gives max(13, 18) =
        // 18, rounded to 20.
        vector.SetSize(n, true);
        if (capacities.empty() || capacities.back() != vector.capacity)
        {
            capacities.push_back(vector.capacity);
        }
        EXPECT_EQ(n, vector.count);
    }
    EXPECT_EQ((std::vector<int>{4, 8, 12, 20, 32, 48, 72}), capacities);
}

TEST(TDynamicVectorTest, ExpShrinksOnlyBelowTwoThirdsAndOnlyWhenAllowed)
{
    struct Case
    {
        int newCount;
        bool release;
        int expectedCapacity;
    };
    const Case cases[] = {
        {7, true, 8},   // below two thirds of 12: rounded up to 4
        {8, true, 12},  // two thirds exactly: kept
        {7, false, 12}, // no release: kept
        {0, true, 0},   // released
        {0, false, 12}, // kept
        {13, false, 20} // growth ignores the flag: max(13, 18) rounded to 20
    };
    for (const Case& c : cases)
    {
        // A new vector for each row, so every case starts from capacity 12.
        CharVector vector(12);
        vector.SetSize(c.newCount, c.release);
        EXPECT_EQ(c.expectedCapacity, vector.capacity)
            << "SetSize(" << c.newCount << ", " << c.release << ")";
        EXPECT_EQ(c.newCount, vector.count);
        EXPECT_EQ(c.expectedCapacity == 0, vector.data == nullptr);
    }
}

TEST(TDynamicVectorTest, StepGrowsByTheStepAndShrinksOnlyMoreThanOneStepBelow)
{
    // The default step is 1. Going from 6 to 5 is just one step below and keeps the storage; going
    // to 3 is more than one and shrinks to exactly the count.
    IntVector five(5);
    five.SetSize(6, false);
    EXPECT_EQ(6, five.capacity);
    five.SetSize(9, false);
    EXPECT_EQ(9, five.capacity) << "a jump larger than the step goes to the count";

    IntVector six(6);
    six.SetSize(5, true);
    EXPECT_EQ(6, six.capacity);
    six.SetSize(3, true);
    EXPECT_EQ(3, six.capacity);
    EXPECT_EQ(3, six.count);

    IntVector kept(6);
    kept.SetSize(3, false);
    EXPECT_EQ(6, kept.capacity);
    EXPECT_EQ(3, kept.count);
}

TEST(TDynamicVectorTest, WiderStepGrowsByAtLeastTheStep)
{
    // With step 8, growth goes to the larger of the count and capacity + 8: 0 to 8, then 8 to 16.
    // A count of 8 is exactly one step below 16 and keeps it; 7 is 9 below, so the capacity drops
    // to 7.
    TDynamicVector<int> vector(0, CStepGrowthStrategy(8));
    vector.SetSize(1, false);
    EXPECT_EQ(8, vector.capacity);
    vector.SetSize(9, false);
    EXPECT_EQ(16, vector.capacity);
    vector.SetSize(8, true);
    EXPECT_EQ(16, vector.capacity) << "not more than one step below";
    vector.SetSize(7, true);
    EXPECT_EQ(7, vector.capacity);
}

TEST(TDynamicVectorTest, ElementsInUseSurviveReallocation)
{
    IntVector vector;
    for (int i = 0; i < 10; ++i)
    {
        vector.SetSize(i + 1, false);
        // Goes through data again after each SetSize, because growing can replace the storage and
        // leave an older pointer dangling.
        vector.data[i] = i * 10;
    }
    vector.SetSize(4, true); // shrinks: keeps the first four
    ASSERT_EQ(4, vector.capacity);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(i * 10, vector.data[i]);
    }
}

TEST(TDynamicVectorTest, NoCopyVectorGivesFreshElementsAfterReallocation)
{
    TNCDynamicVector<int> vector(2);
    vector.data[0] = 7;
    vector.data[1] = 8;
    // Elements last only as long as their storage. A count of 1 fits the capacity of 2, so 7
    // stays; a count of 3 doesn't, and the new storage starts at zero with 7 and 8 gone.
    vector.SetSize(1, false); // same storage
    EXPECT_EQ(7, vector.data[0]);
    vector.SetSize(3, false); // reallocated
    ASSERT_EQ(3, vector.capacity);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0, vector.data[i]);
    }
}

TEST(TDynamicVectorTest, NegativeSizeCountsAsZero)
{
    IntVector vector(3);
    vector.SetSize(-4, true);
    EXPECT_EQ(0, vector.count);
    EXPECT_EQ(0, vector.capacity);
    EXPECT_EQ(nullptr, vector.data);
}

TEST(TDynamicVectorTest, ObjectElementsAreCopiedByAssignment)
{
    StringVector vector;
    vector.SetSize(1, false);
    vector.data[0].SetString("first");
    vector.SetSize(2, false);
    vector.data[1].SetString("second");
    // Second reallocation for "first" and first for "second"; both must arrive through
    // CCharString's assignment, while the added elements start empty.
    vector.SetSize(5, false);
    EXPECT_STREQ("first", vector.data[0].GetString());
    EXPECT_STREQ("second", vector.data[1].GetString());
    EXPECT_STREQ("", vector.data[4].GetString());
}

TEST(TDynamicVectorTest, CopyingAVectorCopiesItsElements)
{
    StringVector original(2);
    original.data[0].SetString("a");
    original.data[1].SetString("b");

    StringVector copy(original);
    // Changing the original after the copy shows that the two don't share elements.
    original.data[0].SetString("changed");
    ASSERT_EQ(2, copy.count);
    EXPECT_STREQ("a", copy.data[0].GetString());
    EXPECT_STREQ("b", copy.data[1].GetString());

    StringVector assigned(7);
    assigned = copy;
    ASSERT_EQ(2, assigned.count);
    EXPECT_STREQ("b", assigned.data[1].GetString());

    // Self-assignment must not release the elements before they have been read.
    assigned = assigned;
    EXPECT_STREQ("a", assigned.data[0].GetString());

    StringVector moved(std::move(assigned));
    EXPECT_EQ(2, moved.count);
    EXPECT_EQ(nullptr, assigned.data);
    EXPECT_EQ(0, assigned.count);
}

TEST(TDynamicVectorTest, SetSizeIsVirtual)
{
    IntVector vector(2);
    vector.data[0] = 5;
    // TNCDynamicVector is the base class and drops elements when it reallocates. Growing from 2 to
    // 10 through this reference keeps the 5 only if the call reaches the derived SetSize.
    TNCDynamicVector<int>& base = vector;
    base.SetSize(10, false);
    EXPECT_EQ(5, vector.data[0]) << "the keeping override must run through the base";
}
