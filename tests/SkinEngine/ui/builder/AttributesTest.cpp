/*
 * Checks how attribute text becomes fonts, colours, opacities, sizes and drawing styles, and how
 * image attributes reach an image set. The plain tests build an attribute list with Attributes()
 * and call the parsing functions directly, with no skin involved. The ImageSets tests parse a
 * small skin instead, since loading images and fonts needs the elements handler and files in the
 * test's folder.
 */
#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/ui/LoadSetImage.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "core/Containers/CNamedAttributes.h"
#include "graphics/CFontDescription.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/graphics/files/TestPNGFiles.h"

#include <climits>

namespace Orvex::SkinEngine::Testing
{
namespace
{

Containers::CNamedAttributes
Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Containers::CNamedAttributes attributes;
    for (const auto& pair : pairs)
    {
        attributes.SetAttribute(pair.first, pair.second);
    }
    return attributes;
}

TEST(SkinUIAttributes, FontSizesFollowTheirSignAndPercentRules)
{
    // Each case starts from height 12 and width 6. For font_size a sign means an offset in units,
    // even with a percent sign: "+50%" gives 12 + 50 = 62, and the width becomes 0. An unsigned
    // percentage scales both, so "150%" gives 18 and 9. For font_height and font_width a signed
    // percentage is a share of the old value that is added to it: "+50%" gives 12 + 6 = 18.
    // Unreadable text changes nothing.
    struct
    {
        const char* name;
        const char* value;
        // Results are held to the int range: 12 + 2147483640 would pass INT_MAX and stops there. A
        // font_size below zero becomes 0, as with 12 - 20, whereas font_height may go negative: 12
        // - 2147483640 = -2147483628. Shares are cut toward zero before they are added, so
        // 2147483647% of 6 counts as 128849018.
        int height, width;
    } const cases[] = {
        {"font_size", "+2", 14, 0},   {"font_size", "-20", 0, 0},   {"font_size", "150%", 18, 9},
        {"font_size", "10", 10, 0},   {"font_size", "+50%", 62, 0}, {"font_height", "+50%", 18, 6},
        {"font_height", "50%", 6, 6}, {"font_width", "-2", 12, 4},  {"font_size", "big", 12, 6},
        // Past what an int holds on the way, held to it at the end.
        {"font_size", "2000000000%", 240000000, 120000000},
        {"font_size", "+2147483640", INT_MAX, 0},
        {"font_size", "-2147483648", 0, 0},
        {"font_height", "2000000000%", 240000000, 6},
        {"font_height", "+2147483640", INT_MAX, 6},
        {"font_height", "-2147483648%", -257698037 + 12, 6},
        {"font_height", "-2147483640", -2147483628, 6},
        {"font_width", "+2147483647%", 12, 128849018 + 6},
        {"font_width", "99999999999", 12, INT_MAX},
    };
    for (const auto& entry : cases)
    {
        // A new font for each case, because relative values build on what the font already holds.
        Graphics::CFontDescription font;
        font.SetHeight(12);
        font.SetWidth(6);
        ApplyFontAttributes(font, Attributes({{entry.name, entry.value}}));
        EXPECT_EQ(font.GetHeight(), entry.height) << entry.name << "=" << entry.value;
        EXPECT_EQ(font.GetWidth(), entry.width) << entry.name << "=" << entry.value;
    }
}

TEST(SkinUIAttributes, FontStylesChangeOnlyWhatTheyName)
{
    Graphics::CFontDescription font;
    font.SetWeight(400);
    ApplyFontAttributes(font, Attributes({{"font_weight", "bold"},
                                          {"text_decoration", "underline"},
                                          {"font_style", "italic"},
                                          {"font_quality", "no_anti_alias"},
                                          {"font_escapement", "x"}}));
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetQuality(), 3);
    EXPECT_FLOAT_EQ(font.GetEscapement(), 0.0f);
    // Applied to the same font, so "normal" has an italic flag to clear.
    ApplyFontAttributes(font, Attributes({{"font_weight", "Bold"}, {"font_style", "normal"}}));
    EXPECT_EQ(font.GetWeight(), 700) << "flags compare case-sensitively";
    EXPECT_FALSE(font.IsItalic());
}

TEST(SkinUIAttributes, ColoursAndOpacities)
{
    const Containers::CNamedAttributes attributes = Attributes({{"a", "#FF8001"},
                                                                {"b", "#12345"},
                                                                {"c", "#GG0000"},
                                                                {"o1", "50%"},
                                                                {"o2", "2"},
                                                                {"o3", ""},
                                                                {"o4", "abc%"}});
    // Red ends up in the lowest byte, as in a Windows COLORREF: FF, 80, 01 becomes 0x0180FF. Text
    // with too few digits or with non-hex digits yields the caller's default, here 7.
    EXPECT_EQ(GetColorAttribute(attributes, "a", 7), 0x0180FF);
    EXPECT_EQ(GetColorAttribute(attributes, "b", 7), 7);
    EXPECT_EQ(GetColorAttribute(attributes, "c", 7), 7);
    // No opacity can be -1, so this value shows whether the function wrote to its output.
    float value = -1.0f;
    EXPECT_TRUE(GetOpacityAttribute(attributes, "o1", value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    // A plain number is taken as a fraction and held to 1, so "2" gives 1.0.
    EXPECT_TRUE(GetOpacityAttribute(attributes, "o2", value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Set back because the successful calls above overwrote it; the two failing calls below must
    // leave it alone.
    value = -1.0f;
    EXPECT_FALSE(GetOpacityAttribute(attributes, "o3", value));
    EXPECT_FALSE(GetOpacityAttribute(attributes, "absent", value));
    EXPECT_FLOAT_EQ(value, -1.0f);
    EXPECT_TRUE(GetOpacityAttribute(attributes, "o4", value));
    EXPECT_FLOAT_EQ(value, 1.0f) << "an unreadable percentage counts as 100";
    // The percent sign is ignored here: the result is the leading number 50, not a fraction and
    // not the default 3.
    EXPECT_EQ(GetIntAttribute(Attributes({{"n", "50%"}}), "n", 3), 50);
    // Sizes are bounded before any arithmetic, so that sums of them never overflow.
    EXPECT_EQ(GetSizeAttribute(Attributes({{"n", "2147483647"}}), "n", 3),
              CSkinLoadBudget::MaxSurfaceSide);
    // The lower bound mirrors the upper one, and text beyond the int range is still held to it.
    EXPECT_EQ(GetSizeAttribute(Attributes({{"n", "-99999999999"}}), "n", 3),
              -CSkinLoadBudget::MaxSurfaceSide);
    EXPECT_EQ(GetSizeAttribute(Attributes({{"n", "120"}}), "n", 3), 120);
}

TEST(SkinUIAttributes, PenAndDrawStyles)
{
    const Containers::CNamedAttributes attributes = Attributes({{"a", "dash"},
                                                                {"b", "dash_dot_dot"},
                                                                {"c", "Dot"},
                                                                {"draw_style", "points"},
                                                                {"x_draw_style", "wireframe"},
                                                                {"y_draw_style", "solid"}});
    EXPECT_EQ(ParsePenStyle(attributes, "a"), 1);
    EXPECT_EQ(ParsePenStyle(attributes, "b"), 4);
    // Style names are case-sensitive, so "Dot" falls back to 0, just like an absent attribute.
    EXPECT_EQ(ParsePenStyle(attributes, "c"), 0);
    EXPECT_EQ(ParsePenStyle(attributes, "absent"), 0);
    EXPECT_EQ(ParseDrawStyle(attributes, nullptr), 0);
    EXPECT_EQ(ParseDrawStyle(attributes, "x_"), 1);
    EXPECT_EQ(ParseDrawStyle(attributes, "y_"), 2);
    // Without a z_draw_style the result is 2, the same as for "solid"; the unprefixed draw_style,
    // which would give 0, is not used as a fallback.
    EXPECT_EQ(ParseDrawStyle(attributes, "z_"), 2);
}

// An image set that journals which setter was called.
struct CJournaledSet
{
    // There is no common base class, so the loaders can only reach these methods by name as a
    // template would; names and parameters must stay in line with what they call.
    void SetImage(int index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask)
    {
        calls.push_back("opaque " + std::to_string(index) + (mask != nullptr ? " masked" : ""));
        (void)image;
    }
    void SetAlphaImage(int index, Graphics::ISharedImage*, Graphics::ISharedBitmap* mask,
                       unsigned char alpha)
    {
        // to_string promotes the unsigned char to an int, so an alpha of 255 is journaled as
        // digits and not as a character.
        calls.push_back("alpha " + std::to_string(index) + " " + std::to_string(alpha) +
                        (mask != nullptr ? " masked" : ""));
    }
    void FitSizeToImages() { calls.push_back("fit"); }
    std::vector<std::string> calls;
};

class ImageSets : public CBuilderFixture
{
};

TEST_F(ImageSets, AlphaImagesUseTheAlphaSetterAndOpaqueOnesThePlainOne)
{
    using namespace TestPNGFiles;
    // folder.Write supplies the path, and WritePNG then puts the image there. One pixel with alpha
    // 128 is enough to make the file an alpha image.
    ASSERT_TRUE(WritePNG(folder.Write("alpha.png", "").c_str(), RGBA(1, 1, {1, 2, 3, 128})));
    ASSERT_TRUE(WritePNG(folder.Write("plain.png", "").c_str(), RGB(1, 1, {1, 2, 3})));
    CJournaledSet set;
    bool loaded[3] = {};
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        loaded[0] = LoadSetImage(handler, set, attributes, {"image"}, 4);
        // The name parts are joined, so this reads image_selected. The indices 4, 9 and 1 are
        // arbitrary choices of the test and come back in the journal.
        loaded[1] = LoadSetImage(handler, set, attributes, {"image", "_selected"}, 9);
        loaded[2] = LoadSetImage(handler, set, attributes, {"missing"}, 1);
        return LoadStateImages(handler, set, attributes);
    };
    ASSERT_TRUE(Parse("<PROBE image=\"alpha.png\" image_selected=\"plain.png\" "
                      "image_hover=\"plain.png\"/>"));
    EXPECT_TRUE(loaded[0]);
    EXPECT_TRUE(loaded[1]);
    EXPECT_FALSE(loaded[2]);
    // The first two entries come from the direct calls, and the missing attribute adds none.
    // LoadStateImages adds the rest: image goes to index 1, image_hover to index 3, and the size
    // is fitted once after both.
    EXPECT_EQ(set.calls, (std::vector<std::string>{"alpha 4 255 masked", "opaque 9",
                                                   "alpha 1 255 masked", "opaque 3", "fit"}));
}

TEST_F(ImageSets, LoadFontWithoutAFileFails)
{
    // Both elements fail in one parse, so the two messages also show that the first failure does
    // not stop the reading.
    EXPECT_FALSE(Parse("<LOAD_FONT/><LOAD_FONT file=\"none.ttf\"/>"));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Cannot load font. \"file\" attribute missing.");
    // rfind with position 0 tests for a prefix only, which leaves the rest of the message open.
    EXPECT_EQ(errors[1].rfind("Could not load font ", 0), 0u) << errors[1];
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
