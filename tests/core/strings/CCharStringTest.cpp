/*
 * Fixes what CCharString holds after each operation: the text, and often the size and capacity as
 * well. Size includes the terminator, so n characters give size n + 1, while size 0 stands for a
 * string that has no text stored; sizes 0 and 1 both read as "". Many cases pass a string its own
 * text as the argument, because an operation that moves or overwrites the buffer too early would
 * lose its source. Number parsing is also checked under a locale with a decimal comma, which
 * CommaLocale sets up and puts back.
 */
#include "core/Core/CCharString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Orvex::Core;

TEST(CCharStringTest, EmptyStringsReadAsEmptyTextWithOrWithoutBuffer)
{
    const CCharString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(0, none.GetSize());
    EXPECT_EQ(0, none.GetCapacity());

    const CCharString blank("");
    // "" is stored as a text of its own, so its terminator counts, while null above gives size 0.
    EXPECT_EQ(1, blank.GetSize());

    // A copy takes over the text and not the missing buffer, so size 0 turns into size 1.
    const CCharString copyOfNone(none);
    EXPECT_EQ(1, copyOfNone.GetSize());

    const CCharString defaulted;
    for (const CCharString* s : {&none, &blank, &copyOfNone, &defaulted})
    {
        ASSERT_NE(nullptr, s->GetString());
        EXPECT_STREQ("", s->GetString());
        EXPECT_STREQ("", s->GetCString());
        EXPECT_EQ(0, s->GetLength());
        EXPECT_TRUE(s->IsEqualTo(nullptr));
        EXPECT_TRUE(s->IsEqualTo(""));
        EXPECT_FALSE(s->IsDifferentFrom(nullptr));
    }
    EXPECT_EQ(none.GetString(), blank.GetString()) << "one shared static empty text";
}

TEST(CCharStringTest, ClearReleasesOnlyWhenAllowed)
{
    CCharString text("hello world");
    text.Clear(false);
    EXPECT_STREQ("", text.GetString());
    EXPECT_EQ(0, text.GetSize());
    // 11 characters and the terminator need 12 bytes. Clear(false) keeps that room for the next
    // text and only resets the size.
    EXPECT_EQ(12, text.GetCapacity());
    text.Clear(true);
    EXPECT_EQ(0, text.GetCapacity());
}

TEST(CCharStringTest, GetCharPointerCoversTheTerminator)
{
    const CCharString text("abc");
    EXPECT_EQ('b', *text.GetCharPointer(1));
    // Valid positions run from 0 to the length, and the last one is the terminator. Position 4 is
    // already outside and gives null.
    EXPECT_EQ('\0', *text.GetCharPointer(3));
    EXPECT_EQ(nullptr, text.GetCharPointer(4));
    EXPECT_EQ(nullptr, text.GetCharPointer(-1));
    // Position 0 can be read even in an empty string.
    EXPECT_EQ('\0', *CCharString().GetCharPointer(0));
}

TEST(CCharStringTest, AssignmentsCopyTheText)
{
    CCharString text("abc");
    text.SetString(nullptr);
    EXPECT_EQ(0, text.GetSize());
    EXPECT_EQ(0, text.GetCapacity());

    text.SetString("a longer text");
    EXPECT_STREQ("a longer text", text.GetString());
    EXPECT_EQ(14, text.GetSize());

    text.AssignWithShrink("ab", false);
    EXPECT_STREQ("ab", text.GetString());
    // The 16 bytes stem from the longer text, whose 14 bytes are rounded up to a multiple of 4.
    // With shrinking allowed, the 3 bytes of "ab" end up in 4.
    EXPECT_EQ(16, text.GetCapacity()) << "no shrink asked";
    text.AssignWithShrink("ab", true);
    EXPECT_EQ(4, text.GetCapacity());

    CCharString other;
    text.Assign(other);
    EXPECT_EQ(1, text.GetSize()) << "an empty other gives size 1";

    other = "xyz";
    text = other;
    // Changed after the assignment to show that text has its own copy.
    other.SetString("changed");
    EXPECT_STREQ("xyz", text.GetString());
    EXPECT_TRUE(text.IsEqualTo("xyz"));

    text.AssignStringWithShrink(other, true);
    EXPECT_STREQ("changed", text.GetString());
}

TEST(CCharStringTest, AttachDetachAndDuplicateHandOverArrays)
{
    char* owned = new char[4];
    std::strcpy(owned, "own");
    // true hands the array over: the string works in it directly and owns it from now on, so it
    // must come from new[].
    CCharString text(owned, true);
    EXPECT_EQ(owned, text.GetString());
    EXPECT_EQ(4, text.GetSize());
    EXPECT_EQ(4, text.GetCapacity());

    char* copied = new char[3];
    std::strcpy(copied, "cp");
    CCharString copy(copied, false);
    EXPECT_NE(copied, copy.GetString());
    // With false the caller keeps the array. Deleting it before the text is compared shows that
    // the string made a copy.
    delete[] copied;
    EXPECT_STREQ("cp", copy.GetString());

    // The array now belongs to the caller and the string is back to size 0. The Attach below gives
    // it away again, so the test has no delete for it.
    char* detached = text.Detach();
    EXPECT_EQ(owned, detached);
    EXPECT_EQ(0, text.GetSize());
    EXPECT_EQ(0, text.GetCapacity());
    EXPECT_STREQ("", text.GetString());

    text.Attach(detached);
    EXPECT_STREQ("own", text.GetString());
    // Attaching null leaves no buffer, so the Detach after it has nothing to give out.
    text.Attach(nullptr);
    EXPECT_EQ(0, text.GetSize());
    EXPECT_EQ(nullptr, text.Detach());

    char* duplicate = copy.Duplicate();
    EXPECT_STREQ("cp", duplicate);
    EXPECT_NE(copy.GetString(), duplicate);
    delete[] duplicate;
    // An empty string also yields an array, and not null, that the caller must delete.
    char* emptyDuplicate = CCharString().Duplicate();
    EXPECT_STREQ("", emptyDuplicate);
    delete[] emptyDuplicate;
}

TEST(CCharStringTest, AppendingOneCharacterAtATimeGrowsByHalfAgain)
{
    CCharString text;
    std::vector<int> capacities;
    for (int i = 0; i < 60; ++i)
    {
        text.Append("x");
        // Notes a capacity only when it changes, which leaves the list of growth steps.
        if (capacities.empty() || capacities.back() != text.GetCapacity())
        {
            capacities.push_back(text.GetCapacity());
        }
    }
    EXPECT_EQ(60, text.GetLength());
    EXPECT_EQ(std::string(60, 'x'), text.GetString());
    // Each step is half again the old capacity, rounded up to a multiple of 4: 12 + 6 = 18 gives
    // 20, and 20 + 10 = 30 gives 32. The last one, 72, has room for the 61 bytes of 60 characters.
    EXPECT_EQ((std::vector<int>{4, 8, 12, 20, 32, 48, 72}), capacities);
}

TEST(CCharStringTest, AppendVariants)
{
    CCharString text;
    text.Append(nullptr);
    text.Append("");
    EXPECT_EQ(0, text.GetSize()) << "null and empty texts append nothing";

    text.Append("ab");
    text.AppendString(CCharString("cd"));
    // The length counts, not the terminator, so only "ef" is taken.
    text.AppendBuffer("efgh", 2);
    EXPECT_STREQ("abcdef", text.GetString());
    EXPECT_EQ(7, text.GetSize());

    CCharString fromEmpty;
    // Append("") above leaves size 0, but appending an empty CCharString stores a terminator and
    // gives size 1. AppendBuffer with length 0 does the same.
    fromEmpty.AppendString(CCharString());
    EXPECT_EQ(1, fromEmpty.GetSize());
    CCharString buffered;
    buffered.AppendBuffer("xyz", 0);
    EXPECT_EQ(1, buffered.GetSize()) << "size becomes length + 1";
    buffered.AppendBuffer("xyz", 3);
    EXPECT_STREQ("xyz", buffered.GetString());
}

TEST(CCharStringTest, SelfAppendBehavesAsIfCopiedFirst)
{
    CCharString text("abcdefgh");
    // The first copied character lands on the terminator of the source, so the length has to be
    // taken before copying starts, or the end would be lost.
    text.AppendString(text);
    EXPECT_STREQ("abcdefghabcdefgh", text.GetString());
    EXPECT_EQ(16, text.GetLength());

    CCharString own("0123456789");
    own.Append(own.GetString());
    EXPECT_STREQ("01234567890123456789", own.GetString());

    CCharString tail("0123456789");
    // Position 7 points at "789" inside the buffer that has to grow, so the pointer is stale once
    // the text moves.
    tail.Append(tail.GetCharPointer(7));
    EXPECT_STREQ("0123456789789", tail.GetString());

    CCharString bytes("abc");
    bytes.AppendBuffer(bytes.GetString() + 1, 2);
    EXPECT_STREQ("abcbc", bytes.GetString());

    // Growth from a tiny capacity forces a reallocation in every case above.
    CCharString small("ab");
    // Each pass doubles the text: 2 characters become 4, 8, 16, 32 and, after the fifth, 64.
    for (int i = 0; i < 5; ++i)
    {
        small.AppendString(small);
    }
    EXPECT_EQ(64, small.GetLength());
    EXPECT_EQ(0, std::strncmp("abababab", small.GetString(), 8));
}

TEST(CCharStringTest, SelfAssignmentsBehaveAsIfCopiedFirst)
{
    CCharString text("hello world");
    // Source and target overlap: "world" starts at position 6 of the buffer it is written into.
    text.SetString(text.GetCharPointer(6));
    EXPECT_STREQ("world", text.GetString());

    text = text;
    EXPECT_STREQ("world", text.GetString());

    text.AssignLeft(text, 3);
    EXPECT_STREQ("wor", text.GetString());

    CCharString sub("abcdefghijklmnop");
    // Both ends belong to the range, so 4 to 6 gives the three characters "efg".
    sub.AssignSubString(sub, 4, 6);
    EXPECT_STREQ("efg", sub.GetString());

    CCharString out("0123456789");
    // The string is source and result at once, so it must not be cleared before the range is
    // copied.
    out.GetSubString(2, 4, out);
    EXPECT_STREQ("234", out.GetString());

    CCharString shrink("a text long enough to shrink");
    // Shrinking moves the text to a smaller buffer while the source, "ink" at position 25, still
    // lies in the old one. It has to be copied before that one is freed.
    shrink.AssignWithShrink(shrink.GetCharPointer(25), true);
    EXPECT_STREQ("ink", shrink.GetString());
}

TEST(CCharStringTest, InsertPlacesTextBeforeThePosition)
{
    struct Case
    {
        const char* start;
        const char* inserted;
        int position;
        const char* expected;
    };
    // Positions 0 to the length are accepted, and the length itself appends. Any other position,
    // or a null or empty text, leaves the string as it was.
    const Case cases[] = {
        {"abc", "XY", 0, "XYabc"}, {"abc", "XY", 1, "aXYbc"}, {"abc", "XY", 3, "abcXY"},
        {"abc", "XY", 4, "abc"},   {"abc", "XY", -1, "abc"},  {"abc", nullptr, 1, "abc"},
        {"", "XY", 0, "XY"},       {nullptr, "XY", 0, "XY"},  {nullptr, "XY", 1, ""},
        {"abc", "", 1, "abc"},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.start);
        text.Insert(c.inserted, c.position);
        EXPECT_STREQ(c.expected, text.GetString())
            << "'" << (c.start ? c.start : "(null)") << "' insert at " << c.position;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), text.GetLength());
    }

    CCharString self("abcdef");
    // The source "ef" lies behind the insert position, so making room shifts it as well. The
    // expected text holds the letters as they stood before the shift.
    self.Insert(self.GetCharPointer(4), 1);
    EXPECT_STREQ("aefbcdef", self.GetString());
}

TEST(CCharStringTest, ReplaceCountsAndRewritesEveryOccurrence)
{
    struct Case
    {
        const char* start;
        const char* pattern;
        const char* replacement;
        int expectedCount;
        const char* expected;
    };
    // Matches are taken from the left and do not overlap: "aaaa" holds "aa" twice, "aaa" holds it
    // once and keeps its last letter. An empty or null pattern matches nothing and gives 0.
    const Case cases[] = {
        {"aXa", "a", "bb", 2, "bbXbb"},
        {"aaaa", "aa", "b", 2, "bb"},
        {"aaa", "aa", "", 1, "a"},
        {"hello", "xyz", "q", 0, "hello"},
        {"hello", "", "q", 0, "hello"},
        {"hello", nullptr, "q", 0, "hello"},
        {"a.b.c", ".", "::", 2, "a::b::c"},
        {"abc", "abc", "", 1, ""},
        {"abab", "ab", "", 2, ""},
        {"", "a", "b", 0, ""},
        {"path/to/file", "/", "\\", 2, "path\\to\\file"},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.start);
        EXPECT_EQ(c.expectedCount, text.Replace(c.pattern, c.replacement))
            << c.start << " / " << (c.pattern ? c.pattern : "(null)");
        EXPECT_STREQ(c.expected, text.GetString()) << c.start;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), text.GetLength()) << c.start;
    }
}

TEST(CCharStringTest, ReplaceToEmptyReleasesTheBuffer)
{
    CCharString text("abc");
    // With nothing left the string returns to size 0 without a buffer, not to a stored empty text
    // of size 1.
    EXPECT_EQ(1, text.Replace("abc", ""));
    EXPECT_EQ(0, text.GetSize());
    EXPECT_EQ(0, text.GetCapacity());

    CCharString grown("x-y");
    // The new buffer fits exactly: "x---y" and its terminator take 6 bytes, without the rounding
    // to 8 that growth by Append would bring.
    EXPECT_EQ(1, grown.Replace("-", "---"));
    EXPECT_EQ(6, grown.GetSize());
    EXPECT_EQ(6, grown.GetCapacity()) << "size and capacity become the new size";
}

TEST(CCharStringTest, ReplaceWithArgumentsFromItsOwnText)
{
    CCharString text("ab-ab-ab");
    // The pattern is the last "ab" of the text itself. It must stay readable until the third match
    // is found, although the text is being rewritten.
    EXPECT_EQ(3, text.Replace(text.GetCharPointer(6), "xyz"));
    EXPECT_STREQ("xyz-xyz-xyz", text.GetString());

    CCharString doubled("ab");
    // The replacement contains the pattern, so the count of 1 also shows that inserted text is not
    // searched again.
    EXPECT_EQ(1, doubled.Replace("ab", doubled.GetString()));
    EXPECT_STREQ("ab", doubled.GetString());
}

TEST(CCharStringTest, SubStringsLeftPartsAndTruncation)
{
    const CCharString source("abcdef");
    CCharString text;

    // The end of the range is cut back to the last character, so 2 to 100 gives the four from
    // position 2 on.
    text.AssignSubString(source, 2, 100);
    EXPECT_STREQ("cdef", text.GetString());
    EXPECT_EQ(4, text.GetLength());

    text.AssignSubString(source, 6, 8);
    EXPECT_STREQ("", text.GetString());
    EXPECT_EQ(0, text.GetCapacity()) << "first beyond the source empties with shrink";

    text.SetString("something");
    // The range ends before it starts and is therefore empty; false keeps the buffer that held
    // "something".
    text.AssignSubString(source, 3, 1, false);
    EXPECT_STREQ("", text.GetString());
    EXPECT_NE(0, text.GetCapacity()) << "an empty range uses the caller's flag";

    source.GetSubString(1, 2, text);
    EXPECT_STREQ("bc", text.GetString());

    CCharString left;
    left.AssignLeft(CCharString("abc"), 100);
    EXPECT_STREQ("abc", left.GetString());
    EXPECT_EQ(3, left.GetLength());
    left.AssignLeft(source, 2);
    EXPECT_STREQ("ab", left.GetString());
    // Taking no characters drops the buffer even with false, unlike the empty range above.
    left.AssignLeft(source, 0, false);
    EXPECT_EQ(0, left.GetSize());
    EXPECT_EQ(0, left.GetCapacity());

    CCharString truncated("abcdef");
    truncated.Truncate(10);
    EXPECT_STREQ("abcdef", truncated.GetString());
    truncated.Truncate(3);
    EXPECT_STREQ("abc", truncated.GetString());
    EXPECT_EQ(4, truncated.GetSize());
    // A negative length counts as 0. The terminator stays, so the size is 1 and not 0.
    truncated.Truncate(-5);
    EXPECT_STREQ("", truncated.GetString());
    EXPECT_EQ(1, truncated.GetSize());
}

TEST(CCharStringTest, ReserveMakesRoomWithoutChangingTheText)
{
    CCharString empty;
    // The argument counts characters, so the terminator comes on top: 50 needs at least 51 bytes.
    // The string without text also gets its terminator, hence size 1.
    empty.Reserve(50);
    EXPECT_EQ(1, empty.GetSize());
    EXPECT_GE(empty.GetCapacity(), 51);
    EXPECT_STREQ("", empty.GetString());

    CCharString text("keep me");
    text.Reserve(30);
    EXPECT_STREQ("keep me", text.GetString());
    EXPECT_EQ(8, text.GetSize());
    EXPECT_GE(text.GetCapacity(), 31);

    // Reserving less than the text, with shrink allowed, must not cut it.
    CCharString longText("a text of some thirty characters");
    longText.Reserve(2, true);
    EXPECT_STREQ("a text of some thirty characters", longText.GetString());
}

TEST(CCharStringTest, FormatFitsReservedRoomAndGrowsBeyondIt)
{
    CCharString text;
    text.Reserve(50);
    const int reserved = text.GetCapacity();
    // How a pointer is printed depends on the platform, so only the last character and the
    // unchanged capacity are checked.
    text.Format("%p_", static_cast<void*>(&text));
    EXPECT_EQ(reserved, text.GetCapacity()) << "reserved room is used in place";
    EXPECT_EQ('_', text.GetString()[text.GetLength() - 1]);

    text.Format("%d-%s", 42, "x");
    EXPECT_STREQ("42-x", text.GetString());
    EXPECT_EQ(5, text.GetSize());

    // Far beyond any reserved room: bounded, grown, complete.
    const std::string big(1000, 'q');
    CCharString small;
    small.Format("<%s>", big.c_str());
    EXPECT_EQ(1002, small.GetLength());
    EXPECT_EQ("<" + big + ">", small.GetString());

    CCharString self("abc");
    // Both arguments point into the string being formatted. Writing the result straight over it
    // would destroy them while they are still being read.
    self.Format("%s%s", self.GetString(), self.GetString());
    EXPECT_STREQ("abcabc", self.GetString());

    CCharString blank("x");
    blank.Format("%s", "");
    EXPECT_STREQ("", blank.GetString());
    EXPECT_EQ(1, blank.GetSize());
}

TEST(CCharStringTest, ToLowerFoldsAsciiAndLeavesOtherBytes)
{
    // The escaped bytes are the capitals Ä and Ö in UTF-8. They stay, because only A to Z are
    // folded and a change to a single byte would turn them into other characters.
    CCharString text("MiXeD 123 \xC3\x84\xC3\x96 END");
    text.ToLower();
    EXPECT_STREQ("mixed 123 \xC3\x84\xC3\x96 end", text.GetString());
    CCharString empty;
    empty.ToLower();
    EXPECT_STREQ("", empty.GetString());
}

TEST(CCharStringTest, ToDoubleNeedsANumericPrefix)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // Leading blanks are skipped and whatever follows the number is ignored, so "  -1e3xyz" gives
    // -1000 and "0.5,7" ends at the comma. Without a number in front the answer is false.
    const Case cases[] = {{"3.25", true, 3.25}, {"  -1e3xyz", true, -1000.0}, {"abc", false, 0.0},
                          {"", false, 0.0},     {nullptr, false, 0.0},        {"0.5,7", true, 0.5}};
    for (const Case& c : cases)
    {
        double value = 0.0;
        EXPECT_EQ(c.ok, CCharString(c.text).ToDouble(value)) << (c.text ? c.text : "(null)");
        // What value holds after a failure is left open here.
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(c.value, value) << c.text;
        }
    }
}

namespace
{

// Switches LC_ALL to a locale with a decimal comma for the test's lifetime, building one with
// localedef when the machine has none installed.
class CommaLocale
{
public:
    CommaLocale()
    {
        // Called with null, setlocale only reports the current locale. The text belongs to the C
        // library and a later call may change it, hence the copy.
        const char* previous = std::setlocale(LC_ALL, nullptr);
        saved = previous ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        {
            if (Use(name))
            {
                return;
            }
        }
        // The C library remembers a failed look-up: build the locale before the one attempt.
        const std::string folder = std::string(ORVEX_TEST_BINARY_DIR) + "/locales";
        const std::string built = folder + "/de_DE.UTF-8";
        // Built beside its place and moved there whole: test processes running side by side may
        // build it at the same time, and none may find it half written.
        const std::string building = built + ".part" + std::to_string(getpid());
        const std::string command = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" +
                                    building + "' >/dev/null 2>&1";
        // Looks for a file inside the finished folder, so a locale built by another process or in
        // an earlier run is used as well.
        const auto ready = [&] { return access((built + "/LC_NUMERIC").c_str(), R_OK) == 0; };
        // Read from left to right: build only if no finished locale is there, and rename only if
        // localedef succeeded. rename cannot replace a folder that already has contents, so the
        // process that comes second removes its own build.
        if (!ready() && std::system(command.c_str()) == 0 &&
            rename(building.c_str(), built.c_str()) != 0)
        {
            std::error_code ignored; // another process was first
            std::filesystem::remove_all(building, ignored);
        }
        if (ready())
        {
            // LOCPATH tells the C library where to look for locales, so it must be set before Use
            // asks for the name.
            setenv("LOCPATH", folder.c_str(), 1);
            Use("de_DE.UTF-8");
        }
    }

    // Puts the former locale back, or the tests that follow in this process would run with the
    // decimal comma.
    ~CommaLocale() { std::setlocale(LC_ALL, saved.c_str()); }

    bool Active() const { return active; }

private:
    bool Use(const char* name)
    {
        // setlocale takes effect even if the comma check then fails; the next attempt or the
        // destructor replaces that locale.
        active = std::setlocale(LC_ALL, name) != nullptr &&
                 std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        return active;
    }

    std::string saved;
    bool active = false;
};

} // namespace

TEST(CCharStringTest, NumberParsingIgnoresAProcessLocaleWithDecimalComma)
{
    CommaLocale locale;
    if (!locale.Active())
    {
        GTEST_SKIP() << "no locale with a decimal comma can be made on this machine";
    }
    // strtod follows the locale. If it stopped at the comma and gave 1, the checks below would
    // pass without testing anything.
    ASSERT_EQ(1.5, std::strtod("1,5", nullptr)) << "the locale really uses a decimal comma";

    double value = 0.0;
    EXPECT_TRUE(CCharString("2.75").ToDouble(value));
    EXPECT_DOUBLE_EQ(2.75, value);
    // The result is the number of characters used: 4 for "0.25", but 1 for "1,5".
    EXPECT_EQ(4, ParseDouble("0.25", value));
    EXPECT_DOUBLE_EQ(0.25, value);
    EXPECT_EQ(1, ParseDouble("1,5", value)) << "a comma ends the number";
    EXPECT_DOUBLE_EQ(1.0, value);
}

TEST(CCharStringTest, FindCharLooksFromStartToTheTerminator)
{
    const CCharString text("abcabc");
    struct Case
    {
        char c;
        int start;
        int expected;
    };
    // The terminator can be found too, at 6, even when the search starts right there. A start of 7
    // lies beyond it and gives -1.
    const Case cases[] = {{'b', 0, 1},  {'b', 2, 4},  {'b', 5, -1}, {'\0', 0, 6},
                          {'\0', 6, 6}, {'a', 6, -1}, {'a', 7, -1}, {'z', 0, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, text.FindChar(c.c, c.start))
            << "FindChar('" << c.c << "', " << c.start << ")";
    }
    EXPECT_EQ(0, CCharString().FindChar('\0', 0));
    // The terminator of an empty text is at 0, so a start of 1 is already too far.
    EXPECT_EQ(-1, CCharString().FindChar('\0', 1));
}

TEST(CCharStringTest, ReverseFindCharLooksBackFromStart)
{
    const CCharString text("abcabc");
    struct Case
    {
        char c;
        int start;
        int expected;
    };
    // The character at start is included, so 'a' from 0 gives 0. A start of -1 or 99 lies outside
    // the text and means from the end, so both find the last 'b' at 4.
    const Case cases[] = {{'a', 5, 3},  {'a', 2, 0},  {'a', 0, 0}, {'b', 0, -1},
                          {'b', -1, 4}, {'b', 99, 4}, {'c', 6, 5}, {'z', -1, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, text.ReverseFindChar(c.c, c.start))
            << "ReverseFindChar('" << c.c << "', " << c.start << ")";
    }
}

TEST(CCharStringTest, FindStringAndCountOccurrences)
{
    const CCharString text("one two one");
    EXPECT_EQ(0, text.FindString("one", 0));
    // The first "one" begins before the start position and is passed over; the next begins at 8.
    EXPECT_EQ(8, text.FindString("one", 1));
    EXPECT_EQ(-1, text.FindString("three", 0));
    EXPECT_EQ(-1, text.FindString("e", 11)) << "start >= length";
    EXPECT_EQ(10, text.FindString("e", 10));

    // Counted as Replace counts, without overlaps: two in "aaaa", one in "aaa".
    EXPECT_EQ(2, CCharString("aaaa").CountOccurrences("aa"));
    EXPECT_EQ(1, CCharString("aaa").CountOccurrences("aa"));
    EXPECT_EQ(2, text.CountOccurrences("one"));
    EXPECT_EQ(0, text.CountOccurrences(""));
    EXPECT_EQ(0, text.CountOccurrences(nullptr));
    EXPECT_EQ(0, CCharString().CountOccurrences("a"));
}

TEST(CCharStringTest, ComparisonsUseTheTexts)
{
    const CCharString a("apple");
    const CCharString b("banana");
    const CCharString empty;
    EXPECT_TRUE(a.IsEqual(CCharString("apple")));
    EXPECT_TRUE(a.IsDifferent(b));
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    // A text is not less than itself, which sorting requires of the comparison.
    EXPECT_FALSE(a.IsLess(a));
    EXPECT_TRUE(empty.IsLess(a));
    EXPECT_TRUE(empty.IsEqual(CCharString("")));
    EXPECT_TRUE(a.IsDifferentFrom(nullptr));
    EXPECT_TRUE(a == CCharString("apple"));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
}

TEST(CCharStringTest, MovedFromStringIsEmpty)
{
    CCharString source("moving");
    CCharString target(std::move(source));
    EXPECT_STREQ("moving", target.GetString());
    // The standard asks only for a valid state after a move; this class promises more, an empty
    // string that can be filled again, as the Append below shows.
    EXPECT_STREQ("", source.GetString());

    CCharString other("old");
    other = std::move(target);
    EXPECT_STREQ("moving", other.GetString());
    EXPECT_STREQ("", target.GetString());
    target.Append("reused");
    EXPECT_STREQ("reused", target.GetString());
}
