/*
 * Makes the fonts in the "Fonts" subfolder of a given data folder available to this process only,
 * through Core Text; a null or empty folder does nothing.
 */
#include "audio/plugin/gui/PluginFonts.h"

#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include "core/Core/CFilePath.h"

#include <cstring>

namespace Orvex::Audio::Plugin
{

void RegisterPluginFonts(const char* dataFolder)
{
    if (dataFolder == nullptr || dataFolder[0] == '\0')
    {
        return;
    }
    Core::CFilePath folder(dataFolder);
    folder.AppendComponent("Fonts");
    const char* path = folder.GetString();
    CFURLRef url =
        CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path),
                                                static_cast<CFIndex>(std::strlen(path)), true);
    // CFRelease must not be given null, so a path that yields no URL is skipped.
    if (url != nullptr)
    {
        CTFontManagerRegisterFontsForURL(url, kCTFontManagerScopeProcess, nullptr);
        CFRelease(url);
    }
}

} // namespace Orvex::Audio::Plugin
