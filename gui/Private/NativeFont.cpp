/*
 * Finds the Cocoa font for a Core Text font by its PostScript name and size. When the name cannot
 * be had or converted, the system font of the same size stands in.
 */
#include "gui/Private/NativeFont.h"

#include <CoreFoundation/CoreFoundation.h>

#include <vector>

namespace Orvex
{
namespace GUI
{
namespace Private
{

NSFont* GetNSFontOfSystemFont(CTFontRef font)
{
    if (font == nullptr)
    {
        return nullptr;
    }
    CFStringRef name = CTFontCopyPostScriptName(font);
    if (name == nullptr)
    {
        return NSFont::systemFontOfSize(CTFontGetSize(font));
    }
    // Four bytes for each UTF-16 unit and one for the terminator are enough for UTF-8: a name of
    // 10 units gets 41 bytes.
    std::vector<char> text(static_cast<size_t>(CFStringGetLength(name)) * 4 + 1, 0);
    const bool converted = CFStringGetCString(name, text.data(), static_cast<CFIndex>(text.size()),
                                              kCFStringEncodingUTF8);
    // The name is a copy owned here, released before the test so that both outcomes free it.
    CFRelease(name);
    if (!converted)
    {
        return NSFont::systemFontOfSize(CTFontGetSize(font));
    }
    return NSFont::fontWithName_size(NSString::stringWithUTF8String(text.data()),
                                     CTFontGetSize(font));
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
