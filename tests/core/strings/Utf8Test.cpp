/*
 * Tests decoding, repair, stepping and cutting of UTF-8 against a shared table of byte strings. A
 * table row goes through conversion to UTF-16, repair to well-formed text and stepping in both
 * directions, and the results are checked against one another as well as against the expected
 * text. Two further tests cover codes that have no encoding and byte offsets that fall inside a
 * character. The rule behind the expected values is that a malformed byte counts as one character
 * and reads as one U+FFFD.
 */
#include "core/Core/Utf8.h"
#include "core/Core/StringFunctions.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvex::Core;

namespace
{

// Must stay above kCases: objects in one file are initialized in order of definition, and the
// table builds its strings from this one.
const std::u16string R = u"\uFFFD";

struct SCase
{
    const char* name;
    std::string bytes;
    std::u16string read; // the characters the bytes read as
};

// Every malformed byte is one U+FFFD and reading goes on at the next byte.
const SCase kCases[] = {
    {"ascii", "Ab1", u"Ab1"},
    {"two bytes", "\xC3\xA9", u"\u00E9"},
    {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
    {"four bytes", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
    {"highest code", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"first after the surrogates", "\xEE\x80\x80", u"\uE000"},
    {"stray continuation", "a\x80z", u"a" + R + u"z"},
    {"lone lead at the end", "a\xC3", u"a" + R},
    {"cut three-byte sequence", "\xE2\x82z", R + R + u"z"},
    {"cut four-byte sequence at the end", "\xF0\x9F\x8E", R + R + R},
    {"lead followed by a lead", "\xC3\xC3\xA9", R + u"\u00E9"},
    {"overlong two bytes", "\xC0\x91", R + R},
    {"overlong slash", "\xC1\xAF", R + R},
    {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", R + R + R + R},
    {"high surrogate", "\xED\xA0\x80", R + R + R},
    {"low surrogate", "\xED\xBF\xBF", R + R + R},
    {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
    {"bytes never in UTF-8", "\xFE\xFF", R + R},
    {"malformed between good ones", "\xC3\xA9\xC0\x91\xE2\x82\xAC", u"\u00E9" + R + R + u"\u20AC"},
};

TEST(Utf8Test, EachCaseReadsAsItsCharactersInEveryForm)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.read);
        // The well-formed text is what the bytes read as, and reads the same again.
        const std::string wellFormed = WellFormedUtf8(c.bytes);
        EXPECT_EQ(wellFormed, Utf16ToUtf8(c.read));
        EXPECT_TRUE(IsWellFormedUtf8(wellFormed));
        // Repair changes nothing exactly when the input was well formed: "a\xC3" gains a
        // three-byte U+FFFD, so the check on the original bytes has to say false.
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), wellFormed == c.bytes);
        // Stepping through it meets one boundary per character, forwards and backwards.
        size_t forwards = 0;
        for (size_t at = 0; at < c.bytes.size(); at = NextUtf8Character(c.bytes, at))
            ++forwards;
        size_t backwards = 0;
        for (size_t at = c.bytes.size(); at > 0; at = PreviousUtf8Character(c.bytes, at))
            ++backwards;
        // Counts code points, not UTF-16 units: F0 9F 8E B5 is one step here but two units in
        // c.read, so the size of c.read would not do. The loop ends only if the decoded length is
        // at least 1, for malformed bytes too.
        const std::u32string codes = [&]
        {
            std::u32string out;
            for (size_t at = 0; at < c.bytes.size();)
            {
                const SUtf8Character read = DecodeUtf8(c.bytes, at);
                out += read.code;
                at += read.length;
            }
            return out;
        }();
        EXPECT_EQ(forwards, codes.size());
        EXPECT_EQ(backwards, codes.size());
    }
}

TEST(Utf8Test, CodesWithoutAnEncodedFormAreWrittenAsTheReplacement)
{
    std::string text;
    AppendUtf8(text, 0xD800);
    AppendUtf8(text, 0x110000);
    AppendUtf8(text, 0x10FFFF);
    EXPECT_EQ(text, "\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
    // A high surrogate not followed by a low one, and a low one on its own, are replaced singly
    // while the z between them stays. The z also ends the hex escape; a letter from a to f there
    // would be read as part of it.
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800z\xDC00"), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
}

// A cut keeps well-formed characters whole; a malformed byte is a character of its own, so a cut
// may fall before it.
TEST(Utf8Test, CutsFallBeforeTheCharacterTheyWouldSplit)
{
    const std::string euro = "ab\xE2\x82\xAC";
    EXPECT_EQ(Utf8CharacterStart(euro, 2), 2u);
    EXPECT_EQ(Utf8CharacterStart(euro, 3), 2u);
    EXPECT_EQ(Utf8CharacterStart(euro, 4), 2u);
    // The end of the string is a boundary too and comes back unchanged.
    EXPECT_EQ(Utf8CharacterStart(euro, 5), 5u);
    EXPECT_EQ(Utf8CharacterStart("\xC0\x91", 1), 1u);
    EXPECT_EQ(Utf8CharacterStart("\xED\xA0\x80", 2), 2u);
    EXPECT_EQ(Utf8CharacterStart("\x80\x80\x80\x80", 3), 3u);

    EXPECT_EQ(Utf8CutWithin("ab\xE2\x82\xAC", 3), 2);
    EXPECT_EQ(Utf8CutWithin("ab\xE2\x82\xAC", 4), 2);
    // The character needs four bytes and only three are allowed, so nothing of it is kept.
    EXPECT_EQ(Utf8CutWithin("\xF0\x9F\x8E\xB5z", 3), 0);
    // F4 90 lies past U+10FFFF, so its bytes stand alone and the limit of 2 splits nothing.
    EXPECT_EQ(Utf8CutWithin("\xF4\x90\x80\x80", 2), 2);
    EXPECT_EQ(Utf8CutWithin("\xE2\x82", 1), 1); // the string ends inside the sequence
}

} // namespace
