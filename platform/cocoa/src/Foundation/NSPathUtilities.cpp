/*
 * Answers a search for the user's library directory with the XDG configuration directory, and any
 * other search with an empty array.
 */
#include <Foundation/NSPathUtilities.h>

#include "FoundationInternal.h"

#include <Foundation/NSString.h>

#include <cstdlib>
#include <string>

namespace
{

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

} // namespace

NSArray* NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                             NSSearchPathDomainMask domainMask, BOOL)
{
    std::vector<id> paths;
    if (directory == NSLibraryDirectory && (domainMask & NSUserDomainMask) != 0)
    {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        // A relative or unset XDG_CONFIG_HOME is passed over in favour of HOME, where /home/u
        // gives /home/u/.config. If neither is absolute, the array stays empty.
        if (IsAbsolute(config))
        {
            paths.push_back(NSString::stringWithUTF8String(config));
        }
        else if (IsAbsolute(home))
        {
            paths.push_back(
                NSString::stringWithUTF8String((std::string(home) + "/.config").c_str()));
        }
    }
    return OrvexCocoa::MakeArray(paths);
}
