#pragma once

// The Cocoa font of a framework font, for the controls' setFont:. On the platform a Core Text
// font is the Cocoa font itself; here the Cocoa font is made with the Core Text font's name and
// size. Main thread.

#include <AppKit/NSFont.h>
#include <CoreText/CTFont.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// An autoreleased font of the same name and size; null for a null font.
NSFont* GetNSFontOfSystemFont(CTFontRef font);

} // namespace Private
} // namespace GUI
} // namespace Orvex
