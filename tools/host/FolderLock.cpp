#include "tools/host/FolderLock.h"

#include "tools/host/COutputFile.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MessageText.h"

#include <errno.h>
#include <fcntl.h>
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
// open-file-description lock on a lock file named after the folder's device and inode, in a
// folder of the user's own (the runtime folder). It needs no access to the output's folder (a
// drop box works), and no other program takes it by accident (flock(1) on the folder does not).
const char kLockFolderName[] = "phaser-host";
std::atomic<int> lockFailureForTests{0};

int LockRange(int file, short type)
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

// For tests: the folder standing for /tmp (empty: /tmp itself).
std::string temporaryFolderForTests;

// The folder of the lock files, opened once a process: $XDG_RUNTIME_DIR/phaser-host when the
// runtime folder is the user's own, else /tmp/phaser-host-UID. -1 with problem set when neither
// can be used.
int LockFolder(std::string& shown, std::string& problem)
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
        if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &status) == 0 &&
            S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0)
        {
            const int base = open(runtime, O_PATH | O_DIRECTORY | O_CLOEXEC);
            folderPath = std::string(runtime) + "/" + kLockFolderName;
            folder =
                base < 0 ? -1 : OpenPrivateFolder(base, kLockFolderName, folderPath, folderProblem);
            if (base >= 0)
            {
                close(base);
            }
        }
        if (folder < 0)
        {
            const std::string name = std::string(kLockFolderName) + "-" + std::to_string(geteuid());
            const std::string temporary =
                temporaryFolderForTests.empty() ? "/tmp" : temporaryFolderForTests;
            folderPath = temporary + "/" + name;
            const int base = open(temporary.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            folderProblem.clear();
            folder = base < 0 ? -1 : OpenPrivateFolder(base, name, folderPath, folderProblem);
            if (base >= 0)
            {
                close(base);
            }
            else
            {
                folderProblem = "cannot open " + temporary + ": " + SystemText(errno);
            }
        }
    }
    shown = folderPath;
    problem = folderProblem;
    return folder;
}

} // namespace

CFolderLocks::~CFolderLocks()
{
    for (const int file : locked)
    {
        LockRange(file, F_UNLCK);
    }
}

bool CFolderLocks::Lock(const std::vector<COutputFile*>& outputs, std::string& error)
{
    std::vector<std::pair<std::pair<dev_t, ino_t>, COutputFile*>> order;
    for (COutputFile* output : outputs)
    {
        struct stat status
        {
        };
        if (output->lock >= 0 && fstat(output->folder, &status) == 0)
        {
            order.push_back({{status.st_dev, status.st_ino}, output});
        }
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < order.size(); ++i)
    {
        // One lock a folder: two descriptions of one lock file would wait on each other.
        if (i > 0 && order[i].first == order[i - 1].first)
        {
            continue;
        }
        const int file = order[i].second->lock;
        bool told = false;
        while (LockRange(file, F_WRLCK) != 0)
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
        locked.push_back(file);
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

void SetTemporaryFolderForTests(const char* folder)
{
    temporaryFolderForTests = folder != nullptr ? folder : "";
}

void SetLockFailureForTests(int code)
{
    lockFailureForTests.store(code);
}

void COutputFile::OpenLock()
{
    std::string shown;
    std::string problem;
    const int locks = LockFolder(shown, problem);
    struct stat status
    {
    };
    if (locks >= 0 && fstat(folder, &status) == 0)
    {
        char file[80];
        snprintf(file, sizeof file, "folder-%llx-%llx", (unsigned long long)status.st_dev,
                 (unsigned long long)status.st_ino);
        lock = openat(locks, file, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (lock < 0)
        {
            problem = "cannot make a lock file in " + shown + ": " + SystemText(errno);
        }
        // Tried now, so that a file system that refuses locks is said before the work starts.
        else if (LockRange(lock, F_WRLCK) == 0)
        {
            LockRange(lock, F_UNLCK);
        }
        else if (errno != EAGAIN && errno != EACCES)
        {
            problem = "the file system of " + shown + " refuses locks (" + SystemText(errno) + ")";
        }
    }
    else if (locks >= 0)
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
