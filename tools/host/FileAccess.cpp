/*
 * Opens input files so that neither a FIFO nor a device can hold the run up, and puts refusals
 * into words a message can carry. It also keeps two records of the process as it was started: the
 * file-creation mask, a fallback for when /proc gives none, and the open descriptors with the
 * identity of their files. Both are filled by their Record functions, which have to run before the
 * lookups that read them. The lookups compare device and inode, not paths, so another name for the
 * same file is still recognised.
 */
#include "tools/host/FileAccess.h"

#include "tools/host/ErrorLines.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace PhaserHost
{

namespace
{

// -1 until RecordFileCreationMask has run.
std::atomic<int> recordedMask{-1};

// The "Umask:" line of /proc/self/status (octal); -1 when there is none.
int ReadMaskFromProc()
{
    FILE* status = fopen("/proc/self/status", "re");
    if (status == nullptr)
    {
        return -1;
    }
    int mask = -1;
    char line[256];
    while (fgets(line, sizeof line, status) != nullptr)
    {
        // The kernel writes a line such as "Umask:\t0022"; strtol skips the tab and reads 0022 in
        // base 8, which is 18.
        if (strncmp(line, "Umask:", 6) == 0)
        {
            char* end = nullptr;
            const long value = strtol(line + 6, &end, 8);
            // When no digits were read, end still points at line + 6. Such a line, or a value
            // beyond the permission bits, leaves -1, so the caller falls back.
            if (end != line + 6 && value >= 0 && value <= 0777)
            {
                mask = int(value);
            }
            break;
        }
    }
    fclose(status);
    return mask;
}

} // namespace

std::string SystemText(int code)
{
    std::string text = strerror(code);
    // Only a capital not followed by another capital is lowered: "No such file" becomes "no such
    // file", while a text starting with "RPC" keeps its abbreviation.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z'))
    {
        text[0] = char(text[0] - 'A' + 'a');
    }
    return text;
}

std::string FileTypeText(mode_t mode)
{
    if (S_ISDIR(mode))
    {
        return "it is a folder";
    }
    if (S_ISFIFO(mode))
    {
        return "it is a FIFO (named pipe), not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
    {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode))
    {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

std::string DeniedText(const std::string& path, bool writing)
{
    // The first folder on the way that cannot be entered is the cause, else the last folder
    // when a file is to be made in it.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    // Tries each longer prefix of the folder. For "/a/b/f" the folder is "/a/b": at 1 gives "/a",
    // at 3 gives "/a/b", and at 5 is past the size of 4, so the loop ends. Starting at 1 for an
    // absolute path avoids an empty first prefix.
    for (size_t at = folder[0] == '/' ? 1 : 0; at <= folder.size();)
    {
        size_t next = folder.find('/', at);
        next = next == std::string::npos ? folder.size() : next;
        const std::string prefix = folder.substr(0, next);
        // Only EACCES counts, so a folder that is missing or fails otherwise is not blamed for
        // denied permission.
        if (!prefix.empty() && access(prefix.c_str(), X_OK) != 0 && errno == EACCES)
        {
            return "permission denied: the folder " + prefix + " cannot be entered";
        }
        at = next + 1;
    }
    if (writing && access(folder.c_str(), W_OK) != 0 && errno == EACCES)
    {
        return "permission denied: the folder " + folder + " is not writable";
    }
    return writing ? "permission denied" : "permission denied: the file is not readable";
}

bool OpenRegularFile(const std::string& path, int& descriptor, std::string& error)
{
    // Non-blocking: opening a FIFO without a writer, or some devices, would wait for ever.
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The errno of open picks the text; only EACCES is worth the walk through the folders in
    // DeniedText.
    if (descriptor < 0)
    {
        error = "cannot read " + path + ": " +
                (errno == ENOENT   ? std::string("no such file")
                 : errno == EACCES ? DeniedText(path, false)
                                   : SystemText(errno));
        return false;
    }
    struct stat status
    {
    };
    // The type comes from the open descriptor, so the file cannot be swapped for another between
    // the check and the reads.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        const int code = errno;
        // status starts zeroed, so a mode of 0 means that fstat failed and its errno is the
        // reason; otherwise the type is.
        error = "cannot read " + path + ": " +
                (status.st_mode == 0 ? SystemText(code) : FileTypeText(status.st_mode));
        close(descriptor);
        descriptor = -1;
        return false;
    }
    // Reads the flags first and clears just O_NONBLOCK, so that the other status flags stay as
    // they were.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        error = "cannot read " + path + ": " + SystemText(errno);
        close(descriptor);
        descriptor = -1;
        return false;
    }
    return true;
}

mode_t GetFileCreationMask()
{
    const int fromProc = ReadMaskFromProc();
    if (fromProc >= 0)
    {
        return mode_t(fromProc);
    }
    // Without a recorded mask either, the customary 022 is assumed.
    const int recorded = recordedMask.load();
    return recorded >= 0 ? mode_t(recorded) : mode_t(022);
}

namespace
{

// A descriptor together with the file it was open on at the start, since the number alone may
// later stand for another file.
struct CInherited
{
    int descriptor;
    dev_t device;
    ino_t inode;
    bool regularWriter; // a regular file the descriptor may write to
};

std::vector<CInherited> inherited; // written once at the start of main
} // namespace

void RecordInheritedDescriptors()
{
    inherited.clear();
    DIR* descriptors = opendir("/proc/self/fd");
    if (descriptors == nullptr)
    {
        return;
    }
    // The listing needs a descriptor of its own, which shows up in it and must be left out, as the
    // starter did not open it.
    const int own = dirfd(descriptors);
    while (dirent* entry = readdir(descriptors))
    {
        char* end = nullptr;
        const long number = strtol(entry->d_name, &end, 10);
        struct stat status
        {
        };
        // "." and ".." are no numbers and drop out here.
        if (end != entry->d_name && *end == '\0' && number != own &&
            fstat(int(number), &status) == 0)
        {
            const int flags = fcntl(int(number), F_GETFL);
            // An O_PATH descriptor can neither read nor write, so its access mode is not looked
            // at.
            const bool writes = flags >= 0 && (flags & O_PATH) == 0 &&
                                ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
            inherited.push_back(
                {int(number), status.st_dev, status.st_ino, writes && S_ISREG(status.st_mode)});
        }
    }
    closedir(descriptors);
}

bool IsInheritedDescriptor(int descriptor, dev_t device, ino_t inode)
{
    for (const CInherited& entry : inherited)
    {
        // All three must match: a number that was closed and given to another file is no longer
        // the starter's.
        if (entry.descriptor == descriptor && entry.device == device && entry.inode == inode)
        {
            return true;
        }
    }
    return false;
}

std::string StartersFileText(dev_t device, ino_t inode)
{
    for (const CInherited& entry : inherited)
    {
        // Standard input, output and error whatever their mode; any other only where the starter
        // writes to it (a lock that flock(1) holds on the output reads, and is no log).
        // Standard error's copy, kept while descriptor 2 is the capture's pipe, is standard error.
        const int as = entry.descriptor == OriginalStandardError() ? STDERR_FILENO
                                                                    : entry.descriptor;
        // Beyond the standard three, a descriptor 5 open for reading is passed over, while one
        // writing to a regular file is reported as "descriptor 5". The check also keeps the index
        // into names at 2 or below.
        if (entry.device != device || entry.inode != inode || (as > 2 && !entry.regularWriter))
        {
            continue;
        }
        static const char* const names[] = {"standard input", "standard output", "standard error"};
        const std::string what =
            as <= 2 ? std::string(names[as]) : "descriptor " + std::to_string(as);
        return "it is the file the tool's " + what +
               " is open on (a descriptor it was started with): replacing it would lose what was "
               "written there";
    }
    return "";
}

std::string CapturedStandardErrorText(dev_t device, ino_t inode)
{
    struct stat captured
    {
    };
    struct stat original
    {
    };
    // Goes on only when the given file is the very pipe now at descriptor 2; the question is then
    // asked again for the file behind it.
    if (!IsStandardErrorCaptured() || fstat(STDERR_FILENO, &captured) != 0 ||
        captured.st_dev != device || captured.st_ino != inode ||
        fstat(OriginalStandardError(), &original) != 0)
    {
        return "";
    }
    return StartersFileText(original.st_dev, original.st_ino);
}

void RecordFileCreationMask()
{
    // umask gives the old mask only by setting a new one, so the second call puts the old one
    // back.
    const mode_t mask = umask(022);
    umask(mask);
    recordedMask.store(int(mask));
}

} // namespace PhaserHost
