/*
 * Obtains a native font from the manager on first use and keeps it until the description changes.
 * A listener on the font's own description merely sets a dirty flag; the next GetSystemFont then
 * returns the old font and asks for a new one. A copy of the description used for the request is
 * kept, because the manager must get the font back under that one and not under the changed one.
 */
#include "graphics/CSharedFont.h"

#include "graphics/CFontManager.h"

namespace Orvex::Graphics
{

CSharedFont::CSharedFont(CFontManager* fontManager)
    : manager(fontManager), nativeFont(nullptr), obtainedWith(nullptr), dirty(true),
      descriptionListener(this, &CSharedFont::OnDescriptionChanged)
{
    GetDescriptionChangedEvent().AddListener(&descriptionListener);
}

CSharedFont::CSharedFont(CFontManager* fontManager, const IFontDescription& description)
    : CFontDescription(description), manager(fontManager), nativeFont(nullptr),
      obtainedWith(nullptr), dirty(true),
      descriptionListener(this, &CSharedFont::OnDescriptionChanged)
{
    GetDescriptionChangedEvent().AddListener(&descriptionListener);
}

// The copy takes no share of the other font's native font. It starts dirty and obtains its own on
// first use.
CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), manager(other.manager),
      nativeFont(nullptr), obtainedWith(nullptr), dirty(true),
      descriptionListener(this, &CSharedFont::OnDescriptionChanged)
{
    GetDescriptionChangedEvent().AddListener(&descriptionListener);
}

CSharedFont::~CSharedFont()
{
    GiveBack();
    GetDescriptionChangedEvent().RemoveListener(&descriptionListener);
}

void CSharedFont::CopyFrom(const CSharedFont& other)
{
    CFontDescription::CopyFrom(static_cast<const IFontDescription&>(other));
}

IFont* CSharedFont::Clone() const
{
    return new CSharedFont(*this);
}

CTFontRef CSharedFont::GetSystemFont() const
{
    if (!dirty)
        return nativeFont;
    GiveBack();
    if (manager != nullptr)
    {
        nativeFont = manager->GetSystemFont(*this);
        // The copy also marks that something has to be given back, so it is made only when a
        // manager was asked.
        obtainedWith = new CFontDescription(*static_cast<const CFontDescription*>(this));
    }
    dirty = false;
    return nativeFont;
}

CTFontRef CSharedFont::GetSystemFont()
{
    return static_cast<const CSharedFont*>(this)->GetSystemFont();
}

void CSharedFont::GiveBack() const
{
    if (obtainedWith == nullptr)
        return;
    // The manager can't be null here, as a description is recorded only after a request to it.
    manager->ReleaseSystemFont(*obtainedWith);
    delete obtainedWith;
    obtainedWith = nullptr;
    nativeFont = nullptr;
}

void CSharedFont::OnDescriptionChanged()
{
    // The held font stays in place until the next request, so several changes in a row cost one
    // exchange.
    dirty = true;
}

} // namespace Orvex::Graphics
