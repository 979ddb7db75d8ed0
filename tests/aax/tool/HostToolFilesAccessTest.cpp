// The access of the files phaser-host writes: a file the user cannot replace is refused, a
// replaced file keeps its owner, group, ACL and extended attributes, and a new one gets what a
// shell's redirection gives it. Most tests run the program as user ids made up for the test.

#include "tests/aax/tool/HostToolFilesSupport.h"

#include <acl/libacl.h>
#include <sys/acl.h>

#include <errno.h>
#include <linux/fs.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>

using namespace HostToolFilesTest;

TEST(HostToolFiles, AFileTheUserCannotReplaceIsRefusedBeforeTheRender)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "needs root: the tool runs as users made up for the test";
    }
    OpenFolderToUsers();
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    chmod(in.c_str(), 0644);
    const std::string sticky = folder + "/sticky";
    mkdir(sticky.c_str(), 0777);
    chmod(sticky.c_str(), 01777);
    struct CCase
    {
        std::string output;
        uid_t owner;
        mode_t mode;
        std::string message;
        // The output is a link of the owner's to a file of the user's in another folder (as
        // another user may plant one in /tmp), which is not followed whatever the system's
        // protected_symlinks.
        bool planted = false;
    };
    const CCase cases[] = {
        {sticky + "/theirs.wav", kOtherUser, 0666, "is sticky"},
        {folder + "/protected.wav", kUser, 0444, "it is write-protected (mode 0444)"},
        {folder + "/theirs.wav", kOtherUser, 0644, "it is write-protected"},
        {sticky + "/planted.wav", kOtherUser, 0666,
         "it is a link of another user (uid " + std::to_string(kOtherUser) +
             ") in the sticky folder " + sticky + ", which everyone may write",
         true},
    };
    COptions user;
    user.asUser = true;
    for (const CCase& c : cases)
    {
        const std::string file = c.planted ? folder + "/mine.wav" : c.output;
        WriteText(file, "earlier");
        if (c.planted)
        {
            unlink(c.output.c_str());
            ASSERT_EQ(0, symlink(file.c_str(), c.output.c_str()));
            ASSERT_EQ(0, lchown(c.output.c_str(), c.owner, kOtherGroup));
        }
        ASSERT_EQ(0, chown(file.c_str(), c.planted ? kUser : c.owner, kOtherGroup));
        ASSERT_EQ(0, chmod(file.c_str(), c.mode));
        for (const bool asChunks : {false, true})
        {
            const std::string other = folder + (asChunks ? "/o.wav" : "/o.chunks");
            const CRun run =
                asChunks
                    ? RunProgram({"render", bundle, in, other, "--save-chunk", c.output}, user)
                    : RunProgram({"render", bundle, in, c.output, "--save-chunk", other}, user);
            SCOPED_TRACE(c.output + (asChunks ? " as --save-chunk" : ""));
            EXPECT_EQ(1, run.status) << run.err;
            EXPECT_NE(std::string::npos, run.err.find("cannot write " + c.output + ": "))
                << run.err;
            EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
            EXPECT_EQ("earlier", ReadText(c.output));
        }
    }
    // A folder link of another user's in the sticky folder is not followed on the way to an
    // output either, named in the middle of its path or reached through a link of the user's
    // own, by the user or by root, for every output. Nor does root replace another user's file
    // in a sticky folder.
    const std::string elsewhere = folder + "/elsewhere";
    ASSERT_EQ(0, mkdir(elsewhere.c_str(), 0755));
    ASSERT_EQ(0, chown(elsewhere.c_str(), kUser, kOtherGroup));
    const std::string theirs = elsewhere + "/out.wav";
    const std::string evil = sticky + "/evildir";
    ASSERT_EQ(0, symlink(elsewhere.c_str(), evil.c_str()));
    ASSERT_EQ(0, lchown(evil.c_str(), kOtherUser, kOtherGroup));
    const std::string mine = folder + "/mylink";
    ASSERT_EQ(0, symlink(evil.c_str(), mine.c_str()));
    ASSERT_EQ(0, lchown(mine.c_str(), kUser, kOtherGroup));
    const std::string plantedFolder = "it is a link of another user (uid " +
                                      std::to_string(kOtherUser) + ") in the sticky folder " +
                                      sticky + ", which everyone may write";
    struct COnTheWay
    {
        std::string output;
        std::string written;
        std::string message;
    };
    const COnTheWay onTheWay[] = {
        {evil + "/out.wav", theirs, plantedFolder},
        {mine + "/out.wav", theirs, plantedFolder},
        {evil + "/../elsewhere/out.wav", theirs, plantedFolder},
        {sticky + "/theirs.wav", sticky + "/theirs.wav",
         "it belongs to another user, and its folder " + sticky + " is sticky"},
    };
    for (const COnTheWay& c : onTheWay)
    {
        WriteText(c.written, "earlier");
        ASSERT_EQ(0,
                  chown(c.written.c_str(), c.written == theirs ? kUser : kOtherUser, kOtherGroup));
        ASSERT_EQ(0, chmod(c.written.c_str(), 0666));
        const std::string other = folder + "/o.wav";
        const std::vector<std::string> runs[] = {
            {"render", bundle, in, c.output},
            {"render", bundle, in, other, "--save-chunk", c.output},
            {"editor", bundle, "--png", c.output},
            {"editor", bundle, "--png", folder + "/o.png", "--save-chunk", c.output},
        };
        for (const bool asUser : {true, false})
        {
            COptions who;
            who.asUser = asUser;
            for (const std::vector<std::string>& arguments : runs)
            {
                const CRun run = RunProgram(arguments, who);
                SCOPED_TRACE(c.output + (asUser ? " as the user, " : " as root, ") + arguments[0] +
                             " " + arguments.back());
                EXPECT_EQ(1, run.status) << run.err;
                EXPECT_NE(std::string::npos,
                          run.err.find("cannot write " + c.output + ": " + c.message))
                    << run.err;
                EXPECT_EQ("earlier", ReadText(c.written));
            }
        }
    }
    // A link in the sticky folder of the user's own, or of the folder's owner, is followed.
    for (const uid_t owner : {kUser, geteuid()})
    {
        const std::string link = sticky + "/followed.wav";
        const std::string file = folder + "/followed-" + std::to_string(owner) + ".wav";
        WriteText(file, "earlier");
        ASSERT_EQ(0, chown(file.c_str(), kUser, kOtherGroup));
        unlink(link.c_str());
        ASSERT_EQ(0, symlink(file.c_str(), link.c_str()));
        ASSERT_EQ(0, lchown(link.c_str(), owner, kOtherGroup));
        const CRun run = RunProgram({"render", bundle, in, link}, user);
        EXPECT_EQ(0, run.status) << owner << ": " << run.err;
        EXPECT_EQ(1000, FramesOf(file)) << owner;
    }
    // An immutable file, refused to root as well, where the file system has the flag.
    const std::string fixed = folder + "/fixed.wav";
    WriteText(fixed, "earlier");
    const int descriptor = open(fixed.c_str(), O_RDONLY);
    int flags = 0;
    if (ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0)
    {
        flags |= FS_IMMUTABLE_FL;
        if (ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0)
        {
            const CRun run = RunProgram({"render", bundle, in, fixed});
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos, run.err.find("it is immutable")) << run.err;
            flags &= ~FS_IMMUTABLE_FL;
            EXPECT_EQ(0, ioctl(descriptor, FS_IOC_SETFLAGS, &flags));
            EXPECT_EQ("earlier", ReadText(fixed));
        }
    }
    close(descriptor);
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(sticky));
}

TEST(HostToolFiles, AReplacedFileKeepsItsGroupAndNeverWidensAccess)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "needs root: the tool runs as users made up for the test";
    }
    OpenFolderToUsers();
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    chmod(in.c_str(), 0644);
    struct CCase
    {
        const char* name;
        gid_t group;
        mode_t mode;
        gid_t keptGroup;
        mode_t keptMode;
    };
    // A member of the file's group keeps the group; a user who is none gets the file with the
    // group's access cut to what everyone had.
    const CCase cases[] = {
        {"team.wav", kTeam, 0664, kTeam, 0664},
        {"other.wav", kTeam + 5, 0662, kOtherGroup, 0622},
    };
    COptions member;
    member.asUser = true;
    member.groups = {kTeam};
    for (const CCase& c : cases)
    {
        const std::string out = folder + "/" + c.name;
        WriteText(out, "earlier");
        ASSERT_EQ(0, chown(out.c_str(), 0, c.group));
        ASSERT_EQ(0, chmod(out.c_str(), c.mode));
        const CRun run = RunProgram({"render", bundle, in, out}, member);
        ASSERT_EQ(0, run.status) << run.err;
        struct stat status;
        ASSERT_EQ(0, stat(out.c_str(), &status));
        EXPECT_EQ(kUser, status.st_uid) << c.name;
        EXPECT_EQ(c.keptGroup, status.st_gid) << c.name;
        EXPECT_EQ(c.keptMode, status.st_mode & 0777) << c.name;
        EXPECT_EQ(1000, FramesOf(out));
    }
    // A file with an ACL whose group cannot be given back: the owning group's entry gets what
    // everyone had, and a user the ACL names keeps what the mask let them have.
    const std::string shared = folder + "/shared.wav";
    WriteText(shared, "earlier");
    ASSERT_EQ(0, chown(shared.c_str(), 0, kTeam + 5));
    ASSERT_EQ(0, chmod(shared.c_str(), 0666));
    acl_t given = acl_from_text(("u::rw,u:" + std::to_string(kUser) +
                                 ":rw,u:" + std::to_string(kOtherUser) + ":rw,g::rw,m::rw,o::r")
                                    .c_str());
    ASSERT_NE(nullptr, given);
    const int set = acl_set_file(shared.c_str(), ACL_TYPE_ACCESS, given);
    acl_free(given);
    if (set != 0)
    {
        GTEST_SKIP() << "the file system keeps no ACL: " << strerror(errno);
    }
    const CRun run = RunProgram({"render", bundle, in, shared}, member);
    ASSERT_EQ(0, run.status) << run.err;
    acl_t kept = acl_get_file(shared.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(nullptr, kept);
    char* text = acl_to_any_text(kept, nullptr, ',', TEXT_NUMERIC_IDS);
    EXPECT_EQ("user::rw-,user:" + std::to_string(kUser) + ":rw-,user:" +
                  std::to_string(kOtherUser) + ":rw-,group::r--,mask::rw-,other::r--",
              std::string(text != nullptr ? text : ""));
    acl_free(text);
    acl_free(kept);
}

namespace
{

// An access ACL in its xattr form: owner rw, user kUser rw, group none, mask rw, others none.
std::vector<char> PrivateAclWithOneUser()
{
    struct CEntry
    {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    };
    const CEntry entries[] = {{0x01, 6, uint32_t(-1)},
                              {0x02, 6, kUser},
                              {0x04, 0, uint32_t(-1)},
                              {0x10, 6, uint32_t(-1)},
                              {0x20, 0, uint32_t(-1)}};
    std::vector<char> acl(4 + sizeof entries);
    const uint32_t version = 2;
    memcpy(acl.data(), &version, 4);
    memcpy(acl.data() + 4, entries, sizeof entries);
    return acl;
}

std::vector<char> Attribute(const std::string& path, const char* name)
{
    std::vector<char> value(4096);
    const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(got > 0 ? size_t(got) : 0);
    return value;
}

} // namespace

TEST(HostToolFiles, AReplacedFileKeepsItsAclAndExtendedAttributes)
{
    const std::string folder = Folder();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    const std::string out = folder + "/out.wav";
    WriteText(out, "earlier");
    chmod(out.c_str(), 0600);
    const std::vector<char> acl = PrivateAclWithOneUser();
    if (setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        setxattr(out.c_str(), "user.origin", "take 3", 6, 0) != 0)
    {
        GTEST_SKIP() << "the file system keeps no ACL or user attributes: " << strerror(errno);
    }
    struct stat before;
    ASSERT_EQ(0, stat(out.c_str(), &before));
    const CRun run = RunProgram({"render", AAXTest::BundlePath(false), in, out});
    ASSERT_EQ(0, run.status) << run.err;
    struct stat after;
    ASSERT_EQ(0, stat(out.c_str(), &after));
    EXPECT_EQ(before.st_mode & 0777, after.st_mode & 0777);
    EXPECT_EQ(acl, Attribute(out, "system.posix_acl_access"));
    const std::vector<char> origin = Attribute(out, "user.origin");
    EXPECT_EQ("take 3", std::string(origin.begin(), origin.end()));
    EXPECT_EQ(1000, FramesOf(out));
}

// "Permission denied" names the folder at fault; a folder that may be written but not listed
// (a drop box) takes outputs as cp writes there.
TEST(HostToolFiles, APermissionDeniedNamesTheFolderAndADropBoxTakesOutputs)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "needs root: the tool runs as users made up for the test";
    }
    OpenFolderToUsers();
    const std::string folder = Folder() + "/permissions";
    mkdir(folder.c_str(), 0777);
    chmod(folder.c_str(), 0777);
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    chmod(in.c_str(), 0644);
    const std::string locked = folder + "/locked";
    const std::string readOnly = folder + "/read-only";
    const std::string dropBox = folder + "/drop-box";
    for (const auto& made : {std::make_pair(locked, 0700), std::make_pair(readOnly, 0555),
                             std::make_pair(dropBox, 0333)})
    {
        mkdir(made.first.c_str(), 0700);
        ASSERT_EQ(0, chmod(made.first.c_str(), mode_t(made.second)));
    }
    WriteText(locked + "/in.wav", ReadText(in));
    const std::string unreadable = folder + "/unreadable.wav";
    WriteText(unreadable, ReadText(in));
    chmod(unreadable.c_str(), 0600);
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    const CCase cases[] = {
        {{"render", bundle, in, locked + "/out.wav"},
         "cannot write " + locked + "/out.wav: permission denied: the folder " + locked +
             " cannot be entered"},
        {{"render", bundle, in, readOnly + "/out.wav"},
         "cannot write " + readOnly + "/out.wav: permission denied: the folder " + readOnly +
             " is not writable"},
        {{"render", bundle, in, folder + "/o.wav", "--save-chunk", readOnly + "/s.chunks"},
         "the folder " + readOnly + " is not writable"},
        {{"editor", bundle, "--png", locked + "/e.png"},
         "the folder " + locked + " cannot be entered"},
        {{"render", bundle, locked + "/in.wav", folder + "/o.wav"},
         "cannot read " + locked + "/in.wav: permission denied: the folder " + locked +
             " cannot be entered"},
        {{"render", bundle, unreadable, folder + "/o.wav"},
         "cannot read " + unreadable + ": permission denied: the file is not readable"},
    };
    COptions user;
    user.asUser = true;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        const CRun run = RunProgram(c.arguments, user);
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    }
    EXPECT_FALSE(HostToolTest::Exists(folder + "/o.wav"));
    // Into the drop box, as cp would: the outputs are written, and a second run replaces them.
    for (int run = 0; run < 2; ++run)
    {
        const CRun dropped = RunProgram(
            {"render", bundle, in, dropBox + "/out.wav", "--save-chunk", dropBox + "/out.chunks"},
            user);
        EXPECT_EQ(0, dropped.status) << dropped.err;
    }
    EXPECT_EQ(1000, FramesOf(dropBox + "/out.wav"));
    EXPECT_EQ(0, ReadText(dropBox + "/out.chunks").compare(0, 8, "PHCHUNKS"));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(dropBox));
    const CRun cp = RunProgram({"editor", bundle, "--png", dropBox + "/e.png"}, user);
    EXPECT_EQ(0, cp.status) << cp.err;
    EXPECT_EQ(0, ReadText(dropBox + "/e.png").compare(1, 3, "PNG"));
}

namespace
{

// A default ACL of the owner, one named user, the owning group, a mask and the others.
std::vector<char> DefaultAcl(int named, int mask, int other)
{
    struct CEntry
    {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    };
    std::vector<CEntry> entries = {{0x01, 7, uint32_t(-1)}};
    if (named >= 0)
    {
        entries.push_back({0x02, uint16_t(named), kUser});
    }
    entries.push_back({0x04, 5, uint32_t(-1)});
    if (mask >= 0)
    {
        entries.push_back({0x10, uint16_t(mask), uint32_t(-1)});
    }
    entries.push_back({0x20, uint16_t(other), uint32_t(-1)});
    std::vector<char> acl(4 + entries.size() * sizeof(CEntry));
    const uint32_t version = 2;
    memcpy(acl.data(), &version, 4);
    memcpy(acl.data() + 4, entries.data(), entries.size() * sizeof(CEntry));
    return acl;
}

// A file made as a shell's ">" makes it, under the creation mask.
void MakeAsShellWould(const std::string& path, mode_t mask)
{
    const mode_t previous = umask(mask);
    close(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    umask(previous);
}

} // namespace

// A new output gets the access a file made by ">" in its folder gets: in a folder with a
// default ACL, the ACL with its mask (the creation mask does not apply).
TEST(HostToolFiles, ANewOutputInAFolderWithADefaultAclGetsWhatRedirectionGives)
{
    struct CCase
    {
        int named; // -1: no named user
        int mask;  // -1: no mask
        int other;
        int creationMask;
    };
    const CCase cases[] = {
        {6, 7, 0, 022}, {6, 7, 0, 077},   {6, 4, 0, 022},
        {7, 7, 4, 0},   {-1, -1, 4, 022}, {-1, -1, 0, 077},
    };
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 500);
    int index = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(index);
        const std::string folder = Folder() + "/acl-" + std::to_string(index++);
        mkdir(folder.c_str(), 0777);
        const std::vector<char> acl = DefaultAcl(c.named, c.mask, c.other);
        if (setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        {
            GTEST_SKIP() << "the file system keeps no ACL: " << strerror(errno);
        }
        const std::string reference = folder + "/reference";
        MakeAsShellWould(reference, mode_t(c.creationMask));
        COptions options;
        options.creationMask = c.creationMask;
        const CRun run = RunProgram(
            {"render", bundle, in, folder + "/out.wav", "--save-chunk", folder + "/out.chunks"},
            options);
        ASSERT_EQ(0, run.status) << run.err;
        struct stat expected
        {
        };
        ASSERT_EQ(0, stat(reference.c_str(), &expected));
        for (const std::string& made : {folder + "/out.wav", folder + "/out.chunks"})
        {
            struct stat status
            {
            };
            ASSERT_EQ(0, stat(made.c_str(), &status));
            EXPECT_EQ(expected.st_mode & 07777, status.st_mode & 07777) << made;
            EXPECT_EQ(Attribute(reference, "system.posix_acl_access"),
                      Attribute(made, "system.posix_acl_access"))
                << made;
        }
    }
    // Without a default ACL: 0666 less the creation mask, as ever.
    const std::string plain = Folder() + "/acl-none";
    mkdir(plain.c_str(), 0777);
    COptions options;
    options.creationMask = 027;
    const CRun run = RunProgram({"render", bundle, in, plain + "/out.wav"}, options);
    ASSERT_EQ(0, run.status) << run.err;
    struct stat status
    {
    };
    ASSERT_EQ(0, stat((plain + "/out.wav").c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 07777);
}

// A factory presets' folder the user cannot read is said with its reason, by describe and by a
// render asking for a preset, never taken for a bundle without presets.
TEST(HostToolFiles, AFactoryPresetsFolderThatCannotBeReadIsSaidWithItsReason)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "needs root: the tool runs as a user made up for the test";
    }
    OpenFolderToUsers();
    const std::string bundle = CopyOfBundle();
    const std::string presets =
        FactoryPreset(bundle, "Vibe").substr(0, FactoryPreset(bundle, "Vibe").rfind('/'));
    ASSERT_EQ(0, chmod(presets.c_str(), 0700));
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 1000);
    chmod(in.c_str(), 0644);
    COptions options;
    options.asUser = true;
    const std::string reason =
        "phaser-host: cannot read the factory presets in " + presets + ": permission denied\n";
    const CRun described = RunProgram({"describe", bundle}, options);
    EXPECT_EQ(1, described.status);
    EXPECT_EQ(reason, described.err);
    const CRun rendered =
        RunProgram({"render", bundle, in, Folder() + "/out.wav", "--preset", "Vibe"}, options);
    EXPECT_EQ(1, rendered.status);
    EXPECT_EQ(reason, rendered.err);
    chmod(presets.c_str(), 0755);
}
