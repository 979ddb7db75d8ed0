#pragma once

#include <CoreText/CoreText.h>

namespace Orvex::Graphics
{

class IFont;
class IFontDescription;

// The default font: a process-wide shared font with the description of the system's
// user-interface font, made on first use and destroyed when the module unloads, before the font
// manager. Main thread.

const IFontDescription& GetDefaultFontDescription();
// Callers keep clones of it.
const IFont& GetDefaultFont();
// The system user-interface font with one more reference, which the caller releases.
CTFontRef CopySystemUIFont();

} // namespace Orvex::Graphics
