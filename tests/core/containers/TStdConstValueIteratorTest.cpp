/*
 * Checks the iterator that exposes the keys of an unordered map as plain character pointers, and
 * the string hash that such a map relies on. Unlike the two-way list iterator, this one has no
 * current element until First.
 */
#include "core/Containers/TStdConstValueIterator.h"
#include "core/CoreUtilities/CCharStringHash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_map>

using namespace Orvex;

namespace
{

// Hash and equality must agree: keys that compare equal need the same hash, or lookups would miss
// them.
typedef std::unordered_map<Core::CCharString, int, CoreUtilities::CCharStringHash,
                           CoreUtilities::CCharStringEquals>
    CNameMap;
typedef Containers::TStdConstValueIterator<
    const char*, CNameMap, Containers::TStdPairFirstValueAccess<const char*, CNameMap::value_type>>
    CNameIterator;

} // namespace

TEST(TStdConstValueIteratorTest, WalksTheKeysOfANameMapOnlyAfterFirst)
{
    CNameMap map;
    map[Core::CCharString("gain")] = 1;
    map[Core::CCharString("Gain")] = 2; // names are case-sensitive
    map[Core::CCharString("rate")] = 3;
    EXPECT_EQ(3u, map.size());

    CNameIterator it(map);
    EXPECT_TRUE(it.IsDone()); // no current element until First
    // An unordered map promises no order, so the names are collected in a sorted set before
    // comparing.
    std::set<std::string> names;
    for (it.First(); !it.IsDone(); it.Next())
        names.insert(it.GetCurrent());
    EXPECT_EQ((std::set<std::string>{"Gain", "gain", "rate"}), names);
    it.Next(); // nothing past the end
    EXPECT_TRUE(it.IsDone());
    it.First();
    it.Reset();
    EXPECT_TRUE(it.IsDone());

    CNameMap empty;
    CNameIterator none(empty);
    none.First();
    EXPECT_TRUE(none.IsDone());
}

TEST(CCharStringHashTest, HashesBytesAsSignedCharsTimesFive)
{
    CoreUtilities::CCharStringHash hash;
    EXPECT_EQ(0u, hash(Core::CCharString("")));
    // Each step multiplies the hash so far by five and adds the next character: 5 * 97 + 98 = 583
    // for "ab".
    EXPECT_EQ(static_cast<size_t>(5 * 'a' + 'b'), hash(Core::CCharString("ab")));
    // A byte above 127 counts as negative: 5 * 'a' - 1 for "a\xFF".
    EXPECT_EQ(static_cast<size_t>(5 * 'a') - 1, hash(Core::CCharString("a\xFF")));
}
