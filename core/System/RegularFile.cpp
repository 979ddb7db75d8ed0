#include "core/System/RegularFile.h"

#include <CoreFoundation/OrvexFilesRead.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvex::System
{

int OpenRegularFileDescriptor(const char* path)
{
    if (path == nullptr || *path == 0)
        return -1;
    // A name that is not a regular file now is not opened at all (opening some devices has
    // effects of its own).
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    // The name may be replaced between the two looks: the descriptor is what is checked, and
    // opened without waiting.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags == -1 ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        close(descriptor);
        return -1;
    }
    // A host that writes files never replaces one its plug-in reads: it asks the record.
    OrvexNoteFileRead(descriptor);
    return descriptor;
}

FILE* OpenRegularFileForReading(const char* path)
{
    const int descriptor = OpenRegularFileDescriptor(path);
    if (descriptor < 0)
        return nullptr;
    FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr)
        close(descriptor);
    return file;
}

} // namespace Orvex::System
