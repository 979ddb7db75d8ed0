/*
 * Walks a std::list through the two-way iterator interface, forward from First and backward from
 * Last. Stepping off either end leads to the same done state, which only First, Last or Reset
 * leaves in these tests.
 */
#include "core/Containers/TStd2WaysIterator.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using namespace Orvex::Containers;

namespace
{

// Tells the iterator how to turn a list element into the pointer that GetCurrent returns, here the
// element's own address.
struct CAddressOf
{
    static int* Convert(int& element) { return &element; }
};

typedef TStd2WaysIterator<int, std::list<int>, CAddressOf> CIntIterator;

std::string Forward(I2WaysIterator<int>& it)
{
    std::string walk;
    for (it.First(); !it.IsDone(); it.Next())
        walk += std::to_string(*it.GetCurrent());
    return walk;
}

std::string Backward(I2WaysIterator<int>& it)
{
    std::string walk;
    for (it.Last(); !it.IsDone(); it.Previous())
        walk += std::to_string(*it.GetCurrent());
    return walk;
}

} // namespace

TEST(TStd2WaysIteratorTest, WalksBothWaysAndEndsPastEitherEnd)
{
    std::list<int> list{1, 2, 3};
    CIntIterator it(list);
    EXPECT_EQ(1, *it.GetCurrent()); // a new iterator stands on the first element
    EXPECT_EQ("123", Forward(it));
    EXPECT_EQ("321", Backward(it));

    it.First();
    it.Previous(); // stepping back from the first element ends the walk
    EXPECT_TRUE(it.IsDone());
    // GetCurrent gives null once the walk is done, so callers check IsDone before dereferencing.
    EXPECT_EQ(nullptr, it.GetCurrent());
    it.Next(); // nothing past the end
    EXPECT_TRUE(it.IsDone());
    it.Reset();
    EXPECT_EQ(1, *it.GetCurrent());
}

TEST(TStd2WaysIteratorTest, EmptyListIsDoneFromEitherEnd)
{
    std::list<int> list;
    CIntIterator it(list);
    EXPECT_TRUE(it.IsDone());
    // An empty list has no last element, so Last must leave the iterator done.
    it.Last();
    EXPECT_TRUE(it.IsDone());
    it.Previous();
    EXPECT_TRUE(it.IsDone());
}
