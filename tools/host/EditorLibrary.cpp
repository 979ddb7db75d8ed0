/*
 * Derives the editor library's path from the module's, tells an absent file from one that does not
 * load, and keeps a loaded one open by dropping its handle unclosed.
 */
#include "tools/host/EditorLibrary.h"

#include "tools/host/MemoryWatch.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>

namespace PhaserHost
{

EEditorLibrary LoadEditorLibrary(const std::string& modulePath, std::string& path,
                                 std::string& error)
{
    path = modulePath;
    // A module phaser.so gives phaser-editor.so; a path without that ending takes the suffix as it
    // stands.
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".so") == 0)
    {
        path.resize(path.size() - 3);
    }
    path += "-editor.so";
    struct stat status
    {
    };
    // Any other failure of stat goes on to dlopen, which then decides the outcome.
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT)
    {
        return EEditorLibrary::Missing;
    }
    errno = 0;
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr)
    {
        return EEditorLibrary::Loaded;
    }
    // Saved before dlerror and the string work can change errno.
    const int code = errno;
    const char* given = dlerror();
    const std::string reason = given != nullptr ? given : path;
    // The loader says a lack of memory in its own words: a segment it could not map.
    if (code == ENOMEM || reason.find("failed to map segment") != std::string::npos ||
        reason.find("annot allocate memory") != std::string::npos)
    {
        NoteAllocationFailed();
        error = "out of memory";
    }
    else
    {
        error = "the editor library does not load: " + reason;
    }
    return EEditorLibrary::Failed;
}

} // namespace PhaserHost
