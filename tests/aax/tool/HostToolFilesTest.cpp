// What phaser-host does to the files it writes and when signals come: outputs that are inputs,
// interrupted runs, replaced files' access, names, concurrent runs. Most tests run the program
// itself; those about other users run it as a user id made up for the test (as root), with no
// account behind it, and skip elsewhere.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/COutputFile.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CSignalCleanup.h"

#include <CoreFoundation/OrvexFilesRead.h>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <math.h>
#include <sched.h>
#include <signal.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace
{

using HostToolTest::ExecProgram;
using HostToolTest::ReadText;

// Ids no account has: the tool needs none to run.
const uid_t kUser = 54321;
const uid_t kOtherUser = 54322;
const gid_t kTeam = 54330;
const gid_t kOtherGroup = 54331;

std::string Folder()
{
    return OrvexTest::TestFolder();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A stereo 24-bit tone of the given length.
void WriteTone(const std::string& path, int64_t frames,
               int format = SF_FORMAT_WAV | SF_FORMAT_PCM_24)
{
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 44100;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(nullptr, file) << sf_strerror(nullptr);
    std::vector<float> samples(size_t(frames * 2));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = 0.4f * sinf(float(i) * 0.01f);
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

int64_t FramesOf(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        return -1;
    }
    sf_close(file);
    return info.frames;
}

// The hidden files the tool makes beside its outputs.
std::vector<std::string> HiddenFiles(const std::string& folder)
{
    std::vector<std::string> found;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name[0] == '.' && name != "." && name != "..")
            {
                found.push_back(name);
            }
        }
        closedir(directory);
    }
    return found;
}

bool WaitUntil(const std::function<bool()>& condition, int seconds = 120)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct COptions
{
    // Run as this user (and these groups) instead of the test's own: root only.
    bool asUser = false;
    uid_t user = kUser;
    gid_t group = kOtherGroup;
    std::vector<gid_t> groups;
    // Signals the program starts ignoring, as under nohup.
    std::vector<int> ignored;
    // The program with the pause at the end of a run, and the FIFO it waits on there.
    bool paused = false;
    std::string pauseFifo;
    // Another copy of the program to run (empty: the build's), and variables to set for it.
    std::string program;
    std::vector<std::pair<std::string, std::string>> environment;
    // The largest file the program may write (0: no limit), and its creation mask (-1: the
    // test's).
    off_t fileSizeLimit = 0;
    int creationMask = -1;
    // Standard descriptors the program is started without (`2>&-`).
    std::vector<int> closed;
};

struct CStarted
{
    pid_t child = -1;
    std::string err;
};

CStarted Start(const std::vector<std::string>& arguments, const COptions& options = COptions())
{
    static int counter = 0;
    CStarted started;
    started.err = Folder() + "/run-" + std::to_string(counter++) + ".err";
    started.child = fork();
    if (started.child == 0)
    {
        const int err = open(started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(err, 2);
        const int out = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        if (options.asUser)
        {
            // The user's own runtime folder, where the tool keeps its locks.
            const std::string runtime =
                OrvexTest::ProcessFolder() + "/runtime-" + std::to_string(options.user);
            mkdir(runtime.c_str(), 0700);
            if (chown(runtime.c_str(), options.user, options.group) != 0)
            {
                _exit(126);
            }
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            // And a settings folder of its own: the test's is not open to other users, and a
            // settings file that cannot be looked at is said to be refused.
            const std::string config =
                OrvexTest::ProcessFolder() + "/config-" + std::to_string(options.user);
            mkdir(config.c_str(), 0700);
            if (chown(config.c_str(), options.user, options.group) != 0)
            {
                _exit(126);
            }
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        }
        if (options.asUser && (setgroups(options.groups.size(), options.groups.data()) != 0 ||
                               setgid(options.group) != 0 || setuid(options.user) != 0))
        {
            _exit(126);
        }
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        {
            if (PhaserHost::CSignalCleanup::IsHandled(signalNumber))
            {
                signal(signalNumber, SIG_DFL);
            }
        }
        // A signal that dumps core (SIGQUIT) writes nothing outside the test's folder.
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (options.fileSizeLimit > 0)
        {
            const rlimit size = {rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        if (options.creationMask >= 0)
        {
            umask(mode_t(options.creationMask));
        }
        if (!options.pauseFifo.empty())
        {
            setenv("PHASER_HOST_TEST_PAUSE", options.pauseFifo.c_str(), 1);
        }
        for (const auto& variable : options.environment)
        {
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        }
        for (const int signalNumber : options.ignored)
        {
            signal(signalNumber, SIG_IGN);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A hang fails within the test runner's limit instead of waiting.
        alarm(240);
        for (const int descriptor : options.closed)
        {
            close(descriptor);
        }
        const char* program = !options.program.empty() ? options.program.c_str()
                              : options.paused         ? ORVEX_HOST_TOOL_PAUSED
                                                       : ORVEX_HOST_TOOL;
        ExecProgram(program, arguments);
    }
    return started;
}

struct CRun
{
    int status = -1; // 128 + the signal when one ended it
    std::string err;
};

CRun Finish(const CStarted& started)
{
    CRun run;
    int status = 0;
    if (waitpid(started.child, &status, 0) == started.child)
    {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.err = ReadText(started.err);
    return run;
}

CRun RunProgram(const std::vector<std::string>& arguments, const COptions& options = COptions())
{
    return Finish(Start(arguments, options));
}

// Whether the program has its handler for the signal installed (/proc's SigCgt).
bool Catches(pid_t child, int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 7, "SigCgt:") == 0)
        {
            return ((strtoull(line.c_str() + 7, nullptr, 16) >> (signalNumber - 1)) & 1) != 0;
        }
    }
    return false;
}

// Lets the made-up users reach the test's folder (the process folder is private).
void OpenFolderToUsers()
{
    chmod(OrvexTest::ProcessFolder().c_str(), 0711);
    chmod(Folder().c_str(), 0777);
}

// A bundle of the test's own, so that a test that writes into one never harms the build's:
// hard links where the file system allows (a replaced name leaves the build's file as it was).
std::string CopyOfBundle()
{
    const std::string copy = Folder() + "/copy.aaxplugin";
    const std::string from = AAXTest::BundlePath(false);
    if (system(("cp -al '" + from + "' '" + copy + "' 2>/dev/null || cp -r '" + from + "' '" +
                copy + "'")
                   .c_str()) != 0)
    {
        ADD_FAILURE() << "cannot copy the bundle";
    }
    return copy;
}

std::string FactoryPreset(const std::string& bundle, const std::string& name)
{
    return bundle + "/Contents/x86_64-linux/phaser-stereo data/Presets/Factory/" + name + ".preset";
}

// A file's inode, size and time of change: a file replaced or written differs (the module is
// too large to compare whole).
std::string Identity(const std::string& path)
{
    struct stat status
    {
    };
    stat(path.c_str(), &status);
    return std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
           std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
}

// The error of a run in this process; empty when it succeeded.
std::string ErrorOf(const std::vector<std::string>& arguments)
{
    PhaserHost::CCommandLine line;
    std::string error;
    if (!line.Parse(arguments, error))
    {
        return error;
    }
    if (line.command == PhaserHost::CCommandLine::Editor)
    {
        return PhaserHost::RunEditor(line, error) ? "" : error;
    }
    PhaserHost::CRenderSession session;
    return session.Run(line, error) ? "" : error;
}

} // namespace

TEST(HostToolFiles, AnOutputThatIsAFileTheRunReadsIsRefusedAndKept)
{
    const std::string folder = Folder();
    const std::string bundle = CopyOfBundle();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 2000);
    const std::string out = folder + "/out.wav";
    ASSERT_EQ(0, link(in.c_str(), (folder + "/hard.wav").c_str()));
    ASSERT_EQ(0, symlink("in.wav", (folder + "/soft.chunks").c_str()));
    const std::string preset = folder + "/mine.preset";
    WriteText(preset, ReadText(FactoryPreset(bundle, "Vibe")));
    ASSERT_EQ(0, link(preset.c_str(), (folder + "/preset.wav").c_str()));
    const std::string chunks = folder + "/state.chunks";
    ASSERT_EQ("", ErrorOf({"render", bundle, in, out, "--save-chunk", chunks}));
    ASSERT_EQ(0, link(chunks.c_str(), (folder + "/chunks.wav").c_str()));
    const std::string vibe = FactoryPreset(bundle, "Vibe");
    const std::string module = bundle + "/Contents/x86_64-linux/phaser-stereo.so";
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string written;
        std::string message;
    };
    const CCase cases[] = {
        {{"render", bundle, in, out, "--save-chunk", in}, in, "it is the input"},
        {{"render", bundle, in, in}, in, "it is the input"},
        {{"render", bundle, in, folder + "/hard.wav"}, in, "it is the input"},
        {{"render", bundle, in, out, "--save-chunk", folder + "/soft.chunks"},
         in,
         "it is the input"},
        {{"render", bundle, in, out, "--preset-file", preset, "--save-chunk", preset},
         preset,
         "it is the file given to --preset-file"},
        {{"render", bundle, in, folder + "/preset.wav", "--preset-file", preset},
         preset,
         "it is the file given to --preset-file"},
        {{"render", bundle, in, folder + "/chunks.wav", "--load-chunk", chunks},
         chunks,
         "it is the file given to --load-chunk"},
        {{"render", bundle, in, out, "--save-chunk", vibe}, vibe, "it is a file of the bundle"},
        {{"render", bundle, in, out, "--save-chunk", module}, module, "it is a file of the bundle"},
        {{"editor", bundle, "--png", vibe}, vibe, "it is a file of the bundle"},
        {{"editor", bundle, "--png", folder + "/e.png", "--save-chunk", preset, "--preset-file",
          preset},
         preset,
         "it is the file given to --preset-file"},
    };
    for (const CCase& c : cases)
    {
        const std::string before = Identity(c.written);
        WriteText(out, "earlier");
        const std::string error = ErrorOf(c.arguments);
        SCOPED_TRACE(c.written + ": " + c.message);
        EXPECT_NE(std::string::npos, error.find("cannot write ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        EXPECT_EQ(before, Identity(c.written));
        EXPECT_EQ("earlier", ReadText(out));
    }
    // The program says so in one line, with its error status.
    const CRun run = RunProgram({"render", bundle, in, out, "--save-chunk", in});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("phaser-host: cannot write " + in + ": it is the input, " + in + "\n", run.err);
    EXPECT_EQ(2000, FramesOf(in));
    // The chunk file is read whole before anything is written: --save-chunk may replace it.
    EXPECT_EQ("", ErrorOf({"render", bundle, in, out, "--load-chunk", folder + "/chunks.wav",
                           "--set", "Rate=3", "--save-chunk", chunks}));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    for (const std::string& written : {vibe, module})
    {
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(written.substr(0, written.rfind('/'))));
    }
}

TEST(HostToolFiles, AnInterruptedEditorChangesNoOutputAndEndsByTheSignal)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string png = folder + "/ed.png";
    const std::string chunks = folder + "/ed.chunks";
    struct CCase
    {
        int signalNumber;
        int count;
    };
    for (const CCase c : {CCase{SIGINT, 1}, CCase{SIGTERM, 1}, CCase{SIGHUP, 1}, CCase{SIGTERM, 2}})
    {
        SCOPED_TRACE(std::to_string(c.signalNumber) + " x" + std::to_string(c.count));
        WriteText(png, "earlier picture");
        WriteText(chunks, "earlier chunks");
        // Without the signal it would draw for a minute and then write both files.
        const CStarted started =
            Start({"editor", bundle, "--png", png, "--save-chunk", chunks, "--seconds", "60"});
        ASSERT_TRUE(WaitUntil([&] { return Catches(started.child, c.signalNumber); }));
        for (int i = 0; i < c.count; ++i)
        {
            kill(started.child, c.signalNumber);
        }
        const CRun run = Finish(started);
        EXPECT_EQ(128 + c.signalNumber, run.status) << run.err;
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_EQ("earlier chunks", ReadText(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
    // A signal ignored from the start (nohup) stays ignored: the editor draws and saves.
    COptions nohup;
    nohup.ignored = {SIGHUP};
    const CStarted started =
        Start({"editor", bundle, "--png", png, "--save-chunk", chunks, "--seconds", "0.5"}, nohup);
    ASSERT_TRUE(WaitUntil([&] { return Catches(started.child, SIGTERM); }));
    EXPECT_FALSE(Catches(started.child, SIGHUP));
    kill(started.child, SIGHUP);
    const CRun run = Finish(started);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(0, ReadText(png).compare(1, 3, "PNG"));
    EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
}

namespace
{

// A child that registers a temporary file and then works without looking at the request to end,
// as a long skin load does; it reports on the pipe once it has seen the first signal.
pid_t StartBusyChild(double graceSeconds, const std::string& temporary, int report)
{
    const pid_t child = fork();
    if (child == 0)
    {
        PhaserHost::CSignalCleanup cleanup(graceSeconds);
        const int folder = open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        {
            const PhaserHost::CSignalCleanup::CBlockSignals blocked;
            close(openat(folder, temporary.c_str(), O_WRONLY | O_CREAT, 0600));
            PhaserHost::CSignalCleanup::RegisterTemporaryFile(folder, temporary);
        }
        const ssize_t ready = write(report, "r", 1);
        bool reported = false;
        alarm(240);
        for (;;)
        {
            if (!reported && PhaserHost::CSignalCleanup::GetSignal() != 0)
            {
                reported = write(report, "s", 1) == 1 || ready < 0;
            }
            usleep(1000);
        }
    }
    return child;
}

char ReadReport(int pipe)
{
    char c = 0;
    return read(pipe, &c, 1) == 1 ? c : 0;
}

} // namespace

TEST(HostToolFiles, LongWorkEndsWithinTheGracePeriodOfTheFirstSignalAndAtOnceOnASecond)
{
    for (const bool twice : {false, true})
    {
        SCOPED_TRACE(twice ? "two signals" : "one signal");
        const std::string temporary = ".busy-" + std::to_string(twice);
        int report[2];
        ASSERT_EQ(0, pipe(report));
        // One signal: a short grace ends it. Two: a grace longer than the test's patience, so
        // that only the second signal can have ended it.
        const pid_t child = StartBusyChild(twice ? 3600.0 : 0.2, temporary, report[1]);
        close(report[1]);
        ASSERT_EQ('r', ReadReport(report[0]));
        kill(child, SIGTERM);
        if (twice)
        {
            ASSERT_EQ('s', ReadReport(report[0]));
            kill(child, SIGTERM);
        }
        int status = 0;
        ASSERT_TRUE(WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 60));
        close(report[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(Folder()));
    }
}

TEST(HostToolFiles, EveryRegisteredTemporaryFileIsRemoved)
{
    const int folder = open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<PhaserHost::CSignalCleanup::CRegistration*> registrations;
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = ".t" + std::to_string(i);
        close(openat(folder, name.c_str(), O_WRONLY | O_CREAT, 0600));
        registrations.push_back(PhaserHost::CSignalCleanup::RegisterTemporaryFile(folder, name));
        ASSERT_NE(nullptr, registrations.back()) << i;
    }
    // One given back is not removed; the rest are, however many.
    PhaserHost::CSignalCleanup::UnregisterTemporaryFile(registrations[7]);
    PhaserHost::CSignalCleanup::RemoveTemporaryFiles();
    EXPECT_EQ(std::vector<std::string>{".t7"}, HiddenFiles(Folder()));
    for (auto* registration : registrations)
    {
        PhaserHost::CSignalCleanup::UnregisterTemporaryFile(registration);
    }
    unlinkat(folder, ".t7", 0);
    close(folder);
}

namespace
{

void InterruptSelf()
{
    kill(getpid(), SIGINT);
}

} // namespace

TEST(HostToolFiles, ASignalBetweenTheRenamesWaitsUntilEveryOutputIsReplaced)
{
    const std::string folder = Folder();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 3000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    WriteText(out, "earlier");
    WriteText(chunks, "earlier");
    PhaserHost::CCommandLine line;
    std::string error;
    ASSERT_TRUE(
        line.Parse({"render", AAXTest::BundlePath(false), in, out, "--save-chunk", chunks}, error));
    int held = 0;
    bool done = false;
    {
        PhaserHost::CSignalCleanup cleanup;
        PhaserHost::SetBetweenRenamesHookForTests(&InterruptSelf);
        PhaserHost::CRenderSession session;
        done = session.Run(line, error);
        PhaserHost::SetBetweenRenamesHookForTests(nullptr);
        held = PhaserHost::CSignalCleanup::TakeHeldSignal();
    }
    EXPECT_TRUE(done) << error;
    EXPECT_EQ(SIGINT, held);
    EXPECT_EQ(3000, FramesOf(out));
    EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

TEST(HostToolFiles, OutputsWithTheLongestLegalNamesAreWritten)
{
    const std::string folder = Folder();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    for (const size_t length : {248u, 255u, 256u})
    {
        const std::string out = folder + "/" + std::string(length - 4, 'a') + ".wav";
        const std::string chunks = folder + "/" + std::string(length - 7, 'b') + ".chunks";
        const CRun run =
            RunProgram({"render", AAXTest::BundlePath(false), in, out, "--save-chunk", chunks});
        SCOPED_TRACE(length);
        if (length <= 255)
        {
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_EQ(1000, FramesOf(out));
            EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
        }
        else
        {
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos, run.err.find("file name too long")) << run.err;
        }
    }
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

namespace
{

// Whether a temporary file beside the output holds data (one the program holds open without a
// name, or a hidden one where the file system cannot make unnamed files): the render has begun
// writing.
bool RenderHasBegun(const std::string& folder, pid_t program)
{
    std::vector<std::string> temporaries = HostToolTest::UnnamedOpenFiles(program, folder);
    for (const std::string& name : HiddenFiles(folder))
    {
        temporaries.push_back(folder + "/" + name);
    }
    for (const std::string& path : temporaries)
    {
        struct stat status
        {
        };
        if (stat(path.c_str(), &status) == 0 && status.st_size > 0)
        {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(HostToolFiles, AFolderMovedDuringTheRenderTakesTheOutputAlong)
{
    const std::string folder = Folder();
    const std::string in = folder + "/in.wav";
    // Rendered a sample at a time: long enough to stop it during the render.
    WriteTone(in, 20 * 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    mkdir((folder + "/A").c_str(), 0777);
    const CStarted started =
        Start({"render", AAXTest::BundlePath(false), in, folder + "/A/out.wav", "--block", "1"});
    ASSERT_TRUE(WaitUntil([&] { return RenderHasBegun(folder + "/A", started.child); }));
    // Stopped with its temporary file still there, the render is surely under way.
    kill(started.child, SIGSTOP);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            std::ifstream status("/proc/" + std::to_string(started.child) + "/stat");
            std::string pid, name, state;
            status >> pid >> name >> state;
            return state == "T";
        }));
    EXPECT_EQ(1u, HiddenFiles(folder + "/A").size() +
                      HostToolTest::UnnamedOpenFiles(started.child, folder + "/A").size());
    ASSERT_EQ(0, rename((folder + "/A").c_str(), (folder + "/B").c_str()));
    kill(started.child, SIGCONT);
    const CRun run = Finish(started);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(20 * 44100, FramesOf(folder + "/B/out.wav"));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder + "/B"));
}

TEST(HostToolFiles, ConcurrentRunsToTheSameOutputsLeaveAPairFromOneRun)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 4000);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    for (int round = 0; round < 3; ++round)
    {
        std::vector<CStarted> runs;
        for (int i = 0; i < 5; ++i)
        {
            runs.push_back(Start({"render", bundle, in, out, "--set", "Wet=50", "--set",
                                  "Rate=" + std::to_string(1 + i), "--save-chunk", chunks}));
        }
        for (const CStarted& started : runs)
        {
            EXPECT_EQ(0, Finish(started).status);
        }
        // The chunk file renders the sound file it came with.
        const std::string again = folder + "/again.wav";
        ASSERT_EQ(0, RunProgram({"render", bundle, in, again, "--load-chunk", chunks}).status);
        EXPECT_EQ(ReadText(out), ReadText(again)) << round;
    }
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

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
        ASSERT_EQ(0, chown(c.written.c_str(), c.written == theirs ? kUser : kOtherUser,
                           kOtherGroup));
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
                SCOPED_TRACE(c.output + (asUser ? " as the user, " : " as root, ") +
                             arguments[0] + " " + arguments.back());
                EXPECT_EQ(1, run.status) << run.err;
                EXPECT_NE(std::string::npos, run.err.find("cannot write " + c.output + ": " +
                                                          c.message))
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
    acl_t given = acl_from_text(
        ("u::rw,u:" + std::to_string(kUser) + ":rw,u:" + std::to_string(kOtherUser) +
         ":rw,g::rw,m::rw,o::r")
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

namespace
{

// Every signal whose default ends the process, the three a terminal sends first.
std::vector<int> EndingSignals()
{
    return {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGALRM, SIGUSR1,  SIGUSR2,
            SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX};
}

std::string SignalText(int signalNumber)
{
    const char* name = sigabbrev_np(signalNumber);
    return name != nullptr ? name : std::to_string(signalNumber);
}

// Whether the program has ended, its status left for Finish to collect.
bool HasEnded(pid_t child)
{
    siginfo_t info{};
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child;
}

} // namespace

TEST(HostToolFiles, EverySignalThatWouldEndTheRunRemovesItsTemporaryFiles)
{
    const std::string folder = Folder() + "/ending";
    mkdir(folder.c_str(), 0777);
    const std::string in = folder + "/in.wav";
    // Rendered a sample at a time, long enough to be running when the signal comes.
    WriteTone(in, 30 * 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::string out = folder + "/out.wav";
    const std::string chunks = folder + "/out.chunks";
    for (const int signalNumber : EndingSignals())
    {
        SCOPED_TRACE(SignalText(signalNumber));
        WriteText(out, "earlier result");
        const CStarted started = Start({"render", AAXTest::BundlePath(false), in, out,
                                        "--save-chunk", chunks, "--block", "1"});
        const bool begun =
            WaitUntil([&] { return RenderHasBegun(folder, started.child) || HasEnded(started.child); });
        kill(started.child, begun ? signalNumber : SIGKILL);
        const CRun run = Finish(started);
        ASSERT_TRUE(begun) << run.err;
        EXPECT_EQ(128 + signalNumber, run.status) << run.err;
        EXPECT_EQ("earlier result", ReadText(out));
        EXPECT_FALSE(HostToolTest::Exists(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
}

TEST(HostToolFiles, EverySignalThatWouldEndTheEditorClosesItWithoutWritingItsOutputs)
{
    const std::string folder = Folder() + "/ending-editor";
    mkdir(folder.c_str(), 0777);
    const std::string png = folder + "/ed.png";
    const std::string chunks = folder + "/ed.chunks";
    for (const int signalNumber : EndingSignals())
    {
        SCOPED_TRACE(SignalText(signalNumber));
        WriteText(png, "earlier picture");
        const CStarted started = Start({"editor", AAXTest::BundlePath(false), "--png", png,
                                        "--save-chunk", chunks, "--seconds", "60"});
        ASSERT_TRUE(WaitUntil([&] { return Catches(started.child, signalNumber); }));
        kill(started.child, signalNumber);
        const CRun run = Finish(started);
        EXPECT_EQ(128 + signalNumber, run.status) << run.err;
        EXPECT_EQ("earlier picture", ReadText(png));
        EXPECT_FALSE(HostToolTest::Exists(chunks));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
}

// A signal at the very end of a run, after its outputs are in place and its last message is
// written, cannot make it look failed: the run ends as it would have, with exit status 0.
TEST(HostToolFiles, ASignalOnceEveryOutputIsInPlaceLeavesTheRunSuccessful)
{
    const std::string folder = Folder() + "/late";
    mkdir(folder.c_str(), 0777);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 2000);
    const std::string out = folder + "/out.wav";
    const std::string png = folder + "/ed.png";
    const std::string chunks = folder + "/out.chunks";
    const std::string fifo = folder + "/pause";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    struct CCase
    {
        std::vector<std::string> arguments;
        int signalNumber;
    };
    const std::string bundle = AAXTest::BundlePath(false);
    const std::vector<std::string> render = {"render", bundle, in, out, "--save-chunk", chunks};
    const std::vector<std::string> editor = {"editor",       bundle, "--png",     png,
                                             "--save-chunk", chunks, "--seconds", "0.2"};
    const CCase cases[] = {{render, SIGINT},  {render, SIGTERM}, {render, SIGHUP},
                           {render, SIGQUIT}, {render, SIGUSR1}, {editor, SIGTERM},
                           {editor, SIGINT},  {editor, SIGALRM}};
    COptions options;
    options.paused = true;
    options.pauseFifo = fifo;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.arguments[0] + " " + SignalText(c.signalNumber));
        unlink(out.c_str());
        unlink(png.c_str());
        unlink(chunks.c_str());
        const CStarted started = Start(c.arguments, options);
        // The FIFO opens for writing once the program waits at its end for a reader.
        int pause = -1;
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                pause = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return pause >= 0 || HasEnded(started.child);
            }));
        kill(started.child, c.signalNumber);
        close(pause);
        const CRun run = Finish(started);
        ASSERT_LE(0, pause) << run.err;
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_EQ("", run.err);
        if (c.arguments[0] == "render")
        {
            EXPECT_EQ(2000, FramesOf(out));
        }
        else
        {
            EXPECT_EQ(0, ReadText(png).compare(1, 3, "PNG"));
        }
        EXPECT_EQ(0, ReadText(chunks).compare(0, 8, "PHCHUNKS"));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
}

namespace
{

// The first file named name under folder, searched to a few levels; empty when there is none.
std::string FindFile(const std::string& folder, const std::string& name, int depth = 4)
{
    DIR* directory = opendir(folder.c_str());
    std::string found;
    while (directory != nullptr && found.empty())
    {
        const dirent* entry = readdir(directory);
        if (entry == nullptr)
        {
            break;
        }
        const std::string inner = entry->d_name;
        if (inner == "." || inner == "..")
        {
            continue;
        }
        const std::string path = folder + "/" + inner;
        struct stat status
        {
        };
        if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && depth > 0)
        {
            found = FindFile(path, name, depth - 1);
        }
        else if (inner == name)
        {
            found = path;
        }
    }
    if (directory != nullptr)
    {
        closedir(directory);
    }
    return found;
}

} // namespace

// The program itself, the libraries it runs on, the settings its plug-in reads: none is an
// output, through a link or named; nor is a new file inside the bundle, which would become
// part of it.
TEST(HostToolFiles, AnOutputIsNeverTheProgramItsLibrariesItsSettingsOrInsideTheBundle)
{
    const std::string folder = Folder() + "/running";
    mkdir(folder.c_str(), 0777);
    const std::string bundle = CopyOfBundle();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    const std::string out = folder + "/out.wav";
    // A copy of the program, and of a platform library it loads before the build's.
    const std::string program = folder + "/phaser-host";
    const std::string libraries = folder + "/libraries";
    mkdir(libraries.c_str(), 0777);
    const std::string library = libraries + "/libOrvexCocoa.so";
    const std::string builtLibrary =
        std::string(AAXTest::BundlePath(false)) + "/Contents/x86_64-linux/libOrvexCocoa.so";
    ASSERT_EQ(0, system(("cp '" + std::string(ORVEX_HOST_TOOL) + "' '" + program + "' && cp '" +
                         builtLibrary + "' '" + library + "'")
                            .c_str()));
    ASSERT_EQ(0, symlink("phaser-host", (folder + "/program.chunks").c_str()));
    ASSERT_EQ(0, symlink("libraries/libOrvexCocoa.so", (folder + "/library.wav").c_str()));
    // A library loaded from a folder whose name holds a line feed, which the process's list of
    // mappings shows as "\012".
    const std::string feedFolder = folder + "/line\nfeed";
    mkdir(feedFolder.c_str(), 0777);
    Dl_info loaded{};
    ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&sf_open), &loaded));
    const std::string loadedName = loaded.dli_fname;
    const std::string feedLibrary = feedFolder + loadedName.substr(loadedName.rfind('/'));
    WriteText(feedLibrary, ReadText(loadedName));
    // The editor's settings, made by a first run in a settings folder of the test's own.
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0777);
    COptions options;
    options.program = program;
    options.environment = {{"LD_LIBRARY_PATH", libraries + ":" + feedFolder},
                           {"XDG_CONFIG_HOME", config}};
    const CRun first =
        RunProgram({"editor", bundle, "--png", folder + "/first.png", "--seconds", "0.1"}, options);
    ASSERT_EQ(0, first.status) << first.err;
    const std::string settings = FindFile(config, "global.pref");
    ASSERT_NE("", settings);
    ASSERT_EQ(0, symlink(settings.c_str(), (folder + "/settings.png").c_str()));
    const std::string factory = FactoryPreset(bundle, "Vibe");
    const std::string newPreset = factory.substr(0, factory.rfind('/')) + "/Mine.preset";
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string kept; // a file that must stay as it was, or one that must not appear
        std::string message;
    };
    const CCase cases[] = {
        {{"render", bundle, in, out, "--save-chunk", folder + "/program.chunks"},
         program,
         "it is the program itself"},
        {{"render", bundle, in, out, "--save-chunk", program}, program, "it is the program itself"},
        {{"render", bundle, in, folder + "/library.wav"},
         library,
         "it is a file the program runs on, " + library},
        {{"editor", bundle, "--png", folder + "/e.png", "--save-chunk", library},
         library,
         "it is a file the program runs on"},
        {{"render", bundle, in, out, "--save-chunk", feedLibrary},
         feedLibrary,
         "it is a file the program runs on"},
        {{"editor", bundle, "--png", folder + "/settings.png"},
         settings,
         "it is a settings file the plug-in reads"},
        {{"render", bundle, in, out, "--save-chunk", settings},
         settings,
         "it is a settings file the plug-in reads"},
        {{"render", bundle, in, out, "--save-chunk", newPreset},
         newPreset,
         "it is inside the bundle " + bundle},
        {{"render", bundle, in, bundle + "/out.wav"}, bundle + "/out.wav", "inside the bundle"},
        {{"editor", bundle, "--png", bundle + "/Contents/e.png"},
         bundle + "/Contents/e.png",
         "inside the bundle"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        const bool existed = HostToolTest::Exists(c.kept);
        const std::string before = existed ? Identity(c.kept) : "";
        const CRun run = RunProgram(c.arguments, options);
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        if (existed)
        {
            EXPECT_EQ(before, Identity(c.kept));
        }
        else
        {
            EXPECT_FALSE(HostToolTest::Exists(c.kept));
        }
    }
    // Beside the bundle and the program, outputs are written as ever.
    const CRun beside =
        RunProgram({"render", bundle, in, out, "--save-chunk", folder + "/s.chunks"}, options);
    EXPECT_EQ(0, beside.status) << beside.err;
    EXPECT_EQ(1000, FramesOf(out));
}

namespace
{

// A mono float WAV of frames silent frames whose samples take no disk (a sparse file).
void WriteSparseFloatWave(const std::string& path, uint32_t frames)
{
    const uint32_t data = frames * 4;
    std::string header = "RIFF";
    auto put32 = [&](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            header += char((value >> (8 * i)) & 0xFF);
        }
    };
    auto put16 = [&](uint16_t value)
    {
        header += char(value & 0xFF);
        header += char(value >> 8);
    };
    put32(36 + data);
    header += "WAVEfmt ";
    put32(16);
    put16(3);
    put16(1);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(32);
    header += "data";
    put32(data);
    WriteText(path, header);
    ASSERT_EQ(0, truncate(path.c_str(), off_t(header.size()) + off_t(data)));
}

// The first four bytes of the temporary file beside the output (unnamed and open in the
// program, or hidden) once it holds them.
std::string TemporaryFileMagic(const std::string& folder, pid_t program)
{
    std::vector<std::string> temporaries = HostToolTest::UnnamedOpenFiles(program, folder);
    for (const std::string& name : HiddenFiles(folder))
    {
        temporaries.push_back(folder + "/" + name);
    }
    for (const std::string& path : temporaries)
    {
        char head[12];
        std::ifstream file(path, std::ios::binary);
        if (file.read(head, sizeof head))
        {
            return std::string(head, 4);
        }
    }
    return "";
}

} // namespace

// A WAV output that its 32-bit header could not count is written as RF64, and an AIFF output
// is refused before the render: the input's length says how long the output will be.
TEST(HostToolFiles, AnOutputPastFourGibibytesIsRf64OrRefusedBeforeTheRender)
{
    const std::string folder = Folder() + "/large";
    mkdir(folder.c_str(), 0777);
    // Stereo 32-bit float from a mono input: 8 bytes a frame.
    const std::string large = folder + "/large.wav";
    WriteSparseFloatWave(large, 540000000u);
    const std::string below = folder + "/below.wav";
    WriteSparseFloatWave(below, 536000000u);
    const std::string bundle = AAXTest::BundlePath(false);
    struct CCase
    {
        std::string input;
        std::string output;
        std::string magic; // of the file being written; empty: refused
    };
    const CCase cases[] = {
        {large, "out.wav", "RF64"},
        {below, "out.wav", "RIFF"},
        {large, "out.aiff", ""},
        {below, "out.aiff", "FORM"},
    };
    // The render is ended once its header is seen; the limit keeps a run that is not from
    // filling the disk.
    COptions limited;
    limited.fileSizeLimit = 256 << 20;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.input + " -> " + c.output);
        const std::string out = folder + "/" + c.output;
        const CStarted started = Start({"render", bundle, c.input, out}, limited);
        if (c.magic.empty())
        {
            const CRun run = Finish(started);
            EXPECT_EQ(1, run.status);
            EXPECT_EQ("phaser-host: cannot write " + out +
                          ": an AIFF file holds at most 4 GiB, and this render makes 4.0 GiB "
                          "(write .wav, which becomes RF64 past 4 GiB, or .flac)\n",
                      run.err);
        }
        else
        {
            std::string magic;
            const bool begun = WaitUntil(
                [&]
                {
                    magic = TemporaryFileMagic(folder, started.child);
                    return !magic.empty() || HasEnded(started.child);
                });
            kill(started.child, SIGTERM);
            const CRun run = Finish(started);
            ASSERT_TRUE(begun);
            EXPECT_EQ(c.magic, magic) << run.err;
            EXPECT_EQ(128 + SIGTERM, run.status) << run.err;
        }
        EXPECT_FALSE(HostToolTest::Exists(out));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
    }
    unlink(large.c_str());
    unlink(below.c_str());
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

// A picture the disk refuses says why, as a sound file does.
TEST(HostToolFiles, APictureTheDiskRefusesSaysWhy)
{
    const std::string folder = Folder() + "/refused-picture";
    mkdir(folder.c_str(), 0777);
    const std::string png = folder + "/e.png";
    WriteText(png, "earlier picture");
    COptions limited;
    // Room for the settings the editor saves (about 3 KB), not for the picture (about 15 KB).
    limited.fileSizeLimit = 8000;
    const CRun run = RunProgram(
        {"editor", AAXTest::BundlePath(false), "--png", png, "--seconds", "0.1"}, limited);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("phaser-host: cannot write " + png + ": file too large\n", run.err);
    EXPECT_EQ("earlier picture", ReadText(png));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

namespace
{

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? "" : text.replace(at, from.size(), to);
}

// Whether text is one line of the program's, saying what.
bool IsOneLineSaying(const std::string& text, const std::string& what)
{
    return text.compare(0, 25, "phaser-host: cannot write") == 0 &&
           text.find(what) != std::string::npos && text.find('\n') == text.size() - 1;
}

} // namespace

// The files a run reads wherever they lie, under every name: the targets of a bundle's links (as
// cp -rs or stow make them), a settings folder that is a link (a dotfiles layout), the skin the
// settings name outside the bundle and its pictures (read once the editor has opened, after the
// outputs were first checked). Each is refused in one line and kept byte for byte; so is a new
// file in a folder of the bundle, reached through its link or not.
TEST(HostToolFiles, EveryFileTheRunReadsIsRefusedAsAnOutputUnderEveryName)
{
    const std::string folder = Folder();
    const std::string bundle = CopyOfBundle();
    const std::string data = bundle + "/Contents/x86_64-linux/phaser-stereo data";
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    const std::string out = folder + "/out.wav";
    // The bundle's Vibe preset is a link to a file of the user's, its Skins folder a link to a
    // folder of the user's.
    const std::string shared = folder + "/shared";
    mkdir(shared.c_str(), 0777);
    const std::string preset = shared + "/Vibe.preset";
    const std::string bundlePreset = data + "/Presets/Factory/Vibe.preset";
    WriteText(preset, ReadText(bundlePreset));
    ASSERT_EQ(0, unlink(bundlePreset.c_str()));
    ASSERT_EQ(0, symlink(preset.c_str(), bundlePreset.c_str()));
    const std::string skins = shared + "/Skins";
    ASSERT_EQ(0, rename((data + "/Skins").c_str(), skins.c_str()));
    ASSERT_EQ(0, symlink(skins.c_str(), (data + "/Skins").c_str()));
    ASSERT_EQ(0, link(preset.c_str(), (folder + "/hard.preset").c_str()));
    ASSERT_EQ(0, symlink("shared", (folder + "/linked").c_str()));
    mkdir((folder + "/other").c_str(), 0777);
    // The settings, made by a first run, moved into a folder the settings folder links to; they
    // name a skin of the user's, outside the bundle.
    const std::string config = folder + "/config";
    mkdir(config.c_str(), 0777);
    COptions options;
    options.environment = {{"XDG_CONFIG_HOME", config}};
    const CRun first = RunProgram({"editor", bundle, "--png", folder + "/first.png"}, options);
    ASSERT_EQ(0, first.status) << first.err;
    const std::string maker = config + "/Preferences/Skarvel Audio";
    const std::string dots = folder + "/dots";
    mkdir(dots.c_str(), 0777);
    ASSERT_EQ(0, rename(maker.c_str(), (dots + "/Skarvel Audio").c_str()));
    ASSERT_EQ(0, symlink((dots + "/Skarvel Audio").c_str(), maker.c_str()));
    const std::string settings = dots + "/Skarvel Audio/phaser-stereo/global.pref";
    const std::string mySkins = folder + "/my skins";
    ASSERT_EQ(0, system(("cp -r '" + skins + "' '" + mySkins + "'").c_str()));
    const std::string text = Replaced(ReadText(settings), "<skinFile>Skins/default.xml</skinFile>",
                                      "<skinFile>" + mySkins + "/default.xml</skinFile>");
    ASSERT_NE("", text);
    WriteText(settings, text);
    const std::string mySkin = mySkins + "/default.xml";
    const std::string knob = mySkins + "/default/knob.png";
    ASSERT_EQ(0, link((mySkins + "/default/menu.png").c_str(), (folder + "/menu.png").c_str()));
    struct CCase
    {
        std::vector<std::string> arguments;
        std::string kept; // a file that must stay as it was, or one that must not appear
        std::string message;
    };
    const std::string ofBundle = "it is a file of the bundle " + bundle;
    const std::string inBundle = "it is inside the bundle " + bundle;
    const std::string ofSettings = "it is a settings file the plug-in reads";
    const std::string read = "it is a file the plug-in or its editor read";
    const CCase cases[] = {
        {{"render", bundle, in, out, "--preset", "Vibe", "--save-chunk", preset}, preset, ofBundle},
        {{"render", bundle, in, out, "--save-chunk", folder + "/hard.preset"}, preset, ofBundle},
        {{"render", bundle, in, out, "--save-chunk", folder + "/other/../shared/Vibe.preset"},
         preset,
         ofBundle},
        {{"render", bundle, in, out, "--save-chunk", folder + "/linked/Vibe.preset"},
         preset,
         ofBundle},
        {{"editor", bundle, "--png", skins + "/default.xml"}, skins + "/default.xml", ofBundle},
        {{"render", bundle, in, out, "--save-chunk", skins + "/new.chunks"},
         skins + "/new.chunks",
         inBundle},
        {{"render", bundle, in, out, "--save-chunk", data + "/Skins/default/new.chunks"},
         skins + "/default/new.chunks",
         inBundle},
        {{"editor", bundle, "--png", settings}, settings, ofSettings},
        {{"render", bundle, in, out, "--save-chunk", maker + "/phaser-stereo/global.pref"},
         settings,
         ofSettings},
        {{"editor", bundle, "--png", mySkin}, mySkin, read},
        {{"editor", bundle, "--png", folder + "/e.png", "--save-chunk", knob}, knob, read},
        {{"editor", bundle, "--png", folder + "/menu.png"}, folder + "/menu.png", read},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.arguments.back() + ": " + c.message);
        const bool existed = HostToolTest::Exists(c.kept);
        const std::string before = existed ? ReadText(c.kept) : "";
        WriteText(out, "earlier");
        const CRun run = RunProgram(c.arguments, options);
        EXPECT_EQ(1, run.status);
        EXPECT_TRUE(IsOneLineSaying(run.err, c.message)) << run.err;
        EXPECT_EQ(existed, HostToolTest::Exists(c.kept));
        EXPECT_EQ(before, existed ? ReadText(c.kept) : "");
        EXPECT_EQ("earlier", ReadText(out));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(c.kept.substr(0, c.kept.rfind('/'))));
    }
    // The bundle through the host library: the skin the editor read is known to the run.
    const std::string before = ReadText(mySkin);
    const std::string error = ErrorOf({"editor", bundle, "--png", mySkin});
    EXPECT_NE(std::string::npos, error.find(read)) << error;
    EXPECT_EQ(before, ReadText(mySkin));
    // Beside them, outputs are written as ever, and the bundle still loads its preset and skin.
    const CRun beside = RunProgram({"editor", bundle, "--preset", "Vibe", "--png",
                                    folder + "/other/e.png", "--save-chunk", folder + "/s.chunks"},
                                   options);
    EXPECT_EQ(0, beside.status) << beside.err;
    EXPECT_EQ("", beside.err);
    EXPECT_EQ(0, ReadText(folder + "/other/e.png").compare(1, 3, "PNG"));
}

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

// Past the bound of the platform's record of files read, a run cannot tell which files its
// plug-in read: it replaces no file, and still makes new ones.
TEST(HostToolFiles, PastTheBoundOfTheFilesReadNoFileIsReplaced)
{
    const std::string folder = Folder();
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    const std::string out = folder + "/out.wav";
    WriteText(out, "earlier");
    // Files without names, each of its own inode, read once and twice.
    for (int i = 0; i < 65537; ++i)
    {
        const int file = memfd_create("read", MFD_CLOEXEC);
        ASSERT_GE(file, 0);
        OrvexNoteFileRead(file);
        OrvexNoteFileRead(file);
        close(file);
    }
    bool complete = true;
    EXPECT_EQ(65536u, OrvexCopyFilesRead(nullptr, 0, &complete));
    EXPECT_FALSE(complete);
    std::string error;
    EXPECT_FALSE(HostToolTest::RunTool({"render", bundle, in, out}, error));
    EXPECT_EQ("cannot write " + out +
                  ": the plug-in read more files than the run can keep track of, and this may be "
                  "one of them",
              error);
    EXPECT_EQ("earlier", ReadText(out));
    EXPECT_TRUE(HostToolTest::RunTool({"render", bundle, in, folder + "/new.wav"}, error)) << error;
    EXPECT_EQ(1000, FramesOf(folder + "/new.wav"));
    EXPECT_EQ(std::vector<std::string>(), HiddenFiles(folder));
}

// A walk of the settings folder or the bundle cut by its bound (more entries than it looks at, or
// folders deeper than it goes) leaves files unknown: no output in the settings folder replaces a
// file, and no output is written in the bundle's folders even when the module alone is named.
// New files beside the settings are still made.
TEST(HostToolFiles, PastTheBoundOfAWalkNoFileInTheWalkedTreeIsReplaced)
{
    const std::string folder = Folder() + "/walks";
    mkdir(folder.c_str(), 0777);
    const std::string bundle = CopyOfBundle();
    const std::string in = folder + "/in.wav";
    WriteTone(in, 1000);
    const std::string out = folder + "/out.wav";
    auto makeFolders = [](const std::string& path)
    { ASSERT_EQ(0, system(("mkdir -p '" + path + "'").c_str())); };
    // Past the bound of entries: 20,001 files in one folder.
    auto fill = [&](const std::string& path)
    {
        makeFolders(path);
        for (int i = 0; i <= 20000; ++i)
        {
            close(open((path + "/f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
        }
    };
    const std::string many = folder + "/many";
    fill(many + "/Preferences/Other");
    makeFolders(many + "/Preferences/Maker/plug-in");
    const std::string settings = many + "/Preferences/Maker/plug-in/global.pref";
    WriteText(settings, "<GlobalSettings/>");
    // Past the bound of depth: a file nine folders down.
    const std::string deep = folder + "/deep";
    const std::string deepFolder = deep + "/Preferences/1/2/3/4/5/6/7/8/9";
    makeFolders(deepFolder);
    WriteText(deepFolder + "/settings.xml", "<Settings/>");
    const std::string data = bundle + "/Contents/x86_64-linux/phaser-stereo data";
    fill(data + "/Many");
    const std::string module = bundle + "/Contents/x86_64-linux/phaser-stereo.so";
    const std::string cut = ", which holds more than the run looks through (20000 entries, 8 "
                            "folders deep): a file there may be one the run reads";
    struct CCase
    {
        std::string config;
        std::vector<std::string> arguments;
        std::string written;
        // Empty: the output is written.
        std::string message;
    };
    const CCase cases[] = {
        // Listed before the other folder or after it, the file is refused.
        {many, {"render", bundle, in, out, "--save-chunk", settings}, settings, ": it "},
        {many,
         {"render", bundle, in, out, "--save-chunk", many + "/Preferences/Maker/new.chunks"},
         many + "/Preferences/Maker/new.chunks",
         ""},
        {deep,
         {"render", bundle, in, out, "--save-chunk", deepFolder + "/settings.xml"},
         deepFolder + "/settings.xml",
         ": it lies in " + deep + "/Preferences" + cut},
        {deep,
         {"render", module, in, out, "--save-chunk", data + "/new.chunks"},
         data + "/new.chunks",
         ": it lies in " + data + cut},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.written);
        COptions options;
        options.environment = {{"XDG_CONFIG_HOME", c.config}};
        const bool existed = HostToolTest::Exists(c.written);
        const std::string before = existed ? ReadText(c.written) : "";
        const CRun run = RunProgram(c.arguments, options);
        if (c.message.empty())
        {
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_EQ("PHCHUNKS", ReadText(c.written).substr(0, 8));
            continue;
        }
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("cannot write " + c.written + c.message))
            << run.err;
        EXPECT_EQ(existed, HostToolTest::Exists(c.written));
        EXPECT_EQ(before, existed ? ReadText(c.written) : "");
    }
}

// Without a runtime folder the locks are kept in a folder under /tmp made private to the user: one
// there already that is a link, another user's or open to others is not used (and nothing is made
// where a link leads), and the run says so. A folder of the test's own stands for /tmp (the tool's
// test hook), so that the build may lie under /tmp.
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

namespace
{

// Sets or clears the immutable flag of a file; false where the file system has none.
bool SetImmutable(const std::string& path, bool on)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool done = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (descriptor >= 0)
    {
        close(descriptor);
    }
    return done;
}

// Runs the held program and, while it waits between its two renames, calls between.
CRun RunHeldBetweenRenames(const std::vector<std::string>& arguments, COptions options,
                           const std::function<void()>& between)
{
    const std::string fifo = Folder() + "/between.fifo";
    unlink(fifo.c_str());
    EXPECT_EQ(0, mkfifo(fifo.c_str(), 0666));
    chmod(fifo.c_str(), 0666);
    options.paused = true;
    options.environment.push_back({"PHASER_HOST_TEST_RENAME_FIFO", fifo});
    const CStarted started = Start(arguments, options);
    int held = -1;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            held = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return held >= 0 || HasEnded(started.child);
        }));
    if (held >= 0)
    {
        between();
        close(held);
    }
    return Finish(started);
}

} // namespace

// A run whose second output cannot take its name once the first is in place (the name made a
// folder, the file made immutable, another user's file in a sticky folder, a rename the file
// system refuses, with names swapped or linked) puts the first back as it was and says so: both
// old files are as they were, and no hidden file is left. Every temporary file has its name
// before the first rename.
TEST(HostToolFiles, AFailureAtTheSecondRenamePutsTheFirstOutputBack)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 1000);
    OpenFolderToUsers();
    chmod(in.c_str(), 0644);
    const std::string sound = Folder() + "/sound";
    const std::string state = Folder() + "/state";
    mkdir(sound.c_str(), 0777);
    mkdir(state.c_str(), 0777);
    // Sticky, as /tmp is.
    chmod(state.c_str(), 01777);
    const std::string out = sound + "/o.wav";
    const std::string chunks = state + "/o.chunks";
    const bool root = geteuid() == 0;
    struct CCase
    {
        const char* name;
        // Done while the run waits between its renames; false: the case cannot be made here.
        std::function<bool()> between;
        std::vector<std::pair<std::string, std::string>> environment;
        const char* says;
        const char* chunksAfter;
        bool asUser = false;
        bool newSound = false;
    };
    const std::vector<CCase> cases = {
        {"a folder",
         [&] { return unlink(chunks.c_str()) == 0 && mkdir(chunks.c_str(), 0755) == 0; },
         {},
         "it is a folder",
         nullptr},
        {"immutable",
         [&] { return SetImmutable(chunks, true); },
         {},
         "it is immutable",
         "old chunks"},
        {"another user's",
         [&]
         {
             return root && unlink(chunks.c_str()) == 0 &&
                    (WriteText(chunks, "their chunks"), chown(chunks.c_str(), kOtherUser, 0)) ==
                        0 &&
                    chmod(chunks.c_str(), 0666) == 0;
         },
         {},
         "it belongs to another user",
         "their chunks",
         true},
        {"refused",
         [] { return true; },
         {{"PHASER_HOST_TEST_PLACE_FAILURE", "1:5"}},
         "input/output error",
         "old chunks"},
        {"refused, no swap",
         [] { return true; },
         {{"PHASER_HOST_TEST_PLACE_FAILURE", "1:5"}, {"PHASER_HOST_TEST_NO_EXCHANGE", "1"}},
         "input/output error",
         "old chunks"},
        {"refused, new sound file",
         [] { return true; },
         {{"PHASER_HOST_TEST_PLACE_FAILURE", "1:5"}},
         "input/output error",
         "old chunks",
         false,
         true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        rmdir(chunks.c_str());
        unlink(chunks.c_str());
        unlink(out.c_str());
        if (!c.newSound)
        {
            WriteText(out, "old sound");
        }
        WriteText(chunks, "old chunks");
        if (c.asUser && !root)
        {
            continue;
        }
        if (c.asUser)
        {
            chown(out.c_str(), kUser, kOtherGroup);
            chown(chunks.c_str(), kUser, kOtherGroup);
            chown(sound.c_str(), kUser, kOtherGroup);
        }
        struct stat before
        {
        };
        stat(out.c_str(), &before);
        COptions options;
        options.asUser = c.asUser;
        options.environment = c.environment;
        bool made = true;
        bool namedFirst = false;
        const CRun run = RunHeldBetweenRenames(
            {"render", bundle, in, out, "--set", "Wet=50", "--save-chunk", chunks}, options,
            [&]
            {
                // The second output's temporary file has its name by now.
                namedFirst = HiddenFiles(state).size() == 1;
                made = c.between();
            });
        SetImmutable(chunks, false);
        if (!made)
        {
            continue; // no immutable files here
        }
        EXPECT_TRUE(namedFirst);
        EXPECT_EQ(1, run.status);
        EXPECT_TRUE(IsOneLineSaying(run.err, "cannot write " + chunks + ": " + c.says)) << run.err;
        EXPECT_NE(std::string::npos,
                  run.err.find("(nothing is replaced: " + out + " put back as it was)"))
            << run.err;
        if (c.newSound)
        {
            EXPECT_FALSE(HostToolTest::Exists(out));
        }
        else
        {
            struct stat after
            {
            };
            stat(out.c_str(), &after);
            EXPECT_EQ("old sound", ReadText(out));
            EXPECT_EQ(before.st_ino, after.st_ino);
        }
        if (c.chunksAfter != nullptr)
        {
            EXPECT_EQ(c.chunksAfter, ReadText(chunks));
        }
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(sound));
        EXPECT_EQ(std::vector<std::string>(), HiddenFiles(state));
    }
}

// Started with standard input, output or error closed (`2>&-`, as some cron and service set-ups
// run), a render and a chunk file come out as they do with all three open.
TEST(HostToolFiles, ARunWithAStandardDescriptorClosedWritesTheSameBytes)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 3000);
    const auto render = [&](const std::string& name, const std::vector<int>& closed)
    {
        COptions options;
        options.closed = closed;
        const std::string out = Folder() + "/" + name + ".wav";
        const std::string chunks = Folder() + "/" + name + ".chunks";
        const CRun run = RunProgram(
            {"render", bundle, in, out, "--preset", "Deep Phase", "--save-chunk", chunks}, options);
        EXPECT_EQ(0, run.status) << name << ": " << run.err;
        return ReadText(out) + ReadText(chunks);
    };
    const std::string open = render("open", {});
    ASSERT_FALSE(open.empty());
    EXPECT_TRUE(open == render("no-input", {0}));
    EXPECT_TRUE(open == render("no-output", {1}));
    EXPECT_TRUE(open == render("no-error", {2}));
    EXPECT_TRUE(open == render("none", {0, 1, 2}));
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
    const std::string presets = FactoryPreset(bundle, "Vibe").substr(
        0, FactoryPreset(bundle, "Vibe").rfind('/'));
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
    const CRun rendered = RunProgram(
        {"render", bundle, in, Folder() + "/out.wav", "--preset", "Vibe"}, options);
    EXPECT_EQ(1, rendered.status);
    EXPECT_EQ(reason, rendered.err);
    chmod(presets.c_str(), 0755);
}

// The font caches fontconfig reads and lets go of are files the run read: no output replaces
// one, though neither the maps nor the open files show it any longer.
TEST(HostToolFiles, AFontCacheIsNeverReplacedByAnOutput)
{
    const std::string caches = Folder() + "/cache/fontconfig";
    ASSERT_EQ(0, system(("mkdir -p '" + caches + "'").c_str()));
    const std::string cache = caches + "/0123456789abcdef-le64.cache-9";
    WriteText(cache, "cache bytes");
    const std::string in = Folder() + "/in.wav";
    WriteTone(in, 1000);
    COptions options;
    options.environment = {{"XDG_CACHE_HOME", Folder() + "/cache"}};
    const CRun run = RunProgram(
        {"render", AAXTest::BundlePath(false), in, Folder() + "/out.wav", "--save-chunk", cache},
        options);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("phaser-host: cannot write " + cache + ": it is a font cache, in " + caches + "\n",
              run.err);
    EXPECT_EQ("cache bytes", ReadText(cache));
    EXPECT_FALSE(HostToolTest::Exists(Folder() + "/out.wav"));
}
