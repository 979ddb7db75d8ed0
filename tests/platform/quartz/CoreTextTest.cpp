#include "QuartzTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
std::string Text(CFStringRef s)
{
    char buffer[256] = "";
    if (s)
        CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
    return buffer;
}

std::string Family(CTFontRef font)
{
    CFStringRef name = CTFontCopyFamilyName(font);
    std::string family = Text(name);
    if (name)
        CFRelease(name);
    return family;
}

// A line of the text in the font, with a foreground colour and an underline style.
CTLineRef MakeLine(const char* text, CTFontRef font, CGColorRef color = nullptr, int underline = 0)
{
    CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    CFNumberRef style = CFNumberCreate(nullptr, kCFNumberIntType, &underline);
    const void* keys[] = {kCTFontAttributeName, kCTUnderlineStyleAttributeName,
                          kCTForegroundColorAttributeName};
    const void* values[] = {font, style, color};
    CFDictionaryRef attributes =
        CFDictionaryCreate(nullptr, keys, values, color ? 3 : 2, &kCFTypeDictionaryKeyCallBacks,
                           &kCFTypeDictionaryValueCallBacks);
    CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
    CTLineRef line = CTLineCreateWithAttributedString(attributed);
    CFRelease(attributed);
    CFRelease(attributes);
    CFRelease(style);
    CFRelease(string);
    return line;
}

// The rows of the bitmap that hold ink, as [first, last]; first > last when there is none.
std::pair<int, int> InkRows(const TestBitmap& b)
{
    int first = static_cast<int>(b.height), last = -1;
    for (size_t y = 0; y < b.height; ++y)
        for (size_t x = 0; x < b.width; ++x)
            if (b.Alpha(x, y) > 0)
            {
                first = std::min(first, static_cast<int>(y));
                last = std::max(last, static_cast<int>(y));
            }
    return {first, last};
}

class CoreTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        font = CTFontCreateWithName(CFSTR("DejaVu Sans"), 12, nullptr);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override { CFRelease(font); }
    CTFontRef font = nullptr;
};
} // namespace

TEST_F(CoreTextTest, FontByFamilyNameReportsFamilySizeAndTraits)
{
    EXPECT_EQ(Family(font), "DejaVu Sans");
    EXPECT_EQ(CTFontGetSize(font), 12);
    EXPECT_EQ(CTFontGetSymbolicTraits(font) & (kCTFontBoldTrait | kCTFontItalicTrait), 0u);
    // DejaVu Sans: ascender 1901 and descender 483 of 2048 units.
    EXPECT_NEAR(CTFontGetAscent(font), 12 * 1901 / 2048.0, 1e-3);
    EXPECT_NEAR(CTFontGetDescent(font), 12 * 483 / 2048.0, 1e-3);
}

TEST_F(CoreTextTest, TraitCopiesPickTheFamilysFaces)
{
    struct Case
    {
        CTFontSymbolicTraits traits;
    } cases[] = {{kCTFontBoldTrait}, {kCTFontItalicTrait}, {kCTFontBoldTrait | kCTFontItalicTrait}};
    for (const Case& c : cases)
    {
        CTFontRef copy = CTFontCreateCopyWithSymbolicTraits(font, 0, nullptr, c.traits, c.traits);
        ASSERT_NE(copy, nullptr) << c.traits;
        EXPECT_EQ(CTFontGetSymbolicTraits(copy) & 3u, c.traits);
        EXPECT_EQ(Family(copy), "DejaVu Sans");
        EXPECT_EQ(CTFontGetSize(copy), 12);
        CFRelease(copy);
    }
    // DejaVu Sans Mono has no italic of its own name... but it has an oblique; a family without
    // the asked face answers null.
    CTFontRef serif = CTFontCreateWithName(CFSTR("DejaVu Serif"), 9, nullptr);
    CTFontRef bold =
        CTFontCreateCopyWithSymbolicTraits(serif, 0, nullptr, kCTFontBoldTrait, kCTFontBoldTrait);
    ASSERT_NE(bold, nullptr);
    CTFontRef plain = CTFontCreateCopyWithSymbolicTraits(bold, 16, nullptr, 0, kCTFontBoldTrait);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CTFontGetSymbolicTraits(plain) & kCTFontBoldTrait, 0u);
    EXPECT_EQ(CTFontGetSize(plain), 16);
    CFRelease(plain);
    CFRelease(bold);
    CFRelease(serif);
}

TEST_F(CoreTextTest, NamesFindFacesAndUnknownNamesFallBack)
{
    CTFontRef byPostScript = CTFontCreateWithName(CFSTR("DejaVuSans-Bold"), 10, nullptr);
    ASSERT_NE(byPostScript, nullptr);
    EXPECT_NE(CTFontGetSymbolicTraits(byPostScript) & kCTFontBoldTrait, 0u);
    EXPECT_EQ(Family(byPostScript), "DejaVu Sans");
    CTFontRef unknown = CTFontCreateWithName(CFSTR("No Such Face"), 0, nullptr);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(Family(unknown), "DejaVu Sans");
    EXPECT_EQ(CTFontGetSize(unknown), 12);
    CTFontRef system = CTFontCreateUIFontForLanguage(kCTFontUIFontSystem, 0, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(CTFontGetSize(system), 13);
    EXPECT_EQ(Family(system), "DejaVu Sans");
    EXPECT_EQ(CTFontCreateWithName(nullptr, 12, nullptr), nullptr);
    CFRelease(system);
    CFRelease(unknown);
    CFRelease(byPostScript);
}

TEST_F(CoreTextTest, LineWidthIsTheSumOfAdvancesAndScalesWithTheSize)
{
    CTLineRef line = MakeLine("Hello", font);
    CGFloat ascent, descent, leading;
    double width = CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
    EXPECT_FLOAT_EQ(ascent, CTFontGetAscent(font));
    EXPECT_FLOAT_EQ(descent, CTFontGetDescent(font));
    UniChar chars[5] = {'H', 'e', 'l', 'l', 'o'};
    CGGlyph glyphs[5];
    ASSERT_TRUE(CTFontGetGlyphsForCharacters(font, chars, glyphs, 5));
    EXPECT_NEAR(width, CTFontGetAdvancesForGlyphs(font, 0, glyphs, nullptr, 5), 1e-6);
    EXPECT_NEAR(CTLineGetOffsetForStringIndex(line, 1, nullptr),
                CTFontGetAdvancesForGlyphs(font, 0, glyphs, nullptr, 1), 1e-4);
    EXPECT_EQ(CTLineGetStringIndexForPosition(line, CGPointMake(1000, 0)), 5);

    CTFontRef large = CTFontCreateCopyWithAttributes(font, 24, nullptr, nullptr);
    CTLineRef twice = MakeLine("Hello", large);
    EXPECT_NEAR(CTLineGetTypographicBounds(twice, nullptr, nullptr, nullptr), 2 * width, 1e-3);
    CFRelease(twice);
    CFRelease(large);
    CFRelease(line);

    CTLineRef empty = MakeLine("", font);
    EXPECT_EQ(CTLineGetTypographicBounds(empty, &ascent, &descent, nullptr), 0);
    EXPECT_EQ(ascent, 0);
    EXPECT_EQ(CTLineGetGlyphCount(empty), 0);
    EXPECT_TRUE(CGRectIsNull(CTLineGetImageBounds(empty, nullptr)));
    CFRelease(empty);
}

TEST_F(CoreTextTest, FlippedTextMatrixDrawsUprightAboveTheBaseline)
{
    CGColorRef red = CGColorCreateGenericRGB(1, 0, 0, 1);
    CTLineRef line = MakeLine("H", font, red);
    const int baseline = 14;
    TestBitmap upright(16, 24), mirrored(16, 24);
    CGContextSetTextMatrix(upright.context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
    for (TestBitmap* b : {&upright, &mirrored})
    {
        CGContextSetTextPosition(b->context, 2, baseline);
        CTLineDraw(line, b->context);
    }
    // "H" stands on the baseline: its ink ends at the baseline row and reaches up by its cap
    // height; without the flipped text matrix it hangs below the baseline instead.
    auto rows = InkRows(upright);
    CGRect ink = CTLineGetImageBounds(line, nullptr);
    EXPECT_EQ(rows.second, baseline - 1);
    EXPECT_NEAR(baseline - rows.first, ink.size.height, 1.0);
    EXPECT_EQ(InkRows(mirrored).first, baseline);
    uint32_t centre = upright.At(3, baseline - 4);
    EXPECT_EQ(centre & 0xFFFF, 0u) << std::hex << centre; // red only
    EXPECT_EQ(CGContextGetTextPosition(upright.context).x, 2);
    CFRelease(line);
    CGColorRelease(red);
}

TEST_F(CoreTextTest, TextTakesTheFillColourWithoutAColourAttribute)
{
    CTLineRef line = MakeLine("I", font);
    TestBitmap bitmap(8, 16);
    CGContextSetTextMatrix(bitmap.context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
    CGContextSetRGBFillColor(bitmap.context, 0, 0, 1, 1);
    CGContextSetShouldAntialias(bitmap.context, false);
    CGContextSetTextPosition(bitmap.context, 2, 12);
    CTLineDraw(line, bitmap.context);
    size_t inked = 0;
    for (uint32_t p : bitmap.pixels)
    {
        EXPECT_TRUE(p == 0 || p == 0xFF0000FF) << std::hex << p; // no antialiasing
        inked += p != 0;
    }
    EXPECT_GT(inked, 5u);
    CFRelease(line);
}

TEST_F(CoreTextTest, UnderlineDrawsBelowTheBaseline)
{
    CTFontRef large = CTFontCreateCopyWithAttributes(font, 24, nullptr, nullptr);
    CTLineRef plain = MakeLine("ab", large, nullptr, 0);
    CTLineRef underlined = MakeLine("ab", large, nullptr, 1);
    const int baseline = 20;
    TestBitmap a(40, 32), b(40, 32);
    for (TestBitmap* t : {&a, &b})
    {
        CGContextSetTextMatrix(t->context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
        CGContextSetTextPosition(t->context, 1, baseline);
        CTLineDraw(t == &a ? plain : underlined, t->context);
    }
    // "a" and "b" have no descenders: only the underline (1.5 points below the baseline at 24
    // points in DejaVu Sans) reaches the second row below it.
    EXPECT_LE(InkRows(a).second, baseline);
    EXPECT_GE(InkRows(b).second, baseline + 1);
    EXPECT_GT(b.Alpha(10, baseline + 1), 128u);
    CFRelease(plain);
    CFRelease(underlined);
    CFRelease(large);
}

TEST_F(CoreTextTest, TextIsDrawnOnWholePixelsWithHintedOutlines)
{
    CTLineRef line = MakeLine("T", font);
    TestBitmap whole(16, 24), fraction(16, 24);
    for (TestBitmap* b : {&whole, &fraction})
    {
        CGContextSetTextMatrix(b->context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
        CGContextSetRGBFillColor(b->context, 1, 1, 1, 1);
    }
    CGContextSetTextPosition(whole.context, 2, 16);
    CTLineDraw(line, whole.context);
    CGContextSetTextPosition(fraction.context, 2.3f, 16.3f);
    CTLineDraw(line, fraction.context);
    // A position between pixels draws as the whole pixel next to it, not smeared over two.
    EXPECT_EQ(whole.pixels, fraction.pixels);
    // Hinting puts the bar of the T on the pixel grid: a row of it is fully covered.
    unsigned widest = 0;
    for (size_t y = 0; y < whole.height; ++y)
    {
        unsigned covered = 0;
        for (size_t x = 0; x < whole.width; ++x)
        {
            covered += whole.Alpha(x, y) >= 0xF0 ? 1 : 0;
        }
        widest = std::max(widest, covered);
    }
    EXPECT_GE(widest, 5u);
    CFRelease(line);
}

// Drawn, a line ends where it was measured to end, whether its hinted advances are wider or
// narrower than the exact ones (a caret placed by measuring stays on the text): a short word, a
// run of one letter whose hinted advance is short of the exact one, and a long mixed line, at
// three sizes.
TEST_F(CoreTextTest, ALineDrawnEndsWhereItWasMeasuredToEnd)
{
    std::string shortRun, longMixed;
    for (int i = 0; i < 100; ++i)
        shortRun += "\xd0\xb9"; // a letter whose exact advance has a fraction near a half
    for (int i = 0; i < 120; ++i)
        longMixed += "line" + std::to_string(100000 + i) + "-\xc3\xa9\xe2\x82\xac";
    const CGFloat sizes[] = {11, 12, 13};
    const std::string texts[] = {"Bypass", shortRun, longMixed};
    for (size_t c = 0; c < 9; ++c)
    {
        const CGFloat size = sizes[c / 3];
        const std::string& text = texts[c % 3];
        SCOPED_TRACE(text.substr(0, 20) + " at " + std::to_string(size));
        CTFontRef sized = CTFontCreateWithName(CFSTR("DejaVu Sans"), size, nullptr);
        CTLineRef line = MakeLine(text.c_str(), sized);
        CFRelease(sized);
        ASSERT_NE(line, nullptr);
        const double width = CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
        const size_t w = static_cast<size_t>(width) + 40;
        TestBitmap b(w, 24);
        CGContextSetTextMatrix(b.context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
        CGContextSetRGBFillColor(b.context, 1, 1, 1, 1);
        CGContextSetTextPosition(b.context, 4, 16);
        CTLineDraw(line, b.context);
        int right = -1;
        for (size_t y = 0; y < b.height; ++y)
            for (size_t x = 0; x < b.width; ++x)
                if (b.Alpha(x, y) > 0x40)
                    right = std::max(right, static_cast<int>(x));
        // The last letter's ink ends a little inside its advance.
        EXPECT_NEAR(right, 4 + width, 3.0) << "measured " << width;
        CFRelease(line);
    }
}
