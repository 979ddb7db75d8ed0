#pragma once

#include "core/Core/Align.h"

namespace Orvex::Graphics
{

// How a text operation lays a text out: flags, then the vertical and horizontal alignment of the
// line in its box. A plain value copied freely.
struct CTextFormat
{
    enum EFlags
    {
        // Only single-line texts are drawn and measured; without this flag nothing is.
        kSingleLine = 1,
        kWordBreak = 2
    };

    CTextFormat() : flags(0), verticalAlign(Core::Align::kTop), horizontalAlign(Core::Align::kLeft)
    {
    }
    CTextFormat(int textFlags, Core::Align::EVAlign vertical, Core::Align::EHAlign horizontal)
        : flags(textFlags), verticalAlign(vertical), horizontalAlign(horizontal)
    {
    }

    bool IsSingleLine() const { return (flags & kSingleLine) != 0; }

    int flags;
    Core::Align::EVAlign verticalAlign;
    Core::Align::EHAlign horizontalAlign;
};

} // namespace Orvex::Graphics
