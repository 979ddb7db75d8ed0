// The lock through which runs of phaser-host into one folder take turns at their renames:
// where it is kept, who may make it, and what a run does where locks are refused.

#include "tests/aax/tool/HostToolFilesSupport.h"
#include "tools/host/COutputFile.h"

#include <errno.h>
#include <string.h>
#include <sys/file.h>

using namespace HostToolFilesTest;

namespace
{

// Two runs into one folder, the first held between its two renames (with its lock) until the
// second has said that it waits: the outputs are then the second's pair, whole.
void RaceTwoRuns(const std::string& folder, const std::string& bundle, const std::string& in,
                 COptions options)
{
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    const std::string fifo = Folder() + "/renames.fifo";
    unlink(fifo.c_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0666));
    chmod(fifo.c_str(), 0666);
    COptions held = options;
    held.paused = true;
    held.environment.push_back({"PHASER_HOST_TEST_RENAME_FIFO", fifo});
    const CStarted first = Start(
        {"render", bundle, in, out, "--set", "Wet=50", "--set", "Rate=1", "--save-chunk", chunks},
        held);
    // Open once the first run waits between its renames.
    int between = -1;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            between = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return between >= 0 || HasEnded(first.child);
        }));
    ASSERT_GE(between, 0) << Finish(first).err;
    const CStarted second = Start(
        {"render", bundle, in, out, "--set", "Wet=50", "--set", "Rate=5", "--save-chunk", chunks},
        options);
    const std::string waiting =
        "phaser-host: waiting for another run that is replacing files in " + folder + "\n";
    EXPECT_TRUE(
        WaitUntil([&] { return ReadText(second.err) == waiting || HasEnded(second.child); }));
    close(between);
    const CRun firstRun = Finish(first);
    const CRun secondRun = Finish(second);
    EXPECT_EQ(0, firstRun.status) << firstRun.err;
    EXPECT_EQ("", firstRun.err);
    EXPECT_EQ(0, secondRun.status) << secondRun.err;
    EXPECT_EQ(waiting, secondRun.err);
    // The chunk file renders the sound file it came with.
    const std::string again = Folder() + "/again.wav";
    ASSERT_EQ(0, RunProgram({"render", bundle, in, again, "--load-chunk", chunks}).status);
    EXPECT_TRUE(ReadText(out) == ReadText(again)) << "the outputs are from two runs";
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

} // namespace

// Runs take turns at their renames through a lock of the tool's own, which another program's
// lock on the folder (flock(1)'s idiom) does not hold up, which works in a folder that cannot be
// read (a drop box), and whose wait is said at once.
TEST(HostToolFiles, RunsIntoOneFolderTakeTurnsThroughALockOfTheToolsOwn)
{
    const std::string folder = Folder() + "/out";
    mkdir(folder.c_str(), 0777);
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 1000);
    // Under flock(1) on the output's folder, the run writes at once.
    const int held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(0, flock(held, LOCK_EX));
    const CRun flocked =
        RunProgram({"render", bundle, in, folder + "/o.wav", "--save-chunk", folder + "/o.chunks"});
    EXPECT_EQ(0, flocked.status) << flocked.err;
    EXPECT_EQ("", flocked.err);
    EXPECT_EQ(1000, FramesOf(folder + "/o.wav"));
    close(held);
    // flock(1) on the output itself: its descriptor, open in the program from its start, is the
    // starter's lock, no file the run reads. The output is replaced, as cp would replace it.
    const std::string locked = folder + "/locked.wav";
    WriteText(locked, "earlier");
    const std::string command = "flock '" + locked + "' '" + ORVEX_HOST_TOOL + "' render '" +
                                bundle + "' '" + in + "' '" + locked + "' 2>'" + Folder() +
                                "/flock.err'";
    EXPECT_EQ(0, std::system(command.c_str())) << ReadText(Folder() + "/flock.err");
    EXPECT_EQ(1000, FramesOf(locked));
    RaceTwoRuns(folder, bundle, in, COptions());
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "the drop box needs root: the tool runs as a user made up for the test";
    }
    OpenFolderToUsers();
    const std::string dropBox = Folder() + "/drop-box";
    mkdir(dropBox.c_str(), 0700);
    ASSERT_EQ(0, chmod(dropBox.c_str(), 0333));
    chmod(in.c_str(), 0644);
    COptions user;
    user.asUser = true;
    RaceTwoRuns(dropBox, bundle, in, user);
}

// Where locks are refused (a runtime folder on a network file system), the run says so before
// the render, and writes its outputs unlocked.
TEST(HostToolFiles, LocksRefusedAreSaidBeforeTheRenderAndTheRunGoesOn)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(nullptr, runtime);
    for (const int refusal : {ENOLCK, EOPNOTSUPP})
    {
        SCOPED_TRACE(refusal);
        const std::string out = folder + "/" + std::to_string(refusal) + ".wav";
        PhaserHost::SetLockFailureForTests(refusal);
        HostToolTest::CWarnings warnings;
        std::string error;
        const bool done = HostToolTest::RunTool(
            {"render", bundle, in, out, "--save-chunk", out + ".chunks"}, error, warnings.file);
        PhaserHost::SetLockFailureForTests(0);
        EXPECT_TRUE(done) << error;
        std::string reason = strerror(refusal);
        reason[0] = char(tolower(reason[0]));
        EXPECT_EQ("phaser-host: warning: runs writing into " + folder +
                      " at the same time are not kept apart: the file system of " +
                      std::string(runtime) + "/phaser-host refuses locks (" + reason + ")\n",
                  warnings.Text());
        EXPECT_EQ(1000, FramesOf(out));
    }
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

// Without a runtime folder the lock is kept in the user's cache folder, where no other user can
// make its name first; a folder there that is not the user's alone is not used, and the run says
// so. The user has one lock file however many folders are written into, and no output is written
// beside it.
TEST(HostToolFiles, WithoutARuntimeFolderTheLockIsKeptInTheUsersCacheFolder)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "needs root: a folder is given to another user";
    }
    const std::string cache = Folder() + "/cache";
    mkdir(cache.c_str(), 0700);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 1000);
    const std::string elsewhere = Folder() + "/elsewhere";
    mkdir(elsewhere.c_str(), 0700);
    const std::string locks = cache + "/phaser-host";
    const std::string notOwn = locks + " belongs to another user or is open to others";
    struct CCase
    {
        std::function<void()> make;
        std::string problem; // empty: the folder is used
    };
    const CCase cases[] = {
        {[&] {}, ""},
        // A cache folder that is missing is made, private, as ~/.cache is.
        {[&] { EXPECT_EQ(0, system(("rm -rf '" + cache + "'").c_str())); }, ""},
        {[&] { EXPECT_EQ(0, symlink(elsewhere.c_str(), locks.c_str())); },
         locks + " is no folder of the user's own"},
        {[&]
         {
             mkdir(locks.c_str(), 0700);
             EXPECT_EQ(0, chown(locks.c_str(), kUser, kOtherGroup));
         },
         notOwn},
        {[&]
         {
             mkdir(locks.c_str(), 0700);
             chmod(locks.c_str(), 0777);
         },
         notOwn},
        {[&] { chmod(cache.c_str(), 0777); },
         cache + ", where the lock is kept, belongs to another user or may be written by others"},
    };
    const auto run = [&](const std::vector<std::string>& arguments)
    {
        const std::string err = Folder() + "/locks.err";
        const pid_t child = fork();
        if (child == 0)
        {
            const int to = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(to, 2);
            unsetenv("XDG_RUNTIME_DIR");
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            alarm(120);
            ExecProgram(ORVEX_HOST_TOOL, arguments);
        }
        int status = 0;
        waitpid(child, &status, 0);
        CRun result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = ReadText(err);
        return result;
    };
    const std::string bundle = AAXTest::BundlePath(false);
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.problem);
        ASSERT_EQ(0, system(("rm -rf '" + locks + "'").c_str()));
        chmod(cache.c_str(), 0700);
        c.make();
        const std::string out = Folder() + "/out.wav";
        const CRun done = run({"render", bundle, in, out});
        EXPECT_EQ(0, done.status) << done.err;
        EXPECT_EQ(c.problem.empty()
                      ? ""
                      : "phaser-host: warning: runs writing into " + Folder() +
                            " at the same time are not kept apart: " + c.problem + "\n",
                  done.err);
        EXPECT_EQ(1000, FramesOf(out));
        // Nothing is made where a link leads.
        EXPECT_EQ(0, system(("test -z \"$(ls -A '" + elsewhere + "')\"").c_str()));
        if (!c.problem.empty())
        {
            continue;
        }
        // The folder made is the user's alone, and holds one lock file whatever was written.
        struct stat made
        {
        };
        ASSERT_EQ(0, lstat(cache.c_str(), &made));
        EXPECT_EQ(0700u, made.st_mode & 07777);
        ASSERT_EQ(0, lstat(locks.c_str(), &made));
        EXPECT_TRUE(S_ISDIR(made.st_mode));
        EXPECT_EQ(0700u, made.st_mode & 07777);
        EXPECT_EQ(geteuid(), made.st_uid);
        for (const char* name : {"a", "b", "c"})
        {
            const std::string folder = Folder() + "/" + name;
            mkdir(folder.c_str(), 0700);
            EXPECT_EQ(0, run({"render", bundle, in, folder + "/o.wav", "--save-chunk",
                              Folder() + "/" + name + ".chunks"})
                             .status);
        }
        EXPECT_EQ(0, system(("test \"$(ls -A '" + locks + "')\" = locks").c_str()));
        // The lock file and its folder take no output.
        const std::string lockFile = locks + "/locks";
        for (const std::string& into : {lockFile, locks + "/new.chunks"})
        {
            const CRun refused =
                run({"render", bundle, in, Folder() + "/kept.wav", "--save-chunk", into});
            EXPECT_EQ(1, refused.status);
            EXPECT_EQ("phaser-host: cannot write " + into + ": it is in " + locks +
                          ", the folder of the tool's own lock file\n",
                      refused.err);
        }
        EXPECT_EQ(0, system(("test \"$(ls -A '" + locks + "')\" = locks").c_str()));
        EXPECT_FALSE(HostToolTest::Exists(Folder() + "/kept.wav"));
    }
}
