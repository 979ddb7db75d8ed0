#pragma once

namespace Orvex::Graphics
{

// The attributes a skin gives a font: face, size in pixels, weight, style, quality and rotation.
// Every setter stores its value and notifies the description's change event only when the value
// differs from the stored one. Main thread.
class IFontDescription
{
public:
    // Null is taken as "". The text stays with the description until the next SetFaceName.
    virtual void SetFaceName(const char* face) = 0;
    virtual const char* GetFaceName() const = 0;
    // Stored and copied only; native fonts do not use it.
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    // Pixels; the native font's point size is height x 0.75.
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() const = 0;
    // 0 default, 1 anti-alias, 2 cleartype, 3 no anti-alias.
    virtual void SetQuality(int quality) = 0;
    virtual int GetQuality() const = 0;
    // 400 normal, 700 bold; only exactly 700 makes a native font bold.
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    // Drawn by the draw surface, not by the native font.
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    // Stored and copied only.
    virtual void SetExtraStyle(bool extraStyle) = 0;
    virtual bool IsExtraStyle() const = 0;
    // Text rotation in degrees, applied by the draw surface. A NaN never counts as a change.
    virtual void SetEscapement(float escapement) = 0;
    virtual float GetEscapement() const = 0;
    virtual ~IFontDescription() {}
};

} // namespace Orvex::Graphics
