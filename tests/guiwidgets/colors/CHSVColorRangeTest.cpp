/*
 * Checks how a colour range blends two RGB ends by interpolating hue, saturation and value, then
 * converting back to RGB as bytes or floats. The ends are set first, and GetColorAt reads between
 * them at a fraction, 0 for low and 1 for high. Results are compared as text, so one check covers
 * the three components and a failure prints them.
 */
#include "guiwidgets/CHSVColorRange.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::GUIWidgets::CHSVColorRange;

namespace
{

std::string Bytes(const unsigned char rgb[3])
{
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

std::string ColorAt(const CHSVColorRange& range, float x)
{
    // These start values mark an untouched output: if GetColorAt writes nothing, the text reads
    // "1,2,3".
    unsigned char rgb[3] = {1, 2, 3};
    range.GetColorAt(x, rgb);
    return Bytes(rgb);
}

} // namespace

TEST(CHSVColorRangeTest, ColoursBetweenTwoEndsInterpolateHueSaturationAndValue)
{
    struct Case
    {
        unsigned char low[3];
        unsigned char high[3];
        float x;
        const char* expected;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 0.5f, "127,127,127"}, // grey levels
        {{255, 0, 0}, {0, 0, 255}, 0.5f, "0,255,0"},       // hue 0 to 4 passes green
        {{0, 0, 0}, {255, 0, 0}, 0.5f, "127,63,63"},       // black has hue 0, saturation 0
        {{255, 0, 0}, {255, 0, 255}, 0.4f, "0,255,0"},     // not around the circle: through green
        {{255, 0, 0}, {0, 0, 255}, 0.0f, "255,0,0"},
        {{255, 0, 0}, {0, 0, 255}, 1.0f, "0,0,255"},
        {{0, 255, 255}, {0, 255, 255}, 0.3f, "0,255,255"},
        {{128, 128, 128}, {0, 0, 255}, 0.0f, "128,128,128"}, // a grey end keeps its own grey
    };
    // In the black to red case, saturation 0.5 and value 127.5 give red 127, and 127.5 x (1 - 0.5)
    // = 63.75, cut to 63, for the other two.
    for (const Case& c : cases)
    {
        CHSVColorRange range;
        range.SetLowColor(c.low);
        range.SetHighColor(c.high);
        EXPECT_EQ(ColorAt(range, c.x), c.expected) << Bytes(c.low) << " to " << Bytes(c.high);
    }
}

TEST(CHSVColorRangeTest, TheDefaultRangeRunsFromBlackToWhite)
{
    CHSVColorRange range;
    EXPECT_EQ(ColorAt(range, 0.0f), "0,0,0");
    EXPECT_EQ(ColorAt(range, 1.0f), "255,255,255");
    // The float form returns components from 0 to 1, not from 0 to 255.
    float rgb[3];
    range.GetColorAt(0.5f, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0.5f);
    EXPECT_FLOAT_EQ(rgb[2], 0.5f);
}

TEST(CHSVColorRangeTest, ConversionToHSVGivesHueInSixthsAndValueInBytes)
{
    CHSVColorRange range;
    const unsigned char magenta[3] = {255, 0, 255};
    const unsigned char darkCyan[3] = {0, 100, 100};
    range.SetLowColor(magenta);
    range.SetHighColor(darkCyan);
    // Hue counts sixths of the circle from red at 0, with green at 2 and blue at 4, so magenta is
    // 5 and cyan 3. Value is the largest byte, hence 100 for the dark cyan.
    EXPECT_FLOAT_EQ(range.GetLowHue(), 5.0f);
    EXPECT_FLOAT_EQ(range.GetLowSaturation(), 1.0f);
    EXPECT_FLOAT_EQ(range.GetLowValue(), 255.0f);
    EXPECT_FLOAT_EQ(range.GetHighHue(), 3.0f);
    EXPECT_FLOAT_EQ(range.GetHighValue(), 100.0f);
}

TEST(CHSVColorRangeTest, FractionsOutsideTheRangeStayWithinBytesOrLeaveTheOutput)
{
    CHSVColorRange greys;
    // A value of 510 or -255 would not fit in a byte: the components saturate.
    EXPECT_EQ(ColorAt(greys, 2.0f), "255,255,255");
    EXPECT_EQ(ColorAt(greys, -1.0f), "0,0,0");

    CHSVColorRange hues;
    const unsigned char red[3] = {255, 0, 0};
    const unsigned char blue[3] = {0, 0, 255};
    hues.SetLowColor(red);
    hues.SetHighColor(blue);
    EXPECT_EQ(ColorAt(hues, 2.0f), "1,2,3"); // hue 8: beyond the six sectors
    float rgb[3] = {0.25f, 0.25f, 0.25f};
    hues.GetColorAt(-1.0f, rgb);
    // The hue here is 0 - 4 = -4, below the first sector. Exact equality fits because the float
    // must be left as it was.
    EXPECT_EQ(rgb[0], 0.25f);
}
