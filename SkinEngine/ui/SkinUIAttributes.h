#pragma once

// Reading of the skin user-interface attributes shared by every element: numbers read from the
// start of the text (the rest ignored), flags compared with one literal word, colours
// "#RRGGBB", fonts and opacities. An absent or unreadable value gives the caller's default.

#include "graphics/CColor.h"

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::Graphics
{
class IFontDescription;
}

namespace Orvex::SkinEngine
{

// True and the number when the text starts with a base-10 integer (a float) after blanks.
bool ParseIntText(const char* text, int& value);
bool ParseFloatText(const char* text, float& value);

int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                    int defaultValue);
// A size, a margin, a spacing or a position in pixels: GetIntAttribute clamped to
// +-CSkinLoadBudget::MaxSurfaceSide, before any arithmetic is done with it.
int GetSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                     int defaultValue);
float GetFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                        float defaultValue);
// The whole value equals text, case-sensitively (false when absent).
bool IsAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                 const char* text);
bool HasAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
// "#RRGGBB" packed as 0x00BBGGRR; anything else gives the default.
int GetColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                      int defaultValue);
// Between the packed 0x00BBGGRR form of the colour stack and a colour.
Graphics::CColor PackedToColor(int packed);
int ColorToPacked(const Graphics::CColor& color);
// A packed 0x00BBGGRR colour as the three bytes R, G, B that the drawing objects take.
struct CRGB
{
    explicit CRGB(int packed)
        : rgb{static_cast<unsigned char>(packed & 0xFF),
              static_cast<unsigned char>((packed >> 8) & 0xFF),
              static_cast<unsigned char>((packed >> 16) & 0xFF)}
    {
    }
    unsigned char rgb[3];
};
// The colour of the attribute, else the default.
Graphics::CColor GetColorAttribute(const Containers::IConstNamedAttributes& attributes,
                                   const char* name, const Graphics::CColor& defaultValue);
// A fraction written as a number or as a percentage ("50%"), clamped to 0..1; false (and
// value untouched) when absent or empty.
bool GetOpacityAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                         float& value);

// Pen styles: 0 solid (also absent or unknown), 1 "dash", 2 "dot", 3 "dash_dot",
// 4 "dash_dot_dot".
int ParsePenStyle(const Containers::IConstNamedAttributes& attributes, const char* name);
// 3D draw styles from prefix + "draw_style": 0 "points", 1 "wireframe", 2 otherwise.
int ParseDrawStyle(const Containers::IConstNamedAttributes& attributes, const char* prefix);

// The element's font attributes (font_face, font_size, font_height, font_width, font_weight,
// text_decoration, font_style, font_quality, font_escapement) change the description, which
// starts as a copy of the inherited font.
void ApplyFontAttributes(Graphics::IFontDescription& description,
                         const Containers::IConstNamedAttributes& attributes);

} // namespace Orvex::SkinEngine
