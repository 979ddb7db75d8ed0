/*
 * Keeps a Core Text font in step with the attributes inherited from CFontDescription. An attribute
 * change fires the description event, whose listener only sets dirty; the next GetSystemFont
 * releases the old native font and builds a new one, so several changes in a row cost one rebuild.
 * Each constructor registers the listener and the destructor removes it.
 */
#include "graphics/CFont.h"

#include <CoreFoundation/CoreFoundation.h>

#include "graphics/NativeFont.h"

namespace Orvex::Graphics
{

CFont::CFont(CTFontRef font)
    : nativeFont(nullptr), dirty(true), descriptionListener(this, &CFont::OnDescriptionChanged)
{
    GetDescriptionChangedEvent().AddListener(&descriptionListener);
    SetSystemFont(font);
}

CFont::CFont(const IFontDescription& description)
    : CFontDescription(description), nativeFont(nullptr), dirty(true),
      descriptionListener(this, &CFont::OnDescriptionChanged)
{
    GetDescriptionChangedEvent().AddListener(&descriptionListener);
}

// The native font is not shared with the copy, so each object releases only its own reference. The
// listener is bound to this object, not to other.
CFont::CFont(const CFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), nativeFont(nullptr), dirty(true),
      descriptionListener(this, &CFont::OnDescriptionChanged)
{
    GetDescriptionChangedEvent().AddListener(&descriptionListener);
}

CFont::~CFont()
{
    GetDescriptionChangedEvent().RemoveListener(&descriptionListener);
    if (nativeFont != nullptr)
        CFRelease(nativeFont);
}

void CFont::CopyFrom(const IFont& other)
{
    CFontDescription::CopyFrom(static_cast<const IFontDescription&>(other));
}

void CFont::CopyFrom(const CFont& other)
{
    CFontDescription::CopyFrom(static_cast<const IFontDescription&>(other));
}

IFont* CFont::Clone() const
{
    return new CFont(*this);
}

// The returned reference stays owned by this object: a later call after a change releases it, so
// don't keep it across changes.
CTFontRef CFont::GetSystemFont() const
{
    if (dirty)
    {
        if (nativeFont != nullptr)
            CFRelease(nativeFont);
        nativeFont = CreateNativeFont(*this);
        dirty = false;
    }
    return nativeFont;
}

CTFontRef CFont::GetSystemFont()
{
    return static_cast<const CFont*>(this)->GetSystemFont();
}

void CFont::SetSystemFont(CTFontRef font)
{
    if (nativeFont != nullptr)
        CFRelease(nativeFont);
    nativeFont = font;
    if (font != nullptr)
        ReadNativeFontDescription(font, *this);
    else
        CFontDescription::CopyFrom(CFontDescription());
    // The description changes above marked the font dirty; the adopted font is kept.
    dirty = false;
}

// Going through GetSystemFont first applies pending changes to the font handed out. Clearing the
// pointer stops the destructor from releasing it; GetSystemFont then returns null until the
// description changes again.
CTFontRef CFont::DetachSystemFont()
{
    CTFontRef font = GetSystemFont();
    nativeFont = nullptr;
    dirty = false;
    return font;
}

void CFont::OnDescriptionChanged()
{
    dirty = true;
}

} // namespace Orvex::Graphics
