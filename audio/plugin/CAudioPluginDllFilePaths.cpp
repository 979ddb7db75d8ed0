/*
 * Fetches the data folder and the preferences folder of the loaded module and lets the base class
 * build its paths from them; the unique_ptrs free the fetched arrays afterwards.
 */
#include "audio/plugin/CAudioPluginDllFilePaths.h"

#include "audio/plugin/PluginFolders.h"

#include <memory>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
{
    char* data = nullptr;
    GetPluginDataFolderPath(data);
    std::unique_ptr<char[]> dataFolder(data);
    char* preferences = nullptr;
    GetPluginPreferencesFolderPath("Skarvel Audio", preferences);
    std::unique_ptr<char[]> preferencesFolder(preferences);
    SetDataFolder(dataFolder.get());
    SetPreferencesFolder(preferencesFolder.get());
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
