#pragma once
// What the Core Text stand-in's source files share.

#include "QuartzInternal.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

// A face fontconfig found: its file and what the font reports of it.
struct OrvexCTFace
{
    std::string file;
    int index = 0;
    std::string family, fullName, postScriptName;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int spacing = FC_PROPORTIONAL;
};

struct OrvexCTFont : OrvexCFObject
{
    OrvexCTFont();
    ~OrvexCTFont() override;
    bool Equals(const OrvexCFObject& other) const override;

    // A font of the face at the size (12 for 0); null when cairo cannot open the face.
    static OrvexCTFont* Create(const OrvexCTFace& face, CGFloat size);
    // The first value of a fontconfig text property of the face.
    std::string Name(const char* object) const;
    // The same face at another size (0 keeps the size).
    OrvexCTFont* CopyAtSize(CGFloat size) const;
    // One glyph per UTF-16 unit (0 for a character the face lacks, 0xFFFF for the second half
    // of a surrogate pair).
    std::vector<CGGlyph> GlyphsFor(const std::u16string& text, bool* allFound) const;
    double Advance(CGGlyph glyph) const;
    // Makes the scaled font and the metrics; releases the font and answers false on failure.
    bool Finish();

    std::string file;
    int index = 0;
    CGFloat size = 12;
    CTFontSymbolicTraits traits = 0;
    std::string family, fullName, postScriptName;
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* scaledFont = nullptr; // at the font's size, for metrics
    double ascent = 0, descent = 0, leading = 0;
    double underlinePosition = 0, underlineThickness = 0;
    unsigned unitsPerEm = 0;
};

namespace OrvexCT
{
const OrvexCTFont* Font(CFTypeRef ref);
// Unhinted outlines and metrics, so that text measures the same at every position and size.
cairo_font_options_t* CreateFontOptions(bool antialias);
// 12-point DejaVu Sans, for lines without a font attribute (shared, not to be released).
CTFontRef DefaultFont();
// Glyphs larger than this on the device, in pixels of font size, are drawn as outlines instead
// of through cairo's cache of glyph bitmaps.
constexpr double kMaxBitmapGlyphPixels = 256;
} // namespace OrvexCT
