#pragma once

#include <CoreText/CoreText.h>

#include "graphics/IFontDescription.h"

namespace Orvex::Graphics
{

// A font: a description that turns into a native font on demand. Draw surfaces and text drawers
// keep clones of the fonts they are given. Main thread.
class IFont : public virtual IFontDescription
{
public:
    // A new font of the same class with a copy of the description; the caller deletes it.
    virtual IFont* Clone() const = 0;
    // The native font for the current description, or null. The font keeps it: it stays valid
    // until the description changes and the font is asked again, or until the font is destroyed.
    virtual CTFontRef GetSystemFont() const = 0;
    virtual CTFontRef GetSystemFont() = 0;
};

} // namespace Orvex::Graphics
