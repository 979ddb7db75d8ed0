#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DSize.h"
#include "graphics/CTextFormat.h"

namespace Orvex::Graphics
{

class IDrawSurface;
class IFont;

// The surface for a native context, owned by the caller, adopting the caller's context
// reference: null for a null context; the software surface of its depth for a bitmap context
// with pixel memory; otherwise a Quartz surface.
IDrawSurface* CreateDrawSurface(CGContextRef context);

// The size of a text for code without a surface at hand (surface null: a temporary one, and a
// size measured there once for a font, text and format is answered again without measuring). A
// font set on a given surface stays set. Main thread.
Core::C2DSize MeasureTextWithFont(const char* utf8Text, const CTextFormat& format, int maxWidth,
                                  const IFont* font, IDrawSurface* surface);

} // namespace Orvex::Graphics
