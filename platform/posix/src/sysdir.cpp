#include <sysdir.h>

#include <stdlib.h>
#include <string.h>

#include <string>

namespace
{

// The enumeration's steps: the user's Library folder, then the end.
const sysdir_search_path_enumeration_state UserLibraryState = 1;
const sysdir_search_path_enumeration_state EndState = 2;

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// The user library folder, or empty when the environment names no absolute one. A relative
// folder would resolve against whatever the process's working folder happens to be.
std::string UserLibraryFolder()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(config))
    {
        return config;
    }
    const char* home = getenv("HOME");
    if (IsAbsolute(home))
    {
        return std::string(home) + "/.config";
    }
    return std::string();
}

} // namespace

extern "C" sysdir_search_path_enumeration_state
sysdir_start_search_path_enumeration(sysdir_search_path_directory_t directory,
                                     sysdir_search_path_domain_mask_t domainMask)
{
    if (directory != SYSDIR_DIRECTORY_LIBRARY || (domainMask & SYSDIR_DOMAIN_MASK_USER) == 0)
    {
        return 0;
    }
    return UserLibraryState;
}

extern "C" sysdir_search_path_enumeration_state
sysdir_get_next_search_path_enumeration(sysdir_search_path_enumeration_state state, char* path)
{
    if (state != UserLibraryState || path == nullptr)
    {
        return 0;
    }
    const std::string folder = UserLibraryFolder();
    // The caller's buffer holds PATH_MAX characters: a longer path is not given rather than cut.
    if (folder.empty() || folder.size() >= PATH_MAX)
    {
        return 0;
    }
    memcpy(path, folder.c_str(), folder.size() + 1);
    return EndState;
}
