/*
 * Supplies surface tests with a font whose Core Text object is created on the first request and
 * kept until the font is destroyed. Quality, underline and escapement can be changed and read
 * back, while the remaining setters do nothing and their getters don't react to them. The point
 * size is fixed at construction, so the cached object can't go stale.
 */
#pragma once

#include <string>

#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include "graphics/IFont.h"

// A font of the DejaVu face at a point size, for surface tests that must not depend on the font
// classes. Only the attributes the surfaces read (quality, underline, escapement) matter.
class CFakeFont : public Orvex::Graphics::IFont
{
public:
    explicit CFakeFont(float pointSize, float escapementDegrees = 0.0f)
        : size(pointSize), escapement(escapementDegrees)
    {
    }
    // The cached Core Text object isn't copied: sharing the pointer without a retain would make
    // both destructors release it. A copy creates its own on demand.
    CFakeFont(const CFakeFont& other)
        : size(other.size), escapement(other.escapement), quality(other.quality),
          underline(other.underline)
    {
    }
    ~CFakeFont() override
    {
        if (font)
        {
            CFRelease(font);
        }
    }

    IFont* Clone() const override { return new CFakeFont(*this); }
    CTFontRef GetSystemFont() const override
    {
        if (!font)
        {
            CFStringRef name =
                CFStringCreateWithCString(nullptr, "DejaVu Sans", kCFStringEncodingUTF8);
            // The reference belongs to this object and is released in the destructor, so callers
            // borrow the result and must not release it.
            font = CTFontCreateWithName(name, size, nullptr);
            CFRelease(name);
        }
        return font;
    }
    CTFontRef GetSystemFont() override
    {
        // The cast selects the const overload; a plain call would pick this one again and recurse
        // without end.
        return static_cast<const CFakeFont*>(this)->GetSystemFont();
    }

    void SetFaceName(const char*) override {}
    const char* GetFaceName() const override { return "DejaVu Sans"; }
    void SetWidth(int) override {}
    int GetWidth() const override { return 0; }
    void SetHeight(int) override {}
    // Derived from the point size and truncated: 10 / 0.75 = 13.3 gives 13.
    int GetHeight() const override { return static_cast<int>(size / 0.75f); }
    void SetQuality(int q) override { quality = q; }
    int GetQuality() const override { return quality; }
    void SetWeight(int) override {}
    int GetWeight() const override { return 400; }
    void SetItalic(bool) override {}
    bool IsItalic() const override { return false; }
    void SetUnderline(bool u) override { underline = u; }
    bool IsUnderline() const override { return underline; }
    void SetExtraStyle(bool) override {}
    bool IsExtraStyle() const override { return false; }
    void SetEscapement(float e) override { escapement = e; }
    float GetEscapement() const override { return escapement; }

private:
    float size;
    float escapement;
    int quality = 1;
    bool underline = false;
    mutable CTFontRef font = nullptr;
};
