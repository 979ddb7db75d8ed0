#pragma once

#include <limits.h>

#ifdef __cplusplus
extern "C"
{
#endif

    // The standard folders a search can ask for. Only the Library folder exists here.
    typedef enum
    {
        SYSDIR_DIRECTORY_LIBRARY = 1
    } sysdir_search_path_directory_t;

    // The domains to search, as a bit mask. Only the user's domain exists here.
    typedef enum
    {
        SYSDIR_DOMAIN_MASK_USER = 1
    } sysdir_search_path_domain_mask_t;

    // Where an enumeration stands; 0 once it has nothing more to give.
    typedef unsigned int sysdir_search_path_enumeration_state;

    // Starts an enumeration of the folders of kind directory in the domains of domainMask.
    sysdir_search_path_enumeration_state
    sysdir_start_search_path_enumeration(sysdir_search_path_directory_t directory,
                                         sysdir_search_path_domain_mask_t domainMask);

    // Copies the next folder's path, terminated, into path (PATH_MAX characters) and answers the
    // state for the following call; answers 0 and leaves path alone when nothing is left.
    //
    // The user's Library folder is $XDG_CONFIG_HOME when that is an absolute path, else
    // $HOME/.config when $HOME is absolute; without either there is none. The path given is
    // already absolute: it never begins with "~". A folder whose path does not fit in PATH_MAX
    // characters is not given. Any thread (the environment is read at each call).
    sysdir_search_path_enumeration_state
    sysdir_get_next_search_path_enumeration(sysdir_search_path_enumeration_state state, char* path);

#ifdef __cplusplus
}
#endif
