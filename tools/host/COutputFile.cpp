#include "tools/host/COutputFile.h"

#include "tools/host/CSignalCleanup.h"
#include "tools/host/FileAccess.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace PhaserHost
{

namespace
{

const int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file path names once its symbolic links are followed; it need not exist. False with errno
// set for a loop of links or a link that cannot be read.
bool FollowLinks(const std::string& path, std::string& target, struct stat& status, bool& exists)
{
    target = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop)
    {
        if (lstat(target.c_str(), &status) != 0)
        {
            exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(status.st_mode))
        {
            exists = true;
            return true;
        }
        std::vector<char> link(size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || size_t(length) >= link.size())
        {
            errno = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(link.data(), size_t(length));
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// A new hidden file beside target, private until its mode is set.
int MakeTemporary(const std::string& target, std::string& temporary)
{
    temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    const int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0)
    {
        temporary.clear();
    }
    return descriptor;
}

} // namespace

COutputFile::~COutputFile()
{
    Discard();
}

bool COutputFile::Fail(int code, std::string& error)
{
    error =
        "cannot write " + path + ": " +
        (code == ENOENT ? "its folder " + FolderOf(target) + " does not exist" : SystemText(code));
    Discard();
    return false;
}

bool COutputFile::Check(const std::string& givenPath, std::string& error)
{
    Discard();
    path = givenPath;
    checked = false;
    struct stat status
    {
    };
    bool exists = false;
    if (path.empty() || path.back() == '/')
    {
        target = path;
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    if (!FollowLinks(path, target, status, exists))
    {
        return Fail(errno, error);
    }
    if (exists && !S_ISREG(status.st_mode))
    {
        error = "cannot write " + path + ": " + FileTypeText(status.st_mode);
        return false;
    }
    // A file made and removed at once: the folder exists and takes new files.
    std::string probe;
    const int made = MakeTemporary(target, probe);
    if (made < 0)
    {
        return Fail(errno, error);
    }
    const int probeSlot = CSignalCleanup::RegisterTemporaryFile(probe);
    close(made);
    unlink(probe.c_str());
    CSignalCleanup::UnregisterTemporaryFile(probeSlot);
    checked = true;
    return true;
}

bool COutputFile::Create(const std::string& givenPath, std::string& error)
{
    if ((!checked || givenPath != path) && !Check(givenPath, error))
    {
        return false;
    }
    Discard();
    descriptor = MakeTemporary(target, temporary);
    if (descriptor < 0)
    {
        return Fail(errno, error);
    }
    slot = CSignalCleanup::RegisterTemporaryFile(temporary);
    // mkstemp makes the file private: the result gets the mode of the file it replaces, or the
    // mode a new file would have.
    struct stat status
    {
    };
    if (stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    {
        // Only the owner (or root) can give the file back its owner; a failure keeps ours.
        if (fchown(descriptor, status.st_uid, status.st_gid) != 0)
        {
            errno = 0;
        }
        fchmod(descriptor, status.st_mode & 0777);
    }
    else
    {
        fchmod(descriptor, 0666 & ~GetFileCreationMask());
    }
    return true;
}

bool COutputFile::NamesSameFile(const COutputFile& other) const
{
    struct stat mine
    {
    };
    struct stat theirs
    {
    };
    return NameOf(target) == NameOf(other.target) && stat(FolderOf(target).c_str(), &mine) == 0 &&
           stat(FolderOf(other.target).c_str(), &theirs) == 0 && mine.st_dev == theirs.st_dev &&
           mine.st_ino == theirs.st_ino;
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
    const int closed = close(descriptor);
    descriptor = -1;
    if (closed != 0 && errno != EINTR)
    {
        return Fail(errno, error);
    }
    return true;
}

bool COutputFile::Commit(std::string& error)
{
    if (descriptor >= 0 && !Finish(error))
    {
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0)
    {
        return Fail(errno, error);
    }
    CSignalCleanup::UnregisterTemporaryFile(slot);
    slot = -1;
    temporary.clear();
    checked = false;
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        fsync(folder);
        close(folder);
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
    if (!temporary.empty())
    {
        unlink(temporary.c_str());
        temporary.clear();
    }
    CSignalCleanup::UnregisterTemporaryFile(slot);
    slot = -1;
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    COutputFile output;
    return output.Create(path, error) && output.Write(data, size, error) && output.Finish(error) &&
           output.Commit(error);
}

} // namespace PhaserHost
