/*
 * Holds the attributes that describe a font and announces changes to them through one event.
 * Setters store a value and notify only when it differs from the current one, so listeners such as
 * the one in CFont do no work for repeated values. CopyFrom takes over a whole description with a
 * single notification, after all the attributes are in place.
 */
#include "graphics/CFontDescription.h"

#include <cstring>

namespace Orvex::Graphics
{

CFontDescription::CFontDescription()
    : faceName(""), width(0), height(0), quality(1), weight(400), italic(false), underline(false),
      extraStyle(false), escapement(0.0f)
{
}

// The event is left out of the initialisers, so listeners of other are not carried over to the
// copy.
CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(), faceName(other.faceName), width(other.width), height(other.height),
      quality(other.quality), weight(other.weight), italic(other.italic),
      underline(other.underline), extraStyle(other.extraStyle), escapement(other.escapement)
{
}

// Delegating to the default constructor gives every attribute a value first, because CopyFrom
// compares against them.
CFontDescription::CFontDescription(const IFontDescription& other) : CFontDescription()
{
    CFontDescription::CopyFrom(other);
}

CFontDescription::~CFontDescription() {}

void CFontDescription::SetFaceName(const char* face)
{
    // Null is treated as an empty name, since strcmp needs a valid string.
    if (face == nullptr)
        face = "";
    if (std::strcmp(faceName.GetString(), face) != 0)
    {
        faceName.SetString(face);
        descriptionChanged.Notify();
    }
}

const char* CFontDescription::GetFaceName() const
{
    return faceName.GetString();
}

namespace
{
// Returns true only when the value was stored, which tells the setter to notify. With a weight of
// 400, setting 400 returns false and setting 700 stores it and returns true.
template <class T> bool StoreIfDifferent(T& stored, T value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}
} // namespace

void CFontDescription::SetWidth(int value)
{
    if (StoreIfDifferent(width, value))
        descriptionChanged.Notify();
}

int CFontDescription::GetWidth() const
{
    return width;
}

void CFontDescription::SetHeight(int value)
{
    if (StoreIfDifferent(height, value))
        descriptionChanged.Notify();
}

int CFontDescription::GetHeight() const
{
    return height;
}

void CFontDescription::SetQuality(int value)
{
    if (StoreIfDifferent(quality, value))
        descriptionChanged.Notify();
}

int CFontDescription::GetQuality() const
{
    return quality;
}

void CFontDescription::SetWeight(int value)
{
    if (StoreIfDifferent(weight, value))
        descriptionChanged.Notify();
}

int CFontDescription::GetWeight() const
{
    return weight;
}

void CFontDescription::SetItalic(bool value)
{
    if (StoreIfDifferent(italic, value))
        descriptionChanged.Notify();
}

bool CFontDescription::IsItalic() const
{
    return italic;
}

void CFontDescription::SetUnderline(bool value)
{
    if (StoreIfDifferent(underline, value))
        descriptionChanged.Notify();
}

bool CFontDescription::IsUnderline() const
{
    return underline;
}

void CFontDescription::SetExtraStyle(bool value)
{
    if (StoreIfDifferent(extraStyle, value))
        descriptionChanged.Notify();
}

bool CFontDescription::IsExtraStyle() const
{
    return extraStyle;
}

void CFontDescription::SetEscapement(float value)
{
    // Only an ordered difference counts: a NaN on either side is never a change.
    if (value < escapement || value > escapement)
    {
        escapement = value;
        descriptionChanged.Notify();
    }
}

float CFontDescription::GetEscapement() const
{
    return escapement;
}

// Face names are compared case-sensitively. A NaN escapement equals nothing, itself included, so a
// description holding one is never the same as another.
bool CFontDescription::IsSameFont(const IFontDescription& a, const IFontDescription& b)
{
    return std::strcmp(a.GetFaceName(), b.GetFaceName()) == 0 && a.GetHeight() == b.GetHeight() &&
           a.GetWeight() == b.GetWeight() && a.IsItalic() == b.IsItalic() &&
           a.GetEscapement() == b.GetEscapement();
}

void CFontDescription::CopyFrom(const IFontDescription& other)
{
    if (IsSameFont(*this, other))
        return;
    CopyAttributes(other);
    descriptionChanged.Notify();
}

// The cast selects the interface overload; without it the call would resolve to this method again
// and recurse without end.
void CFontDescription::CopyFrom(const CFontDescription& other)
{
    CFontDescription::CopyFrom(static_cast<const IFontDescription&>(other));
}

// Sends no notification; that is left to the caller, once everything is copied. The self check
// keeps faceName from being set from its own buffer.
void CFontDescription::CopyAttributes(const IFontDescription& other)
{
    if (&other == this)
        return;
    faceName.SetString(other.GetFaceName());
    width = other.GetWidth();
    height = other.GetHeight();
    quality = other.GetQuality();
    weight = other.GetWeight();
    italic = other.IsItalic();
    underline = other.IsUnderline();
    extraStyle = other.IsExtraStyle();
    escapement = other.GetEscapement();
}

} // namespace Orvex::Graphics
