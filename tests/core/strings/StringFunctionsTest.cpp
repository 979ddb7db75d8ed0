/*
 * Pins down the edge cases of free functions on C strings: length and equality, number parsing,
 * character searches and wildcard matching. The parsers return how many characters they consumed
 * and pass the number out by reference, while the searches return an index or a distance, with -1
 * for failure. Null text is tried on most of the functions and gives a plain result there.
 */
#include "core/Core/StringFunctions.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Orvex::Core;

TEST(StringFunctionsTest, LengthAndEqualityAcceptNull)
{
    EXPECT_EQ(0, StringLength(nullptr));
    EXPECT_EQ(0, StringLength(""));
    EXPECT_EQ(3, StringLength("abc"));

    EXPECT_TRUE(StringsEqual("abc", "abc"));
    EXPECT_FALSE(StringsEqual("abc", "abd"));
    // Two nulls are equal, but null and "" differ although both have length 0.
    EXPECT_TRUE(StringsEqual(nullptr, nullptr));
    EXPECT_FALSE(StringsEqual(nullptr, ""));
    EXPECT_FALSE(StringsEqual("", nullptr));
}

TEST(StringFunctionsTest, ParseIntReportsTheCharactersConsumed)
{
    struct Case
    {
        const char* text;
        int base;
        int consumed;
        int value;
    };
    // The consumed count starts at the beginning of the text: "  -42abc" gives 5 for two spaces,
    // the sign and two digits, and "0x1A" gives 4 because the prefix counts. A number out of range
    // is still consumed to its last digit.
    const Case cases[] = {
        {"123", 10, 3, 123},
        {"  -42abc", 10, 5, -42},
        {"ff", 16, 2, 255},
        {"0x1A", 16, 4, 26},
        {"777", 8, 3, 511},
        {"xyz", 10, 0, 0},
        {"2147483647", 10, 10, INT_MAX},
        {"99999999999", 10, 11, INT_MAX},  // clamped as a 32-bit strtol would
        {"-99999999999", 10, 12, INT_MIN}, // likewise
    };
    for (const Case& c : cases)
    {
        // No row expects -7, so a value left unwritten shows up. "xyz" consumes nothing yet must
        // store 0, whereas null text leaves the variable alone.
        int value = -7;
        EXPECT_EQ(c.consumed, ParseInt(c.text, value, c.base)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    int untouched = -7;
    EXPECT_EQ(0, ParseInt(nullptr, untouched, 10));
    EXPECT_EQ(-7, untouched);
}

TEST(StringFunctionsTest, ParseDoubleReportsTheCharactersConsumed)
{
    double value = -7.0;
    EXPECT_EQ(3, ParseDouble("2.5x", value));
    EXPECT_DOUBLE_EQ(2.5, value);
    EXPECT_EQ(5, ParseDouble(" 1e-2", value));
    EXPECT_DOUBLE_EQ(0.01, value);
    EXPECT_EQ(0, ParseDouble("none", value));

    double untouched = -7.0;
    EXPECT_EQ(0, ParseDouble(nullptr, untouched));
    EXPECT_DOUBLE_EQ(-7.0, untouched);
}

TEST(StringFunctionsTest, FindCharInStringCountsTheTerminator)
{
    EXPECT_EQ(1, FindCharInString("abc", 'b', 0));
    EXPECT_EQ(-1, FindCharInString("abc", 'b', 2));
    // The terminator at index 3 can be found, even by a search starting on it; a start of 4 lies
    // past it.
    EXPECT_EQ(3, FindCharInString("abc", '\0', 0));
    EXPECT_EQ(3, FindCharInString("abc", '\0', 3));
    EXPECT_EQ(-1, FindCharInString("abc", 'a', 4));
    EXPECT_EQ(-1, FindCharInString(nullptr, 'a', 0));
}

TEST(StringFunctionsTest, ReverseFindCharInStringTreatsStartZeroAsWholeText)
{
    // The backward search includes its start index: from 3, 'b' is found at 3 itself.
    EXPECT_EQ(2, ReverseFindCharInString("abab", 'a', 3));
    EXPECT_EQ(3, ReverseFindCharInString("abab", 'b', 3));
    EXPECT_EQ(0, ReverseFindCharInString("abab", 'a', 1));
    EXPECT_EQ(3, ReverseFindCharInString("bbba", 'a', 0)) << "unlike the member, 0 is the end";
    EXPECT_EQ(3, ReverseFindCharInString("bbba", 'a', 99));
    EXPECT_EQ(-1, ReverseFindCharInString("bbbb", 'a', 0));
    EXPECT_EQ(-1, ReverseFindCharInString(nullptr, 'a', 0));
}

TEST(StringFunctionsTest, FindFirstOfGivesTheDistanceFromStart)
{
    // Results are relative to start: from 2, the ';' at index 3 gives 1. With no match the
    // distance to the end comes back, 7 - 4 = 3, but a start already at the end gives -1.
    EXPECT_EQ(3, FindFirstOf("abc;def", ";,", 0));
    EXPECT_EQ(1, FindFirstOf("abc;def", ";,", 2));
    EXPECT_EQ(3, FindFirstOf("abc;def", "xyz", 4)) << "to the end when none occurs";
    EXPECT_EQ(-1, FindFirstOf("abc", ";", 3));
    EXPECT_EQ(-1, FindFirstOf("", ";", 0));
}

TEST(StringFunctionsTest, HasWildcardNeedsAStar)
{
    EXPECT_TRUE(HasWildcard("dsp.*"));
    EXPECT_FALSE(HasWildcard("dsp.input"));
    EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(StringFunctionsTest, MatchWildcardCases)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        char terminator;
        bool expected;
    };
    // Some rows make the star give up an early match: in "abcbc" against "a*bc" the first "bc" is
    // followed by more text, so the star has to take it and leave the second for the pattern. With
    // '.' as terminator, "abc.def" is compared as "abc".
    const Case cases[] = {
        {"abc", "a*c", true, '\0', true},
        {"abc", "*", true, '\0', true},
        {"abc", "abc*", true, '\0', true},
        {"abc", "*b*", true, '\0', true},
        {"abc", "ab", true, '\0', false},
        {"abc", "abc", true, '\0', true},
        {"abc", "abcd", true, '\0', false},
        {"aab", "*ab", true, '\0', true},
        {"mississippi", "m*iss*ppi", true, '\0', true},
        {"mississippi", "m*iss*ppx", true, '\0', false},
        {"ABC", "a*c", true, '\0', false},
        {"ABC", "a*c", false, '\0', true},
        {"abc", "A*C", false, '\0', true},
        {"abc.def", "abc", true, '.', true},
        {"abc.def", "abd", true, '.', false},
        {"*abc", "*c", true, '\0', false},
        {"", "", true, '\0', true},
        {"", "*", true, '\0', true},
        {"", "a", true, '\0', false},
        {"a", "", true, '\0', false},
        {"dsp.input", "dsp.*", true, '\0', true},
        {"midi.last_message", "dsp.*", true, '\0', false},
        {"abcbc", "a*bc", true, '\0', true},
        {"xaaay", "x*ay", true, '\0', true},
        {"\xC3\x84x", "\xC3\x84*", false, '\0', true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, MatchWildcard(c.text, c.pattern, c.caseSensitive, c.terminator))
            << "'" << c.text << "' against '" << c.pattern << "'"
            << (c.caseSensitive ? "" : " (any case)");
    }
}
