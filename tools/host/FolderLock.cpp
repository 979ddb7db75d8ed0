#include "tools/host/FolderLock.h"

#include "tools/host/COutputFile.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MessageText.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace PhaserHost
{

namespace
{

// How often a commit looks whether another run still holds the lock of an output's folder.
const int kLockPollMilliseconds = 5;

// Runs writing into one folder take turns at their renames through a lock of the tool's own: an
// open-file-description lock on one byte of the user's one lock file, the byte chosen by the
// folder's device and inode, in a folder of the user's own (the runtime folder, else one in the
// user's cache folder). It needs no access to the output's folder (a drop box works), no other
// program takes it by accident (flock(1) on the folder does not), and however many folders are
// written into, the user has one lock file.
const char kLockFolderName[] = "phaser-host";
const char kLockFileName[] = "locks";
std::atomic<int> lockFailureForTests{0};

// The byte of the lock file that stands for a folder: anywhere in the range an off_t counts,
// so that two folders meet on one only by a chance nobody sees (and would then only take turns).
off_t LockOffset(dev_t device, ino_t inode)
{
    uint64_t mixed = uint64_t(device) * 0x9E3779B97F4A7C15ull ^ uint64_t(inode);
    mixed ^= mixed >> 30;
    mixed *= 0xBF58476D1CE4E5B9ull;
    mixed ^= mixed >> 27;
    mixed *= 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    return off_t(mixed & 0x3FFFFFFFFFFFFFFFull);
}

int LockRange(int file, short type, off_t offset)
{
    if (lockFailureForTests.load() != 0)
    {
        errno = lockFailureForTests.load();
        return -1;
    }
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = 1;
    return fcntl(file, F_OFD_SETLK, &range);
}

// A folder of the user's own: made private, or found private, owned by the user and no link.
int OpenPrivateFolder(int parent, const std::string& name, const std::string& shown,
                      std::string& problem)
{
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
    {
        problem = "cannot make " + shown + ": " + SystemText(errno);
        return -1;
    }
    const int folder =
        openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status
    {
    };
    if (folder < 0 || fstat(folder, &status) != 0)
    {
        problem = shown + (errno == ELOOP || errno == ENOTDIR ? " is no folder of the user's own"
                                                              : ": " + SystemText(errno));
        if (folder >= 0)
        {
            close(folder);
        }
        return -1;
    }
    if (status.st_uid != geteuid() || (status.st_mode & 077) != 0)
    {
        problem = shown + " belongs to another user or is open to others";
        close(folder);
        return -1;
    }
    return folder;
}

// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache, made private when missing), where
// no other user can make a name first; empty with problem set when there is none to use.
std::string CacheFolder(std::string& problem)
{
    const auto made = [&problem](const std::string& path)
    {
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        {
            problem = "cannot make " + path + ": " + SystemText(errno);
            return std::string();
        }
        return path;
    };
    const char* cache = getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
    {
        return made(cache);
    }
    const char* home = getenv("HOME");
    const passwd* account = home == nullptr || home[0] != '/' ? getpwuid(geteuid()) : nullptr;
    const std::string homePath = home != nullptr && home[0] == '/' ? home
                                 : account != nullptr              ? account->pw_dir
                                                                   : "";
    if (homePath.empty() || homePath[0] != '/')
    {
        problem = "there is neither a runtime folder ($XDG_RUNTIME_DIR) nor a home folder to keep "
                  "the lock in";
        return "";
    }
    return made(homePath + "/.cache");
}

// The folder of the lock file, opened once a process: $XDG_RUNTIME_DIR/phaser-host when the
// runtime folder is the user's own and private, else phaser-host in the user's cache folder
// when that is the user's and only the user may write it. -1 with problem set when neither can
// be used. shown and identity tell which folder it is.
int OpenLockFolder(std::string& shown, std::string& problem)
{
    static int folder = -1;
    static std::string folderPath;
    static std::string folderProblem;
    static bool opened = false;
    if (!opened)
    {
        opened = true;
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        struct stat status
        {
        };
        const bool ownRuntime = runtime != nullptr && runtime[0] == '/' &&
                                stat(runtime, &status) == 0 && S_ISDIR(status.st_mode) &&
                                status.st_uid == geteuid() && (status.st_mode & 077) == 0;
        const std::string base = ownRuntime ? std::string(runtime) : CacheFolder(folderProblem);
        if (!base.empty())
        {
            folderPath = base + "/" + kLockFolderName;
            const int parent = open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            // Another user who may write the folder above could put a folder of theirs in the
            // place of the user's.
            if (parent < 0 || fstat(parent, &status) != 0)
            {
                folderProblem = "cannot open " + base + ": " + SystemText(errno);
            }
            else if ((status.st_uid != geteuid() && status.st_uid != 0) ||
                     (status.st_mode & 022) != 0)
            {
                folderProblem = base + ", where the lock is kept, belongs to another user or "
                                       "may be written by others";
            }
            else
            {
                folder = OpenPrivateFolder(parent, kLockFolderName, folderPath, folderProblem);
            }
            if (parent >= 0)
            {
                close(parent);
            }
        }
    }
    shown = folderPath;
    problem = folderProblem;
    return folder;
}

// The user's lock file, opened once a process (-1 with problem set when it cannot be had).
int OpenLockFile(std::string& shown, std::string& problem)
{
    static int file = -1;
    static std::string fileProblem;
    static bool opened = false;
    const int folder = OpenLockFolder(shown, problem);
    if (!opened && folder >= 0)
    {
        opened = true;
        file = openat(folder, kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                      0600);
        if (file < 0)
        {
            fileProblem = "cannot make a lock file in " + shown + ": " + SystemText(errno);
        }
    }
    if (problem.empty())
    {
        problem = fileProblem;
    }
    return file;
}

} // namespace

bool GetLockFolder(dev_t& device, ino_t& inode, std::string& shown)
{
    std::string problem;
    const int folder = OpenLockFolder(shown, problem);
    struct stat status
    {
    };
    if (folder < 0 || fstat(folder, &status) != 0)
    {
        return false;
    }
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

CFolderLocks::~CFolderLocks()
{
    for (const auto& range : locked)
    {
        LockRange(range.first, F_UNLCK, range.second);
    }
}

bool CFolderLocks::Lock(const std::vector<COutputFile*>& outputs, std::string& error)
{
    // Taken in the order of their bytes, each once: runs never wait on each other in a circle,
    // and a byte two folders share is not unlocked by the other's release.
    std::vector<std::pair<off_t, COutputFile*>> order;
    for (COutputFile* output : outputs)
    {
        struct stat status
        {
        };
        if (output->lock >= 0 && fstat(output->folder, &status) == 0)
        {
            order.push_back({LockOffset(status.st_dev, status.st_ino), output});
        }
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < order.size(); ++i)
    {
        if (i > 0 && order[i].first == order[i - 1].first)
        {
            continue;
        }
        const int file = order[i].second->lock;
        bool told = false;
        while (LockRange(file, F_WRLCK, order[i].first) != 0)
        {
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            {
                // Refused now though it worked when the output was checked: the run was
                // warned of nothing, so it says so.
                PrintMessage(stderr, "warning: cannot lock " + order[i].second->folderPath +
                                         " against other runs: " + SystemText(errno));
                break;
            }
            if (CSignalCleanup::GetSignal() != 0)
            {
                error = "interrupted";
                return false;
            }
            if (!told)
            {
                told = true;
                PrintMessage(stderr, "waiting for another run that is replacing files in " +
                                         order[i].second->folderPath);
            }
            const timespec pause = {0, kLockPollMilliseconds * 1000000L};
            nanosleep(&pause, nullptr);
        }
        locked.push_back({file, order[i].first});
    }
    return true;
}

void ReportLockProblems(const std::vector<const COutputFile*>& outputs, FILE* to)
{
    std::vector<std::string> said;
    for (const COutputFile* output : outputs)
    {
        const std::string& problem = output != nullptr ? output->GetLockProblem() : std::string();
        if (!problem.empty() && std::find(said.begin(), said.end(), problem) == said.end())
        {
            said.push_back(problem);
            PrintMessage(to, "warning: " + problem);
        }
    }
}

void SetLockFailureForTests(int code)
{
    lockFailureForTests.store(code);
}

void COutputFile::OpenLock()
{
    std::string shown;
    std::string problem;
    const int file = OpenLockFile(shown, problem);
    struct stat status
    {
    };
    if (file >= 0 && fstat(folder, &status) == 0)
    {
        // Its own descriptor of the one open lock file: the locks belong to that file's one
        // open description, which the outputs share.
        lock = fcntl(file, F_DUPFD_CLOEXEC, 3);
        const off_t offset = LockOffset(status.st_dev, status.st_ino);
        if (lock < 0)
        {
            problem = SystemText(errno);
        }
        // Tried now, so that a file system that refuses locks is said before the work starts.
        else if (LockRange(lock, F_WRLCK, offset) == 0)
        {
            LockRange(lock, F_UNLCK, offset);
        }
        else if (errno != EAGAIN && errno != EACCES)
        {
            problem = "the file system of " + shown + " refuses locks (" + SystemText(errno) + ")";
        }
    }
    else if (file >= 0)
    {
        problem = SystemText(errno);
    }
    if (!problem.empty())
    {
        if (lock >= 0)
        {
            close(lock);
            lock = -1;
        }
        lockProblem =
            "runs writing into " + folderPath + " at the same time are not kept apart: " + problem;
    }
}

} // namespace PhaserHost
