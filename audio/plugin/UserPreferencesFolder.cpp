/*
 * Asks the system's search-path enumeration for one folder and builds the result from it in a
 * CFilePath.
 */
#include "audio/plugin/UserPreferencesFolder.h"

#include "core/Core/CFilePath.h"

#include <sysdir.h>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

void GetUserPreferencesFolderPath(char*& path)
{
    // Set before any return, so a failed lookup leaves the caller null, not a stale pointer.
    path = nullptr;
    char library[PATH_MAX];
    const sysdir_search_path_enumeration_state state =
        sysdir_start_search_path_enumeration(SYSDIR_DIRECTORY_LIBRARY, SYSDIR_DOMAIN_MASK_USER);
    if (sysdir_get_next_search_path_enumeration(state, library) == 0)
    {
        return;
    }
    Core::CFilePath folder(library);
    folder.AppendComponent("Preferences");
    path = folder.Detach();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
