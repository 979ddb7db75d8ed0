#pragma once

// What the tests of the files phaser-host writes share: the program run as its own process (as
// the test's user or as a user id made up for the test, as root, with no account behind it), the
// sound files it reads and writes, and the hidden files it leaves. Runs in the test process's
// main thread; each test's files lie in its own folder.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CSignalCleanup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <math.h>
#include <signal.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace HostToolFilesTest
{

using HostToolTest::ExecProgram;
using HostToolTest::HiddenFiles;
using HostToolTest::ReadText;

// Ids no account has: the tool needs none to run.
constexpr uid_t kUser = 54321;
constexpr uid_t kOtherUser = 54322;
constexpr gid_t kTeam = 54330;
constexpr gid_t kOtherGroup = 54331;

inline std::string Folder()
{
    return OrvexTest::TestFolder();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A stereo 24-bit tone of the given length.
inline void WriteTone(const std::string& path, int64_t frames,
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

inline int64_t FramesOf(const std::string& path)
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

inline bool WaitUntil(const std::function<bool()>& condition, int seconds = 120)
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

inline CStarted Start(const std::vector<std::string>& arguments,
                      const COptions& options = COptions())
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

inline CRun Finish(const CStarted& started)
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

inline CRun RunProgram(const std::vector<std::string>& arguments,
                       const COptions& options = COptions())
{
    return Finish(Start(arguments, options));
}

// Whether the program has its handler for the signal installed (/proc's SigCgt).
inline bool Catches(pid_t child, int signalNumber)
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
inline void OpenFolderToUsers()
{
    chmod(OrvexTest::ProcessFolder().c_str(), 0711);
    chmod(Folder().c_str(), 0777);
}

// A bundle of the test's own, so that a test that writes into one never harms the build's:
// hard links where the file system allows (a replaced name leaves the build's file as it was).
inline std::string CopyOfBundle()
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

inline std::string FactoryPreset(const std::string& bundle, const std::string& name)
{
    return bundle + "/Contents/x86_64-linux/phaser-stereo data/Presets/Factory/" + name + ".preset";
}

// A file's inode, size and time of change: a file replaced or written differs (the module is
// too large to compare whole).
inline std::string Identity(const std::string& path)
{
    struct stat status
    {
    };
    stat(path.c_str(), &status);
    return std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
           std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
}

// The error of a run in this process; empty when it succeeded.
inline std::string ErrorOf(const std::vector<std::string>& arguments)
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

// Whether the program has ended, its status left for Finish to collect.
inline bool HasEnded(pid_t child)
{
    siginfo_t info{};
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child;
}

// Whether a temporary file beside the output holds data (one the program holds open without a
// name, or a hidden one where the file system cannot make unnamed files): the render has begun
// writing.
inline bool RenderHasBegun(const std::string& folder, pid_t program)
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

// Whether text is one line of the program's, saying what.
inline bool IsOneLineSaying(const std::string& text, const std::string& what)
{
    return text.compare(0, 25, "phaser-host: cannot write") == 0 &&
           text.find(what) != std::string::npos && text.find('\n') == text.size() - 1;
}

} // namespace HostToolFilesTest
