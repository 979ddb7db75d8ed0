#include "core/CoreUtilities/ShortenText.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::Core::CCharString;
using Orvex::SkinEngine::ShortenText;

namespace
{

std::string Shorten(const char* text, int maxLength)
{
    return ShortenText(CCharString(text), maxLength).GetString();
}

} // namespace

TEST(ShortenText, RemovesCharactersInTheOrderOfPreference)
{
    struct Case
    {
        const char* text;
        int maxLength;
        const char* result;
    };
    const Case cases[] = {
        {"Mix Dry Wet", 10, "Mix DryWet"},  // only the rightmost space goes
        {"Feedback Amount", 8, "FdbkAmnt"}, // vowels, then an inner lowercase letter
        {"Gain (dB)", 6, "Gn(dB)"},         // parentheses stay
        {"L.F.O. Rate", 6, "LFORat"},       // punctuation, then a vowel of the next word
        {"Low-pass Cutoff", 8, "LwpsCtff"}, // hyphen, vowels, then one of the doubled s
        {"XYZW", 2, "XY"},                  // nothing removable: the final cut
        {"Abcd", 2, "Ad"},                  // inner letters before the last one
        {"Abcd", 1, "A"},                   // then the last; never the first
        {"Phaser", 6, "Phaser"},            // fits exactly
        {"Phaser", 40, "Phaser"},           //
        {"A B", 2, "AB"},                   // one too long with a space
        {"  Wide   gap  ", 9, "  Widegap"}, // enough spaces, the rightmost go
        {"  Wide   gap  ", 6, "Widgap"},    // every space goes, empty words dropped
        {"a", 0, ""},                       // the first character goes only by the cut
        {"Abc", -3, ""},                    //
        {"SK Phaser (Stereo)", 16, "SKPhaser(Stereo)"},
        {"SK Phaser (Stereo)", 8, "SKP(Str)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shorten(c.text, c.maxLength), c.result) << c.text << " to " << c.maxLength;
}

TEST(ShortenText, ResultNeverExceedsTheMaximum)
{
    const char* texts[] = {"Skarvel Phaser (Stereo)", "ooooooooo", "a.b.c.d.e.f",
                           "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"};
    for (const char* text : texts)
    {
        for (int maxLength = 0; maxLength <= 12; ++maxLength)
        {
            EXPECT_LE(Shorten(text, maxLength).size(), static_cast<std::size_t>(maxLength))
                << text << " to " << maxLength;
        }
    }
}

TEST(ShortenText, BytesAbove127AreNeverLettersOrPunctuation)
{
    // "\xe9\xe9" is doubled; the lone "\xb7" (not punctuation) goes only with the final cut.
    EXPECT_EQ(Shorten("x\xe9\xe9\xb7", 3), "x\xe9\xb7");
    EXPECT_EQ(Shorten("X\xb7\xb7\xb7Y", 2), "X\xb7");
}
