#include "tools/host/OutputAccess.h"

#include "tools/host/FileAccess.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace PhaserHost
{

namespace
{

// Extended attributes are at most 64 KB each on Linux.
const size_t kMaxAttributeBytes = 65536;
const char kAccessAclName[] = "system.posix_acl_access";
const char kDefaultAclName[] = "system.posix_acl_default";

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

} // namespace

void CopyAccess(int folder, const std::string& name, int descriptor)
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

} // namespace PhaserHost
