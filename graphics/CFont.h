#pragma once

#include "core/Core/TCommand.h"
#include "graphics/CFontDescription.h"
#include "graphics/IFont.h"

namespace Orvex::Graphics
{

// A font that owns its native font and rebuilds it from the description when asked after a
// change. Main thread.
class CFont : public CFontDescription, public virtual IFont
{
public:
    // Adopts the native font (the reference is taken over) and reads the description from it.
    explicit CFont(CTFontRef font);
    // The description as given, no native font yet.
    explicit CFont(const IFontDescription& description);
    // The other's attributes, no native font yet.
    CFont(const CFont& other);
    // Releases the native font.
    ~CFont() override;

    CFont& operator=(const CFont&) = delete;

    using CFontDescription::CopyFrom;
    virtual void CopyFrom(const IFont& other);
    virtual void CopyFrom(const CFont& other);

    IFont* Clone() const override;
    // Rebuilds the native font when the description changed since the last call.
    CTFontRef GetSystemFont() const override;
    CTFontRef GetSystemFont() override;
    // Releases the current native font and adopts the given one; the description is read from it
    // (the defaults for null).
    void SetSystemFont(CTFontRef font);
    // The current native font, which the caller now owns; the font forgets it.
    CTFontRef DetachSystemFont();

private:
    void OnDescriptionChanged();

    // Built lazily by the const GetSystemFont as well.
    mutable CTFontRef nativeFont;
    mutable bool dirty;
    Core::TCommand<CFont> descriptionListener;
};

} // namespace Orvex::Graphics
