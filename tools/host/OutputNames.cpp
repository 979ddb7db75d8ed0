#include "tools/host/OutputNames.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace PhaserHost
{

const char kTemporaryPrefix[] = ".phaser-";

namespace
{

const int kMaxLinks = 40;
const size_t kRandomCharacters = 10;
const int kCreateAttempts = 100;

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

} // namespace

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

// The rule above for every link the kernel would follow on the way to path, in its folders as
// well as its last name, reached through other links or not. Walked name by name: each link's
// text is put in its place, so the folder a link lies in is always a path without links. Only a
// refusal is false: what cannot be reached is left to the opens that follow to say.
bool HasPlantedLinkOnTheWay(const std::string& path, std::string& refusal)
{
    std::vector<std::string> names; // the names still to walk, the next one last
    const auto push = [&names](const std::string& text)
    {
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
        const std::string next = walked.empty()  ? name
                                 : walked == "/" ? "/" + name
                                                 : walked + "/" + name;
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

} // namespace PhaserHost
