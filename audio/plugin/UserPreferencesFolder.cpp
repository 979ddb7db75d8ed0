#include "audio/plugin/UserPreferencesFolder.h"

#include "core/Core/CFilePath.h"

#include <stdlib.h>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

void GetUserPreferencesFolderPath(char*& path)
{
    path = nullptr;
    const char* config = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    Core::CCharString library;
    if (config != nullptr && config[0] == '/')
    {
        library.SetString(config);
    }
    else if (home != nullptr && home[0] == '/')
    {
        library.SetString(home);
        library.Append("/.config");
    }
    else
    {
        return;
    }
    Core::CFilePath folder(library.GetString());
    folder.AppendComponent("Preferences");
    path = folder.Detach();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
