#include "tools/host/OutputAccess.h"

#include "tools/host/FileAccess.h"

#include <acl/libacl.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace PhaserHost
{

namespace
{

// Extended attributes are at most 64 KB each on Linux.
const size_t kMaxAttributeBytes = 65536;
// Copied through the ACL library, which checks it: never as bytes.
const char kAccessAclName[] = "system.posix_acl_access";

// An ACL, freed with it.
class CAcl
{
public:
    explicit CAcl(acl_t given) : acl(given) {}
    ~CAcl()
    {
        if (acl != nullptr)
        {
            acl_free(acl);
        }
    }
    CAcl(const CAcl&) = delete;
    CAcl& operator=(const CAcl&) = delete;
    acl_t& Get() { return acl; }
    // The permissions (0-7) of the entry of this tag (-1: no such entry).
    int Permissions(acl_tag_t wanted) const
    {
        acl_entry_t entry = nullptr;
        for (int which = ACL_FIRST_ENTRY; acl != nullptr && acl_get_entry(acl, which, &entry) == 1;
             which = ACL_NEXT_ENTRY)
        {
            acl_tag_t tag = ACL_UNDEFINED_TAG;
            if (acl_get_tag_type(entry, &tag) == 0 && tag == wanted)
            {
                return EntryPermissions(entry);
            }
        }
        return -1;
    }
    // Limits the entry of this tag to bits; false when there is none.
    bool Limit(acl_tag_t wanted, int bits)
    {
        acl_entry_t entry = nullptr;
        for (int which = ACL_FIRST_ENTRY; acl != nullptr && acl_get_entry(acl, which, &entry) == 1;
             which = ACL_NEXT_ENTRY)
        {
            acl_tag_t tag = ACL_UNDEFINED_TAG;
            if (acl_get_tag_type(entry, &tag) == 0 && tag == wanted)
            {
                return SetEntryPermissions(entry, EntryPermissions(entry) & bits);
            }
        }
        return false;
    }

private:
    static int EntryPermissions(acl_entry_t entry)
    {
        acl_permset_t set = nullptr;
        if (acl_get_permset(entry, &set) != 0)
        {
            return 0;
        }
        return (acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) |
               (acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0) |
               (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0);
    }
    static bool SetEntryPermissions(acl_entry_t entry, int bits)
    {
        acl_permset_t set = nullptr;
        if (acl_get_permset(entry, &set) != 0 || acl_clear_perms(set) != 0)
        {
            return false;
        }
        for (const auto& perm : {std::make_pair(4, ACL_READ), std::make_pair(2, ACL_WRITE),
                                 std::make_pair(1, ACL_EXECUTE)})
        {
            if ((bits & perm.first) != 0 && acl_add_perm(set, perm.second) != 0)
            {
                return false;
            }
        }
        return acl_set_permset(entry, set) == 0;
    }

    acl_t acl;
};

// The mode a file made with 0666 in the folder gets, as a shell's ">" makes it: 0666 less the
// creation mask, or, in a folder with a default ACL (which the file inherits and the mask does
// not apply to), 0666 limited by the default ACL's owner, mask (or group) and other entries.
// The temporary file was made private: setting this mode gives its inherited ACL the mask it
// would have had.
mode_t NewFileMode(int folder)
{
    const mode_t plain = 0666 & ~GetFileCreationMask();
    // A folder's default ACL is read by a path: the one through its descriptor.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(folder);
    CAcl acl(acl_get_file(byDescriptor.c_str(), ACL_TYPE_DEFAULT));
    const int owner = acl.Permissions(ACL_USER_OBJ);
    const int group = acl.Permissions(ACL_GROUP_OBJ);
    const int mask = acl.Permissions(ACL_MASK);
    const int other = acl.Permissions(ACL_OTHER);
    if (owner < 0 || group < 0 || other < 0)
    {
        return plain;
    }
    return mode_t(0666) & mode_t(owner << 6 | (mask >= 0 ? mask : group) << 3 | other);
}

// Copies the extended attributes but the access ACL, read through the file when it could be
// opened (source), else by its name.
void CopyAttributes(int source, const std::string& byName, int descriptor)
{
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
        if (strcmp(attribute, kAccessAclName) == 0)
        {
            continue;
        }
        std::vector<char> value(kMaxAttributeBytes);
        const ssize_t length = get(attribute, value.data(), value.size());
        if (length >= 0)
        {
            fsetxattr(descriptor, attribute, value.data(), size_t(length), 0);
        }
    }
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
    struct stat made
    {
    };
    const bool groupKept = fstat(descriptor, &made) == 0 && made.st_gid == old.st_gid;
    mode_t mode = old.st_mode & 0777;
    const int other = int(mode & 07);

    const int source =
        openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    const std::string byName = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
    CopyAttributes(source, byName, descriptor);
    CAcl acl(source >= 0 ? acl_get_fd(source) : acl_get_file(byName.c_str(), ACL_TYPE_ACCESS));
    if (source >= 0)
    {
        close(source);
    }
    // An ACL beyond the mode's three entries: its mask stands in the mode's group bits.
    if (acl.Get() != nullptr && acl_equiv_mode(acl.Get(), nullptr) == 1)
    {
        const int group = acl.Permissions(ACL_GROUP_OBJ);
        const int mask = acl.Permissions(ACL_MASK);
        // The owning group's entry now speaks for a group that could not be given back: it gets
        // what everyone else had, and the mask is what the remaining entries need, never more
        // than it was. The named users and groups keep theirs.
        bool ready = true;
        if (!groupKept)
        {
            ready = acl.Limit(ACL_GROUP_OBJ, other) && acl_calc_mask(&acl.Get()) == 0 &&
                    acl.Limit(ACL_MASK, mask < 0 ? 7 : mask);
        }
        if (ready && acl_valid(acl.Get()) == 0 && acl_set_fd(descriptor, acl.Get()) == 0)
        {
            const int kept = acl.Permissions(ACL_MASK);
            mode = (mode & ~mode_t(070)) | mode_t((kept < 0 ? 0 : kept) << 3);
            fchmod(descriptor, mode);
            return;
        }
        // Without the ACL the mode's group bits (its mask) would open the file to its whole
        // group: the group keeps only what its own entry gave.
        const int effective =
            group < 0 ? ((int(mode) >> 3) & other) : group & (mask < 0 ? 7 : mask);
        mode = (mode & ~mode_t(070)) | mode_t(effective << 3);
    }
    // A group that could not be given back is not given the old group's access: it gets what
    // everyone else had.
    if (!groupKept)
    {
        mode = (mode & ~mode_t(070)) | (mode & 070 & ((mode & 07) << 3));
    }
    fchmod(descriptor, mode);
}

} // namespace PhaserHost
