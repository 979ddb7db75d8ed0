/*
 * Checks that an int is written as decimal text over whatever the string held, and that the last
 * argument decides whether the string may give up spare capacity.
 */
#include "core/Core/IntToString.h"

#include "core/Core/CCharString.h"

#include <gtest/gtest.h>

#include <climits>

using Orvex::Core::CCharString;
using Orvex::Core::IntToString;

TEST(IntToString, WritesPlainDecimalDigits)
{
    struct Case
    {
        int value;
        const char* text;
    };
    // INT_MIN matters because its magnitude does not fit in an int, so simply negating it would
    // overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {1234567, "1234567"},
        {10, "10"},
        {-1, "-1"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases)
    {
        // Starting from other text shows that the number replaces it and is not appended.
        CCharString text("previous");
        IntToString(c.value, text, false);
        EXPECT_STREQ(text.GetString(), c.text) << c.value;
    }
}

TEST(IntToString, ReplacesALongerTextAndShrinksOnlyWhenAllowed)
{
    CCharString kept("a text much longer than any number");
    const int capacity = kept.GetCapacity();
    IntToString(12, kept, false);
    EXPECT_STREQ(kept.GetString(), "12");
    EXPECT_EQ(kept.GetLength(), 2);
    // Without permission to shrink, the larger buffer stays for reuse.
    EXPECT_EQ(kept.GetCapacity(), capacity);

    CCharString shrunk("a text much longer than any number");
    IntToString(12, shrunk, true);
    EXPECT_STREQ(shrunk.GetString(), "12");
    EXPECT_LT(shrunk.GetCapacity(), capacity);
}
