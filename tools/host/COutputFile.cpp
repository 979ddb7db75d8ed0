#include "tools/host/COutputFile.h"

#include "tools/host/CSignalCleanup.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MemoryWatch.h"
#include "tools/host/MessageText.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

namespace PhaserHost
{

namespace
{

const int kMaxLinks = 40;
// Temporary names are short and of one length, so that an output of any legal name has one.
const char kTemporaryPrefix[] = ".phaser-";
const size_t kRandomCharacters = 10;
const int kCreateAttempts = 100;
// How often a commit looks whether another run still holds the lock of an output's folder.
const int kLockPollMilliseconds = 5;
// Extended attributes are at most 64 KB each on Linux.
const size_t kMaxAttributeBytes = 65536;
const char kAccessAclName[] = "system.posix_acl_access";
const char kDefaultAclName[] = "system.posix_acl_default";

std::atomic<void (*)()> betweenRenames{nullptr};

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

// As the kernel's protected_symlinks rule has it: a link in a sticky folder that everyone may
// write (/tmp) is followed only when it is the user's own or the folder owner's. Another user
// may have planted it there to turn the output onto a file of the user's elsewhere. The links
// the tool follows itself are never seen by the kernel's rule, so it is applied here, whatever
// the system's setting.
bool IsPlantedLink(const std::string& link, const struct stat& status, std::string& refusal)
{
    struct stat folder
    {
    };
    const std::string folderPath = FolderOf(link);
    const mode_t shared = S_ISVTX | S_IWOTH;
    if (stat(folderPath.c_str(), &folder) != 0 || (folder.st_mode & shared) != shared ||
        status.st_uid == geteuid() || status.st_uid == folder.st_uid)
    {
        return false;
    }
    refusal = "it is a link of another user (uid " + std::to_string(status.st_uid) +
              ") in the sticky folder " + folderPath +
              ", which everyone may write: such a link is not followed";
    return true;
}

// The rule above for every link the kernel would follow on the way to path, in its folders as
// well as its last name, reached through other links or not. Walked name by name: each link's
// text is put in its place, so the folder a link lies in is always a path without links. Only a
// refusal is false: what cannot be reached is left to the opens that follow to say.
bool HasPlantedLinkOnTheWay(const std::string& path, std::string& refusal)
{
    std::vector<std::string> names;  // the names still to walk, the next one last
    const auto push = [&names](const std::string& text) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= text.size())
        {
            const size_t slash = std::min(text.find('/', start), text.size());
            if (slash > start)
            {
                parts.push_back(text.substr(start, slash - start));
            }
            start = slash + 1;
        }
        names.insert(names.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    std::string walked = path[0] == '/' ? "/" : "";
    int links = 0;
    while (!names.empty())
    {
        const std::string name = names.back();
        names.pop_back();
        if (name == ".")
        {
            continue;
        }
        const bool up = name == ".." && !walked.empty() && walked != "/" &&
                        NameOf(walked) != ".." && NameOf(walked) != ".";
        if (up)
        {
            // The walked path has no links: its parent is found by its text.
            walked = FolderOf(walked);
            walked = walked == "." ? "" : walked;
            continue;
        }
        const std::string next =
            walked.empty() ? name : walked == "/" ? "/" + name : walked + "/" + name;
        struct stat status
        {
        };
        if (lstat(next.c_str(), &status) != 0)
        {
            return false;
        }
        if (!S_ISLNK(status.st_mode))
        {
            walked = next;
            continue;
        }
        if (IsPlantedLink(next, status, refusal))
        {
            return true;
        }
        std::vector<char> link(size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(next.c_str(), link.data(), link.size());
        if (++links > kMaxLinks || length <= 0 || size_t(length) >= link.size())
        {
            return false;
        }
        const std::string text(link.data(), size_t(length));
        if (text[0] == '/')
        {
            walked = "/";
        }
        push(text);
    }
    return false;
}

// The file path names once its symbolic links are followed; it need not exist. False with errno
// set for a loop of links or a link that cannot be read, and with refusal set for a link that
// is not followed.
bool FollowLinks(const std::string& path, std::string& target, struct stat& status, bool& exists,
                 std::string& refusal)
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
        if (IsPlantedLink(target, status, refusal))
        {
            return false;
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

std::string RandomCharacters()
{
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[kRandomCharacters];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes))
    {
        // No entropy yet (early boot): the name need only be unlikely, O_EXCL makes it safe.
        static uint64_t counter = 0;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t mixed = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 32) ^
                         (uint64_t(getpid()) << 16) ^ (++counter * 0x9E3779B97F4A7C15ull);
        for (unsigned char& byte : bytes)
        {
            mixed ^= mixed >> 29;
            mixed *= 0xBF58476D1CE4E5B9ull;
            byte = static_cast<unsigned char>(mixed >> 56);
        }
    }
    std::string text;
    for (const unsigned char byte : bytes)
    {
        text += kAlphabet[byte % (sizeof kAlphabet - 1)];
    }
    return text;
}

// A new hidden file in folder, private until its mode is set, registered for removal by a
// signal: the signals wait while it is made and registered, so that none falls between.
int MakeTemporary(int folder, std::string& name, CSignalCleanup::CRegistration*& registration)
{
    const CSignalCleanup::CBlockSignals blocked;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt)
    {
        name = kTemporaryPrefix + RandomCharacters();
        const int descriptor =
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0)
        {
            registration = CSignalCleanup::RegisterTemporaryFile(folder, name);
            return descriptor;
        }
        if (errno != EEXIST)
        {
            break;
        }
    }
    const int code = errno;
    name.clear();
    errno = code;
    return -1;
}

// The path that reaches an open file, named or not, for writers that open a path and for linkat.
std::string PathOfDescriptor(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// A new file in folder that has no name yet (O_TMPFILE), private until its mode is set: a
// process killed before it is named (SIGKILL, which nothing can catch) leaves nothing behind.
// -1 where the file system refuses such files, or where /proc does not reach it (it is reopened
// and named through /proc/self/fd): the caller makes a named temporary file instead.
int MakeUnnamedTemporary(int folder)
{
    const int descriptor = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0 && access(PathOfDescriptor(descriptor).c_str(), F_OK) != 0)
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// Gives the unnamed file open as descriptor a hidden name in folder, registered for removal by
// a signal (the signals wait meanwhile, as for MakeTemporary). False with errno set.
bool NameTemporary(int folder, int descriptor, std::string& name,
                   CSignalCleanup::CRegistration*& registration)
{
    const CSignalCleanup::CBlockSignals blocked;
    const std::string byDescriptor = PathOfDescriptor(descriptor);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt)
    {
        name = kTemporaryPrefix + RandomCharacters();
        if (linkat(AT_FDCWD, byDescriptor.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        {
            registration = CSignalCleanup::RegisterTemporaryFile(folder, name);
            return true;
        }
        if (errno != EEXIST)
        {
            break;
        }
    }
    const int code = errno;
    name.clear();
    errno = code;
    return false;
}

void RemoveTemporary(int folder, std::string& name, CSignalCleanup::CRegistration*& registration)
{
    if (!name.empty())
    {
        unlinkat(folder, name.c_str(), 0);
        name.clear();
    }
    CSignalCleanup::UnregisterTemporaryFile(registration);
    registration = nullptr;
}

// The access the owning group has under a POSIX access ACL (its xattr form: a 4-byte version,
// then 8-byte entries of tag, permissions and id): the group entry limited by the mask.
mode_t EffectiveGroupBits(const std::vector<char>& acl, mode_t fallback)
{
    const uint16_t kGroupObject = 0x04;
    const uint16_t kMask = 0x10;
    int group = -1;
    int mask = 7;
    for (size_t at = 4; at + 8 <= acl.size(); at += 8)
    {
        uint16_t tag = 0;
        uint16_t permissions = 0;
        memcpy(&tag, acl.data() + at, 2);
        memcpy(&permissions, acl.data() + at + 2, 2);
        if (tag == kGroupObject)
        {
            group = permissions & 7;
        }
        else if (tag == kMask)
        {
            mask = permissions & 7;
        }
    }
    return group < 0 ? fallback : mode_t(group & mask);
}

// The mode a file made with 0666 in the folder gets, as a shell's ">" makes it: 0666 less the
// creation mask, or, in a folder with a default ACL (which the file inherits and the mask does
// not apply to), 0666 limited by the default ACL's owner, mask (or group) and other entries.
// The temporary file was made private: setting this mode gives its inherited ACL the mask it
// would have had.
mode_t NewFileMode(int folder)
{
    const mode_t plain = 0666 & ~GetFileCreationMask();
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(folder);
    std::vector<char> acl(kMaxAttributeBytes);
    const ssize_t length = getxattr(byDescriptor.c_str(), kDefaultAclName, acl.data(), acl.size());
    if (length < 4 + 8)
    {
        return plain;
    }
    int owner = -1;
    int group = -1;
    int mask = -1;
    int other = -1;
    for (size_t at = 4; at + 8 <= size_t(length); at += 8)
    {
        uint16_t tag = 0;
        uint16_t permissions = 0;
        memcpy(&tag, acl.data() + at, 2);
        memcpy(&permissions, acl.data() + at + 2, 2);
        const int bits = permissions & 7;
        owner = tag == 0x01 ? bits : owner;
        group = tag == 0x04 ? bits : group;
        mask = tag == 0x10 ? bits : mask;
        other = tag == 0x20 ? bits : other;
    }
    if (owner < 0 || group < 0 || other < 0)
    {
        return plain;
    }
    return mode_t(0666) & mode_t(owner << 6 | (mask >= 0 ? mask : group) << 3 | other);
}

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

// The lock files of the outputs' folders, taken for the time of a commit, so that two runs
// writing into one folder commit one after the other and never mix their files. Always taken in
// the same order (by the folders' device and inode), so that runs never wait on each other in a
// circle.
class CFolderLocks
{
public:
    ~CFolderLocks()
    {
        for (const int file : locked)
        {
            LockRange(file, F_UNLCK);
        }
    }
    // False with error when the run is asked to end while it waits for another run.
    bool Lock(const std::vector<COutputFile*>& outputs, std::string& error)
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

private:
    std::vector<int> locked;
};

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
        return FailWith(FileTypeText(reached.st_mode), error);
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
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
    {
        if (!S_ISREG(status.st_mode))
        {
            return FailWith(FileTypeText(status.st_mode), error);
        }
        exists = true;
        device = status.st_dev;
        inode = status.st_ino;
        if (!CheckReplaceable(error))
        {
            return false;
        }
    }
    else if (errno != ENOENT)
    {
        return Fail(errno, error);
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

bool COutputFile::CheckReplaceable(std::string& error)
{
    struct stat status
    {
    };
    struct stat folderStatus
    {
    };
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstat(folder, &folderStatus) != 0)
    {
        return Fail(errno, error);
    }
    // As a shell's ">" or cp would, a file the user may not write is not replaced, though the
    // folder would allow it.
    if (faccessat(folder, name.c_str(), W_OK, 0) != 0)
    {
        char mode[16];
        snprintf(mode, sizeof mode, "%04o", unsigned(status.st_mode & 07777));
        return FailWith(errno == EACCES  ? "it is write-protected (mode " + std::string(mode) + ")"
                        : errno == EPERM ? std::string("it is immutable")
                        : errno == EROFS ? std::string("it is on a read-only file system")
                                         : SystemText(errno),
                        error);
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
            return FailWith(
                (flags & FS_IMMUTABLE_FL) != 0 ? "it is immutable" : "it is append-only", error);
        }
    }
    // In a sticky folder (/tmp) only the file's owner replaces it: not root, nor the folder's
    // owner, though the kernel would let them, since a file another user left there is theirs.
    if ((folderStatus.st_mode & S_ISVTX) != 0 && geteuid() != status.st_uid)
    {
        return FailWith("it belongs to another user, and its folder " + folderPath +
                            " is sticky (only a file's owner may replace it)",
                        error);
    }
    return true;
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
    struct stat old
    {
    };
    if (fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode))
    {
        // The file made is private: a new output gets the mode a new file would have.
        fchmod(descriptor, NewFileMode(folder));
        return;
    }
    // Only root gives a file another owner; a member of the file's group may still give it its
    // group. A failure keeps ours.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
        fchown(descriptor, uid_t(-1), old.st_gid) != 0)
    {
        errno = 0;
    }
    mode_t mode = old.st_mode & 0777;

    // The extended attributes, the access ACL among them, read through the file when it can be
    // opened, else by its name in the folder.
    const int source =
        openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    const std::string byName = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
    auto list = [&](char* names, size_t size) {
        return source >= 0 ? flistxattr(source, names, size)
                           : llistxattr(byName.c_str(), names, size);
    };
    auto get = [&](const char* attribute, void* value, size_t size)
    {
        return source >= 0 ? fgetxattr(source, attribute, value, size)
                           : lgetxattr(byName.c_str(), attribute, value, size);
    };
    const ssize_t listed = list(nullptr, 0);
    std::vector<char> names(listed > 0 ? size_t(listed) : 0);
    const ssize_t got = names.empty() ? 0 : list(names.data(), names.size());
    for (size_t at = 0; got > 0 && at < size_t(got);)
    {
        const char* attribute = names.data() + at;
        at += strlen(attribute) + 1;
        std::vector<char> value(kMaxAttributeBytes);
        const ssize_t length = get(attribute, value.data(), value.size());
        const bool copied =
            length >= 0 && fsetxattr(descriptor, attribute, value.data(), size_t(length), 0) == 0;
        if (strcmp(attribute, kAccessAclName) == 0 && !copied)
        {
            // The mode's group bits are the ACL's mask; without the ACL they would open the file
            // to its whole group: the group keeps only what its own entry gave.
            value.resize(length > 0 ? size_t(length) : 0);
            const mode_t group = EffectiveGroupBits(value, (mode >> 3) & mode & 7);
            mode = (mode & ~mode_t(070)) | (group << 3);
        }
    }
    if (source >= 0)
    {
        close(source);
    }
    // A group that could not be given back is not given the old group's access: it gets what
    // everyone else had.
    struct stat made
    {
    };
    if (fstat(descriptor, &made) == 0 && made.st_gid != old.st_gid)
    {
        mode = (mode & ~mode_t(070)) | (mode & 070 & ((mode & 07) << 3));
    }
    fchmod(descriptor, mode);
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
    return folder >= 0 && other.folder >= 0 && name == other.name && fstat(folder, &mine) == 0 &&
           fstat(other.folder, &theirs) == 0 && mine.st_dev == theirs.st_dev &&
           mine.st_ino == theirs.st_ino;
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

bool COutputFile::Commit(std::string& error)
{
    return CommitOutputs({this}, error, nullptr);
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

bool COutputFile::GiveName(std::string& error)
{
    if (!unnamed)
    {
        return true;
    }
    if (!NameTemporary(folder, descriptor, temporary, registration))
    {
        return Fail(errno, error);
    }
    unnamed = false;
    finished = false;
    const int closed = close(descriptor);
    descriptor = -1;
    if (closed != 0 && errno != EINTR)
    {
        return Fail(errno, error);
    }
    return true;
}

bool CommitOutputs(const std::vector<COutputFile*>& outputs, std::string& error,
                   const std::function<bool(std::string&)>& beforeRenames)
{
    // A run in which memory ran out may have gone on without what failed (a library that took
    // the failure for an error of its own): its outputs are not what was asked for.
    if (AllocationFailed())
    {
        error = "out of memory";
        return false;
    }
    std::vector<std::pair<int, std::string>> folders;
    for (COutputFile* output : outputs)
    {
        if (output->descriptor >= 0 && !output->finished && !output->Finish(error))
        {
            return false;
        }
        if (output->temporary.empty() && !output->unnamed)
        {
            error = "cannot write " + output->path + ": it was not written";
            return false;
        }
        folders.push_back({output->folder, output->path});
    }
    CFolderLocks locks;
    if (!locks.Lock(outputs, error))
    {
        return false;
    }
    // The last look, once no other run can change the outputs' folders: what the run has read or
    // holds open by now (a library loaded late, a skin's picture) is never replaced.
    if (beforeRenames && !beforeRenames(error))
    {
        return false;
    }
    // From the first rename on, a signal waits for the last: the outputs are replaced together.
    CSignalCleanup::HoldSignals();
    if (CSignalCleanup::GetSignal() != 0)
    {
        error = "interrupted";
        return false;
    }
    std::string replaced;
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        COutputFile& output = *outputs[i];
        if (i > 0 && betweenRenames.load() != nullptr)
        {
            betweenRenames.load()();
        }
        // An unnamed temporary file is named only now, just before its rename: a process killed
        // before this leaves no file behind.
        const bool named = output.GiveName(error);
        if (!named ||
            renameat(output.folder, output.temporary.c_str(), output.folder, output.name.c_str()) !=
                0)
        {
            if (named)
            {
                output.Fail(errno, error);
            }
            if (!replaced.empty())
            {
                error += " (already replaced: " + replaced + ")";
            }
            return false;
        }
        CSignalCleanup::UnregisterTemporaryFile(output.registration);
        output.registration = nullptr;
        output.temporary.clear();
        output.checked = false;
        replaced += (replaced.empty() ? "" : ", ") + output.path;
    }
    // The renames themselves reach the disk with the folders.
    for (const auto& folder : folders)
    {
        fsync(folder.first);
    }
    return true;
}

void SetBetweenRenamesHookForTests(void (*hook)())
{
    betweenRenames.store(hook);
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    COutputFile output;
    return output.Create(path, error) && output.Write(data, size, error) && output.Finish(error) &&
           output.Commit(error);
}

} // namespace PhaserHost
