/*
 * Blends two colours in hue, saturation and value rather than in red, green and blue. The setters
 * convert each end once and store it; both GetColorAt overloads then share ComputeColorAt, which
 * interpolates and converts back, and differ only in how they scale the result. From red (hue 0)
 * to blue (hue 4), the middle is hue 2, pure green.
 */
#include "guiwidgets/CHSVColorRange.h"

#include <algorithm>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

void RGBToHSV(const unsigned char rgb[3], float& hue, float& saturation, float& value)
{
    const float r = rgb[0];
    const float g = rgb[1];
    const float b = rgb[2];
    const float largest = std::max(r, std::max(g, b));
    const float smallest = std::min(r, std::min(g, b));
    // Black and greys return early, so the outputs need their zeros first; for black this also
    // avoids dividing by a largest component of 0.
    hue = saturation = value = 0.0f;
    if (largest == 0.0f)
    {
        return;
    }
    value = largest;
    saturation = (largest - smallest) / largest;
    const float d = largest - smallest;
    // A grey has no hue of its own; 0 keeps the interpolation within the six sectors.
    if (d == 0.0f)
    {
        return;
    }
    if (r == largest)
    {
        hue = (g - b) / d;
    }
    else if (g == largest)
    {
        hue = (b - r) / d + 2.0f;
    }
    else
    {
        hue = (r - g) / d + 4.0f;
    }
    // Reds leaning to blue come out negative: (255, 0, 128) gives about -0.5, which becomes 5.5.
    if (hue < 0.0f)
    {
        hue += 6.0f;
    }
}

// Interpolated components can leave 0 to 255 for fractions outside 0 to 1; a byte cannot hold
// them.
unsigned char ToByte(float component)
{
    // Written as a negated test so that NaN also ends up as 0.
    if (!(component > 0.0f))
    {
        return 0;
    }
    if (component >= 255.0f)
    {
        return 255;
    }
    return static_cast<unsigned char>(component);
}

} // namespace

CHSVColorRange::CHSVColorRange()
    : lowHue(0.0f), lowSaturation(0.0f), lowValue(0.0f), highHue(0.0f), highSaturation(0.0f),
      highValue(255.0f)
{
}

void CHSVColorRange::SetLowColor(const unsigned char rgb[3])
{
    RGBToHSV(rgb, lowHue, lowSaturation, lowValue);
}

void CHSVColorRange::SetHighColor(const unsigned char rgb[3])
{
    RGBToHSV(rgb, highHue, highSaturation, highValue);
}

bool CHSVColorRange::ComputeColorAt(float x, float rgb[3]) const
{
    const float h = lowHue + (highHue - lowHue) * x;
    const float s = lowSaturation + (highSaturation - lowSaturation) * x;
    const float v = lowValue + (highValue - lowValue) * x;
    // A grey needs no hue, so it succeeds even where the hue is out of range.
    if (s == 0.0f)
    {
        rgb[0] = rgb[1] = rgb[2] = v;
        return true;
    }
    // Checked before the conversion to int, which is undefined for NaN or huge values. Truncation
    // goes towards zero, so a hue between -1 and 0 falls in sector 0.
    if (!(h > -1.0f && h < 6.0f))
    {
        return false;
    }
    const int sector = static_cast<int>(h);
    // p is the smallest component and q the distance from it to the largest, v; each sector ramps
    // one component between them.
    const float p = (1.0f - s) * v;
    const float q = v - p;
    switch (sector)
    {
    case 0:
        rgb[0] = v;
        rgb[1] = q * h + p;
        rgb[2] = p;
        return true;
    case 1:
        rgb[0] = q * (2.0f - h) + p;
        rgb[1] = v;
        rgb[2] = p;
        return true;
    case 2:
        rgb[0] = p;
        rgb[1] = v;
        rgb[2] = q * (h - 2.0f) + p;
        return true;
    case 3:
        rgb[0] = p;
        rgb[1] = q * (4.0f - h) + p;
        rgb[2] = v;
        return true;
    case 4:
        rgb[0] = q * (h - 4.0f) + p;
        rgb[1] = p;
        rgb[2] = v;
        return true;
    case 5:
        rgb[0] = v;
        rgb[1] = p;
        rgb[2] = q * (6.0f - h) + p;
        return true;
    default:
        return false;
    }
}

void CHSVColorRange::GetColorAt(float x, unsigned char rgb[3]) const
{
    float color[3];
    if (ComputeColorAt(x, color))
    {
        rgb[0] = ToByte(color[0]);
        rgb[1] = ToByte(color[1]);
        rgb[2] = ToByte(color[2]);
    }
}

void CHSVColorRange::GetColorAt(float x, float rgb[3]) const
{
    float color[3];
    if (ComputeColorAt(x, color))
    {
        // Not clamped, unlike the byte version, so a fraction outside 0 to 1 can give components
        // outside that range.
        rgb[0] = color[0] / 255.0f;
        rgb[1] = color[1] / 255.0f;
        rgb[2] = color[2] / 255.0f;
    }
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
