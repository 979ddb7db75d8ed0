#include "tools/host/COutputFile.h"

#include "tools/host/CSignalCleanup.h"
#include "tools/host/FileAccess.h"
#include "tools/host/FolderLock.h"
#include "tools/host/OutputAccess.h"
#include "tools/host/OutputNames.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace PhaserHost
{

COutputFile::~COutputFile()
{
    Discard();
    CloseFolder();
}

void COutputFile::CloseFolder()
{
    if (folder >= 0)
    {
        close(folder);
        folder = -1;
    }
    if (lock >= 0)
    {
        close(lock);
        lock = -1;
    }
    lockProblem.clear();
}

bool COutputFile::Fail(int code, std::string& error)
{
    return FailWith(code == ENOENT   ? "its folder " + folderPath + " does not exist"
                    : code == EACCES ? DeniedText(target.empty() ? path : target, true)
                                     : SystemText(code),
                    error);
}

bool COutputFile::FailWith(const std::string& reason, std::string& error)
{
    error = "cannot write " + path + ": " + reason;
    Discard();
    return false;
}

bool COutputFile::Check(const std::string& givenPath, std::string& error)
{
    Discard();
    CloseFolder();
    path = givenPath;
    checked = false;
    exists = false;
    struct stat status
    {
    };
    bool found = false;
    if (path.empty() || path.back() == '/')
    {
        target = path;
        folderPath = path;
        return FailWith("it is a folder", error);
    }
    std::string refusal;
    if (HasPlantedLinkOnTheWay(path, refusal))
    {
        target = path;
        folderPath = FolderOf(path);
        return FailWith(refusal, error);
    }
    if (!FollowLinks(path, target, status, found, refusal))
    {
        folderPath = FolderOf(target);
        return refusal.empty() ? Fail(errno, error) : FailWith(refusal, error);
    }
    // A name the links lead nowhere from, though the kernel reaches something through it: a
    // descriptor's link in /proc (/dev/stdout, /proc/self/fd/N) names a pipe or a socket by a
    // text that is no path.
    struct stat reached
    {
    };
    if (!found && stat(path.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode))
    {
        folderPath = FolderOf(target);
        const std::string standardError = CapturedStandardErrorText(reached.st_dev, reached.st_ino);
        return FailWith(!standardError.empty() ? standardError : FileTypeText(reached.st_mode),
                        error);
    }
    // As cp, no file is made through a link to nothing: the name it holds may be a mistake or
    // a trap, and the user named the link.
    if (!found && target != path)
    {
        folderPath = FolderOf(target);
        return FailWith("it is a symbolic link to " + target +
                            ", which does not exist (a link to nothing is not written through)",
                        error);
    }
    folderPath = FolderOf(target);
    name = NameOf(target);
    if (name == "." || name == "..")
    {
        return FailWith("it is a folder", error);
    }
    folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && errno == EACCES)
    {
        // A folder that may be written and entered but not listed (a drop box, 0333) takes
        // files as cp writes them there: it is reached by a descriptor that reads nothing.
        folder = open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (folder < 0)
    {
        return Fail(errno, error);
    }
    OpenLock();
    // The lock file and its folder are the tool's own: an output there would undo the lock.
    dev_t lockDevice = 0;
    ino_t lockInode = 0;
    std::string lockFolder;
    if (GetLockFolder(lockDevice, lockInode, lockFolder) && IsInsideAny({{lockDevice, lockInode}}))
    {
        return FailWith("it is in " + lockFolder + ", the folder of the tool's own lock file",
                        error);
    }
    const std::string nameRefusal = NameRefusal(status, exists);
    if (!nameRefusal.empty())
    {
        return FailWith(nameRefusal, error);
    }
    if (exists)
    {
        device = status.st_dev;
        inode = status.st_ino;
    }
    // A file made and removed at once: the folder takes new files. Unnamed where the file
    // system allows, so that a process killed meanwhile leaves nothing behind.
    const int unnamedProbe = MakeUnnamedTemporary(folder);
    if (unnamedProbe >= 0)
    {
        close(unnamedProbe);
        checked = true;
        return true;
    }
    std::string probe;
    CSignalCleanup::CRegistration* probeRegistration = nullptr;
    const int made = MakeTemporary(folder, probe, probeRegistration);
    if (made < 0)
    {
        return Fail(errno, error);
    }
    close(made);
    RemoveTemporary(folder, probe, probeRegistration);
    checked = true;
    return true;
}

std::string COutputFile::NameRefusal(struct stat& status, bool& found) const
{
    found = false;
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        return errno == ENOENT   ? ""
               : errno == EACCES ? DeniedText(target.empty() ? path : target, true)
                                 : SystemText(errno);
    }
    if (!S_ISREG(status.st_mode))
    {
        const std::string standardError = CapturedStandardErrorText(status.st_dev, status.st_ino);
        return !standardError.empty() ? standardError : FileTypeText(status.st_mode);
    }
    found = true;
    const std::string startersFile = StartersFileText(status.st_dev, status.st_ino);
    if (!startersFile.empty())
    {
        return startersFile;
    }
    struct stat folderStatus
    {
    };
    if (fstat(folder, &folderStatus) != 0)
    {
        return SystemText(errno);
    }
    // As a shell's ">" or cp would, a file the user may not write is not replaced, though the
    // folder would allow it.
    if (faccessat(folder, name.c_str(), W_OK, 0) != 0)
    {
        char mode[16];
        snprintf(mode, sizeof mode, "%04o", unsigned(status.st_mode & 07777));
        return errno == EACCES  ? "it is write-protected (mode " + std::string(mode) + ")"
               : errno == EPERM ? std::string("it is immutable")
               : errno == EROFS ? std::string("it is on a read-only file system")
                                : SystemText(errno);
    }
    // Neither an immutable nor an append-only file can be renamed over, whoever runs the tool.
    const int file =
        openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (file >= 0)
    {
        int flags = 0;
        const bool fixed = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
        close(file);
        if (fixed)
        {
            return (flags & FS_IMMUTABLE_FL) != 0 ? "it is immutable" : "it is append-only";
        }
    }
    // In a sticky folder (/tmp) only the file's owner replaces it: not root, nor the folder's
    // owner, though the kernel would let them, since a file another user left there is theirs.
    if ((folderStatus.st_mode & S_ISVTX) != 0 && geteuid() != status.st_uid)
    {
        return "it belongs to another user, and its folder " + folderPath +
               " is sticky (only a file's owner may replace it)";
    }
    return "";
}

bool COutputFile::Create(const std::string& givenPath, std::string& error)
{
    if ((!checked || givenPath != path) && !Check(givenPath, error))
    {
        return false;
    }
    Discard();
    descriptor = MakeUnnamedTemporary(folder);
    unnamed = descriptor >= 0;
    if (!unnamed)
    {
        descriptor = MakeTemporary(folder, temporary, registration);
    }
    if (descriptor < 0)
    {
        return Fail(errno, error);
    }
    CopyAccess();
    return true;
}

void COutputFile::CopyAccess()
{
    PhaserHost::CopyAccess(folder, name, descriptor);
}

std::string COutputFile::GetTemporaryPath() const
{
    if (unnamed)
    {
        return PathOfDescriptor(descriptor);
    }
    if (temporary.empty())
    {
        return "";
    }
    // Through the folder's descriptor, which follows the folder if it is moved.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(folder);
    return (access(byDescriptor.c_str(), F_OK) == 0 ? byDescriptor : folderPath) + "/" + temporary;
}

bool COutputFile::NamesSameFile(const COutputFile& other) const
{
    struct stat mine
    {
    };
    struct stat theirs
    {
    };
    if (folder < 0 || other.folder < 0)
    {
        return false;
    }
    if (name == other.name && fstat(folder, &mine) == 0 && fstat(other.folder, &theirs) == 0 &&
        mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino)
    {
        return true;
    }
    // Two hard links of one file: one output would be written over by the other, as through a
    // symbolic link.
    return fstatat(folder, name.c_str(), &mine, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(other.folder, other.name.c_str(), &theirs, AT_SYMLINK_NOFOLLOW) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool COutputFile::Replaces(dev_t otherDevice, ino_t otherInode) const
{
    // The file the name holds now: another run may have replaced it since the check.
    struct stat status
    {
    };
    if (folder >= 0 && fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
    {
        return status.st_dev == otherDevice && status.st_ino == otherInode;
    }
    return folder < 0 && exists && device == otherDevice && inode == otherInode;
}

bool COutputFile::IsInsideAny(const std::set<std::pair<dev_t, ino_t>>& folders) const
{
    if (folder < 0)
    {
        return false;
    }
    // Up through "..", from the folder the output is written in to the root.
    int at = dup(folder);
    bool inside = false;
    for (int level = 0; at >= 0 && level < 4096 && !inside; ++level)
    {
        struct stat status
        {
        };
        struct stat parentStatus
        {
        };
        const int parent = openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool known = fstat(at, &status) == 0;
        inside = known && folders.count({status.st_dev, status.st_ino}) != 0;
        const bool root =
            parent < 0 || !known ||
            (fstat(parent, &parentStatus) == 0 && parentStatus.st_dev == status.st_dev &&
             parentStatus.st_ino == status.st_ino);
        close(at);
        at = parent;
        if (root)
        {
            break;
        }
    }
    if (at >= 0)
    {
        close(at);
    }
    // And through the folders its name passes: a linked folder on the way leads elsewhere, and
    // ".." from there never comes back to the link (a ".." in the name leaves the folders
    // before it).
    for (size_t end = folderPath.find('/', 1);
         !inside && end != std::string::npos && folderPath.compare(end, 3, "/..") != 0;
         end = folderPath.find('/', end + 1))
    {
        struct stat status
        {
        };
        inside = stat(folderPath.substr(0, end).c_str(), &status) == 0 &&
                 folders.count({status.st_dev, status.st_ino}) != 0;
    }
    return inside;
}

bool COutputFile::ReplacesAFile() const
{
    struct stat status
    {
    };
    return folder >= 0 && fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool COutputFile::Write(const void* data, size_t size, std::string& error)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t written = write(descriptor, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return Fail(written < 0 ? errno : ENOSPC, error);
        }
        done += size_t(written);
    }
    return true;
}

bool COutputFile::Finish(std::string& error)
{
    // On the disk before the rename: a crash right after it cannot leave an empty file under
    // the final name. File systems that cannot sync (EINVAL) have nothing to wait for.
    if (fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
    {
        return Fail(errno, error);
    }
    if (unnamed)
    {
        // Closed once it is named, at the commit: until then it is kept by this descriptor alone.
        finished = true;
        return true;
    }
    const int closed = close(descriptor);
    descriptor = -1;
    if (closed != 0 && errno != EINTR)
    {
        return Fail(errno, error);
    }
    return true;
}

void COutputFile::Discard()
{
    if (descriptor >= 0)
    {
        close(descriptor);
        descriptor = -1;
    }
    unnamed = false;
    finished = false;
    RemoveTemporary(folder, temporary, registration);
}

} // namespace PhaserHost
