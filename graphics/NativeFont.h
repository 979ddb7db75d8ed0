#pragma once

#include <CoreText/CoreText.h>

namespace Orvex::Graphics
{

class IFontDescription;

// The conversions between a font description and a native font. Main thread.

// A native font of the description's face at height x 0.75 points, bold for weight 700, italic
// when italic; the caller owns it. Null when the face name cannot be converted.
CTFontRef CreateNativeFont(const IFontDescription& description);
// Sets the description from the font through its setters: family name, height from the point
// size (x 1.3333334, truncated), italic and bold traits; underline and extra style false, quality
// 2, escapement 0, width 0.
void ReadNativeFontDescription(CTFontRef font, IFontDescription& description);

} // namespace Orvex::Graphics
