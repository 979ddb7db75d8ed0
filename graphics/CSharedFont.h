#pragma once

#include "core/Core/TCommand.h"
#include "graphics/CFontDescription.h"
#include "graphics/IFont.h"

namespace Orvex::Graphics
{

class CFontManager;

// A font whose native font comes from a font manager, shared with every equal description. It
// holds one of the manager's references, obtained under the description it had then, and gives it
// back under that same description. The manager is borrowed and must outlive the font. Main
// thread.
class CSharedFont : public CFontDescription, public virtual IFont
{
public:
    // The default description.
    explicit CSharedFont(CFontManager* manager);
    CSharedFont(CFontManager* manager, const IFontDescription& description);
    // The same manager, a copy of the description.
    CSharedFont(const CSharedFont& other);
    // Gives the held native font back to the manager.
    ~CSharedFont() override;

    CSharedFont& operator=(const CSharedFont&) = delete;

    using CFontDescription::CopyFrom;
    virtual void CopyFrom(const CSharedFont& other);

    IFont* Clone() const override;
    // After a change of the description, gives the held font back and obtains the one for the
    // current description.
    CTFontRef GetSystemFont() const override;
    CTFontRef GetSystemFont() override;

private:
    void OnDescriptionChanged();
    void GiveBack() const;

    CFontManager* manager;
    // Obtained lazily by the const GetSystemFont as well.
    mutable CTFontRef nativeFont;
    // The description the held font was obtained with; null while none is held.
    mutable CFontDescription* obtainedWith;
    mutable bool dirty;
    Core::TCommand<CSharedFont> descriptionListener;
};

} // namespace Orvex::Graphics
