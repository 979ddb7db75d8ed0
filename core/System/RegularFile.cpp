#include "core/System/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvex::System
{

FILE* OpenRegularFileForReading(const char* path)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    // A name that is not a regular file now is not opened at all (opening some devices has
    // effects of its own).
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    // The name may be replaced between the two looks: the descriptor is what is checked, and
    // opened without waiting.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags == -1 ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        close(descriptor);
        return nullptr;
    }
    FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr)
        close(descriptor);
    return file;
}

} // namespace Orvex::System
