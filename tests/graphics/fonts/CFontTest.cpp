/*
 * Checks the way from a font description to a CoreText font and back, and how CFont holds the
 * result. Heights are in pixels and CoreText sizes in points, at three quarters of the height.
 * CFont builds its native font when first asked, keeps it until the description changes, and can
 * also adopt a font or hand its own over. CoreText objects follow the usual ownership rule:
 * whoever creates, copies or detaches one must release it, unless a CFont has adopted it.
 */
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>
#include <string>

#include "graphics/CFont.h"
#include "graphics/FontFile.h"
#include "graphics/NativeFont.h"

using namespace Orvex::Graphics;

namespace
{

// Gives an empty string when the font reports no family. The copied CFString belongs to this
// function, so it is released once its text is in the buffer.
std::string FamilyOf(CTFontRef font)
{
    CFStringRef family = CTFontCopyFamilyName(font);
    if (family == nullptr)
        return "";
    char buffer[256] = {};
    CFStringGetCString(family, buffer, sizeof(buffer), kCFStringEncodingUTF8);
    CFRelease(family);
    return buffer;
}

CFontDescription MakeDescription(const char* face, int height, int weight, bool italic)
{
    CFontDescription d;
    d.SetFaceName(face);
    d.SetHeight(height);
    d.SetWeight(weight);
    d.SetItalic(italic);
    return d;
}

} // namespace

TEST(NativeFont, HeightInPixelsBecomesThreeQuartersInPoints)
{
    CTFontRef font = CreateNativeFont(MakeDescription("DejaVu Sans", 16, 700, false));
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(CTFontGetSize(font), 12.0f);
    EXPECT_EQ(FamilyOf(font), "DejaVu Sans");
    // The mask drops the other symbolic trait bits, which depend on the typeface and would spoil
    // an exact comparison.
    EXPECT_EQ(CTFontGetSymbolicTraits(font) & (kCTFontBoldTrait | kCTFontItalicTrait),
              kCTFontBoldTrait);
    CFRelease(font);
}

TEST(NativeFont, OnlyWeight700IsBoldAndItalicAddsTheItalicTrait)
{
    struct CCase
    {
        int weight;
        bool italic;
        CTFontSymbolicTraits traits;
    };
    // Bold needs a weight of exactly 700: both 600 and 800 give a plain font, so this is no "at
    // least" comparison.
    const CCase cases[] = {
        {400, false, 0},
        {600, false, 0},
        {700, false, kCTFontBoldTrait},
        {800, false, 0},
        {400, true, kCTFontItalicTrait},
        {700, true, kCTFontBoldTrait | kCTFontItalicTrait},
    };
    for (const CCase& c : cases)
    {
        CTFontRef font = CreateNativeFont(MakeDescription("DejaVu Sans", 20, c.weight, c.italic));
        ASSERT_NE(font, nullptr) << c.weight;
        EXPECT_EQ(CTFontGetSymbolicTraits(font) & (kCTFontBoldTrait | kCTFontItalicTrait), c.traits)
            << "weight " << c.weight << " italic " << c.italic;
        CFRelease(font);
    }
}

TEST(NativeFont, UnknownFaceGivesTheFallbackAndAnInvalidNameGivesNull)
{
    CTFontRef fallback = CreateNativeFont(MakeDescription("No Such Face Anywhere", 16, 400, false));
    EXPECT_NE(fallback, nullptr);
    // EXPECT_NE lets the test run on after a failure, and CFRelease crashes on null.
    if (fallback != nullptr)
        CFRelease(fallback);
    // Not UTF-8: the name cannot be converted.
    EXPECT_EQ(CreateNativeFont(MakeDescription("\xff\xfe", 16, 400, false)), nullptr);
}

TEST(NativeFont, ReadingAFontSetsEveryAttribute)
{
    CTFontRef font = CreateNativeFont(MakeDescription("DejaVu Serif", 16, 700, true));
    ASSERT_NE(font, nullptr);
    CFontDescription d;
    // These four start away from the values expected below, so the read must overwrite them and
    // cannot pass by leaving them alone.
    d.SetUnderline(true);
    d.SetExtraStyle(true);
    d.SetWidth(7);
    d.SetEscapement(30.0f);
    ReadNativeFontDescription(font, d);
    EXPECT_STREQ(d.GetFaceName(), "DejaVu Serif");
    // The round trip is exact here: 16 pixels became 12 points, and 12 * 4 / 3 is 16 again.
    EXPECT_EQ(d.GetHeight(), 16);
    EXPECT_EQ(d.GetWeight(), 700);
    EXPECT_TRUE(d.IsItalic());
    EXPECT_FALSE(d.IsUnderline());
    EXPECT_FALSE(d.IsExtraStyle());
    EXPECT_EQ(d.GetQuality(), 2);
    EXPECT_EQ(d.GetWidth(), 0);
    EXPECT_EQ(d.GetEscapement(), 0.0f);
    CFRelease(font);
}

TEST(NativeFont, ThirteenPointSystemFontReadsAsHeight17)
{
    // A size of 0.0 asks CoreText for the standard size of the system font.
    CTFontRef font = CTFontCreateUIFontForLanguage(kCTFontUIFontSystem, 0.0, nullptr);
    ASSERT_NE(font, nullptr);
    CFontDescription d;
    ReadNativeFontDescription(font, d);
    // 13 points are 17.33 pixels, stored as the whole number 17. Going back gives 17 * 0.75 =
    // 12.75 points, so this round trip loses a little.
    EXPECT_EQ(d.GetHeight(), 17);
    CFRelease(font);
    CTFontRef back = CreateNativeFont(d);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(CTFontGetSize(back), 12.75f);
    CFRelease(back);
}

TEST(CFont, BuildsItsNativeFontOnDemandAndAgainAfterAChange)
{
    CFont font(MakeDescription("DejaVu Sans", 20, 400, false));
    CTFontRef first = font.GetSystemFont();
    ASSERT_NE(first, nullptr);
    // Without a change in between, the second call returns the font already held.
    EXPECT_EQ(font.GetSystemFont(), first);
    EXPECT_FLOAT_EQ(CTFontGetSize(first), 15.0f);

    font.SetHeight(24);
    CTFontRef second = font.GetSystemFont();
    ASSERT_NE(second, nullptr);
    // The new font is recognised by its size, 24 * 0.75 = 18, not by its pointer: the old one may
    // be gone and its address used again.
    EXPECT_FLOAT_EQ(CTFontGetSize(second), 18.0f);

    // A change outside the same-font test still rebuilds (and the build reads underline).
    font.SetUnderline(true);
    EXPECT_NE(font.GetSystemFont(), nullptr);
}

TEST(CFont, AdoptedFontIsKeptAndItsDescriptionRead)
{
    CTFontRef native = CTFontCreateWithName(CFSTR("DejaVu Sans Mono"), 9.0, nullptr);
    ASSERT_NE(native, nullptr);
    // The CFont takes over the reference created above, which is why the test never releases it.
    CFont font(native);
    EXPECT_EQ(font.GetSystemFont(), native);
    EXPECT_STREQ(font.GetFaceName(), "DejaVu Sans Mono");
    EXPECT_EQ(font.GetHeight(), 12);

    // A null font resets the description to the defaults.
    font.SetSystemFont(nullptr);
    EXPECT_STREQ(font.GetFaceName(), "");
    EXPECT_EQ(font.GetHeight(), 0);
    // Null counts as the current native font, so asking does not build one from the default
    // description.
    EXPECT_EQ(font.GetSystemFont(), nullptr);
}

TEST(CFont, DetachHandsTheNativeFontOver)
{
    CFont font(MakeDescription("DejaVu Sans", 16, 400, false));
    CTFontRef detached = font.DetachSystemFont();
    ASSERT_NE(detached, nullptr);
    // The caller now holds the sole reference and has to release it, as the end of the test does.
    EXPECT_EQ(CFGetRetainCount(detached), 1);
    // Clean and empty afterwards: asking again gives nothing until the description changes.
    EXPECT_EQ(font.GetSystemFont(), nullptr);
    font.SetHeight(18);
    CTFontRef rebuilt = font.GetSystemFont();
    EXPECT_NE(rebuilt, nullptr);
    // The detached font is still alive here, so its address cannot have been reused and the
    // comparison is meaningful.
    EXPECT_NE(rebuilt, detached);
    CFRelease(detached);
}

TEST(CFont, CloneCopiesTheDescriptionButNotTheNativeFont)
{
    CFont font(MakeDescription("DejaVu Sans", 16, 700, true));
    font.SetUnderline(true);
    // The native font is built before cloning, so a clone that merely took over the pointer would
    // be caught below.
    CTFontRef native = font.GetSystemFont();
    IFont* clone = font.Clone();
    ASSERT_NE(dynamic_cast<CFont*>(clone), nullptr);
    EXPECT_STREQ(clone->GetFaceName(), "DejaVu Sans");
    EXPECT_TRUE(clone->IsUnderline());
    EXPECT_TRUE(clone->IsItalic());
    CTFontRef cloneNative = clone->GetSystemFont();
    EXPECT_NE(cloneNative, native);
    EXPECT_FLOAT_EQ(CTFontGetSize(cloneNative), CTFontGetSize(native));
    delete clone;
}

// Loading reports failure whatever the path, an empty one included. Unloading returns nothing to
// check, so the call merely has to come back.
TEST(FontFile, LoadingAlwaysFails)
{
    EXPECT_FALSE(LoadFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_FALSE(LoadFontFile("/no/such/font.ttf"));
    EXPECT_FALSE(LoadFontFile(""));
    UnloadFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}
