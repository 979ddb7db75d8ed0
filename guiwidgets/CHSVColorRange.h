#pragma once

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A range of colours between a low and a high colour, held as hue (0 to 6, a unit per sixth of
// the colour circle from red), saturation (0 to 1) and value (0 to 255); the colour at a
// fraction interpolates the three linearly, the hue as a plain number (not around the circle).
// Black to white at construction. A plain value; used on any one thread at a time.
class CHSVColorRange
{
public:
    CHSVColorRange();

    void SetLowColor(const unsigned char rgb[3]);
    void SetHighColor(const unsigned char rgb[3]);
    // The colour at fraction x: components truncated to bytes, or from 0 to 1. A fraction far
    // outside 0 to 1 (a hue beyond the six sectors) leaves the output unchanged.
    void GetColorAt(float x, unsigned char rgb[3]) const;
    void GetColorAt(float x, float rgb[3]) const;

    float GetLowHue() const { return lowHue; }
    float GetLowSaturation() const { return lowSaturation; }
    float GetLowValue() const { return lowValue; }
    float GetHighHue() const { return highHue; }
    float GetHighSaturation() const { return highSaturation; }
    float GetHighValue() const { return highValue; }

private:
    // False for a sector outside 0 to 5; components from 0 to 255.
    bool ComputeColorAt(float x, float rgb[3]) const;

    float lowHue;
    float lowSaturation;
    float lowValue;
    float highHue;
    float highSaturation;
    float highValue;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
