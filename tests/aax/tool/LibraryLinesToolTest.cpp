// What the libraries the program loads write on standard error on their own, as a user sees it:
// each line escaped and after the program's prefix, long lines cut, a flood kept back after a
// note, the program's own lines as they are, and nothing changed with standard error closed.
// The dynamic loader is the library made to talk: with LD_DEBUG it writes a line for each file
// the run loads (the bundle's module, named by its path) straight to descriptor 2.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/host/ErrorLines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace HostToolTest;

struct CRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// While the program runs: its process and the file its standard error goes to.
using CWhileRunning = std::function<void(pid_t, const std::string&)>;

// The program with debug (LD_DEBUG's value, empty for none); standard error closed when
// closeErr.
CRun RunProgram(const std::vector<std::string>& arguments, const std::string& debug,
                bool closeErr = false, const CWhileRunning& whileRunning = {})
{
    static int counter = 0;
    const std::string stem =
        OrvexTest::TestFolder() + "/library-lines-run-" + std::to_string(counter++);
    const pid_t child = fork();
    if (child == 0)
    {
        const int out = open((stem + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((stem + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
        if (closeErr)
        {
            close(2);
        }
        if (!debug.empty())
        {
            setenv("LD_DEBUG", debug.c_str(), 1);
        }
        alarm(240);
        ExecProgram(ORVEX_HOST_TOOL, arguments);
    }
    if (child > 0 && whileRunning)
    {
        whileRunning(child, stem + ".err");
    }
    CRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
    {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.out = ReadText(stem + ".out");
    run.err = ReadText(stem + ".err");
    return run;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// The stereo bundle copied under folder, which the loader then names in its lines.
std::string CopyBundle(const std::string& folder)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string command = "mkdir -p '" + folder + "' && cp -r '" + bundle + "' '" + folder + "/'";
    EXPECT_EQ(0, system(command.c_str())) << command;
    return folder + bundle.substr(bundle.rfind('/'));
}

// The loader's lines of the run that name the bundle's module as it is loaded and started
// (those of the end of the process, past the program's last word, are left out).
std::vector<std::string> ModuleLines(const std::string& err)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(err))
    {
        if (line.find("phaser-stereo.so") != std::string::npos &&
            (line.find("dynamically loaded by") != std::string::npos ||
             line.find("calling init:") != std::string::npos))
        {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace

TEST(HostToolLibraryLines, ALibrarysLinesAreEscapedAndPrefixedAndTheProgramsOwnAreAsTheyWere)
{
    const std::string root = FreshFolder("library-lines");
    // An escape sequence in the folder's name, which the loader writes as it is.
    const std::string bundle = CopyBundle(root + "/red\x1B[31mname");
    const CRun quiet = RunProgram({"describe", bundle}, "");
    ASSERT_EQ(0, quiet.status) << quiet.err;
    EXPECT_EQ("", quiet.err);
    const CRun run = RunProgram({"describe", bundle}, "files");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(quiet.out, run.out);
    const std::vector<std::string> lines = ModuleLines(run.err);
    ASSERT_EQ(2u, lines.size()) << run.err;
    for (const std::string& line : lines)
    {
        EXPECT_EQ(0u, line.find("phaser-host: ")) << line;
        EXPECT_EQ(std::string::npos, line.find_first_of("\x1B\t")) << line;
        EXPECT_NE(std::string::npos, line.find("/red\\x1B[31mname/")) << line;
        EXPECT_NE(std::string::npos, line.find(":\\t")) << line;
    }
    // The program's own line, among the loader's: one prefix, its backslash doubled once.
    const CRun missing = RunProgram({"describe", root + "/no\\where.aaxplugin"}, "files");
    EXPECT_EQ(1, missing.status);
    const std::string own = "phaser-host: no such bundle: " + root + "/no\\\\where.aaxplugin";
    size_t count = 0;
    for (const std::string& line : Lines(missing.err))
    {
        count += line == own;
        EXPECT_EQ(std::string::npos, line.find("phaser-host: phaser-host")) << line;
    }
    EXPECT_EQ(1u, count) << missing.err;
}

TEST(HostToolLibraryLines, ALongLineIsCutAndAFloodKeptBackAfterANote)
{
    // A path of over kMaxLineBytes: the loader's line that names it is cut.
    std::string folder = FreshFolder("library-lines-long");
    for (int level = 0; level < 5; ++level)
    {
        folder += "/" + std::string(240, char('a' + level));
    }
    const std::string bundle = CopyBundle(folder);
    const CRun run = RunProgram({"describe", bundle}, "files");
    EXPECT_EQ(0, run.status) << run.err;
    size_t cut = 0;
    for (const std::string& line : Lines(run.err))
    {
        if (line.find(std::string(240, 'c')) == std::string::npos ||
            line.find("calling fini") != std::string::npos)
        {
            continue;
        }
        ++cut;
        EXPECT_EQ("phaser-host: ", line.substr(0, 13));
        // The prefix, the bytes kept with the loader's tab escaped, and the mark.
        EXPECT_EQ(13 + PhaserHost::kMaxLineBytes + 1 + 6, line.size()) << line;
        EXPECT_EQ(" [cut]", line.substr(line.size() - 6)) << line;
    }
    EXPECT_GE(cut, 2u) << run.err;
    // A line for each symbol the run binds: thousands, of which so many are shown.
    const CRun flood = RunProgram({"describe", AAXTest::BundlePath(false)}, "bindings");
    EXPECT_EQ(0, flood.status) << flood.err;
    size_t prefixed = 0;
    size_t notes = 0;
    for (const std::string& line : Lines(flood.err))
    {
        prefixed += line.compare(0, 13, "phaser-host: ") == 0;
        notes += line == "phaser-host: the libraries said more; further lines are kept back";
    }
    EXPECT_EQ(1u, notes) << flood.err.substr(0, 4000);
    EXPECT_EQ(PhaserHost::kMaxLines + 1, prefixed);
}

TEST(HostToolLibraryLines, WithStandardErrorClosedARunGivesTheSameOutputAndStatus)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const CRun open = RunProgram({"describe", bundle}, "files");
    const CRun closed = RunProgram({"describe", bundle}, "files", true);
    EXPECT_EQ(0, open.status);
    EXPECT_EQ(0, closed.status);
    EXPECT_EQ(open.out, closed.out);
    EXPECT_EQ("", closed.err);
    const CRun missing = RunProgram({"describe", "no-such.aaxplugin"}, "", true);
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("", missing.out);
}

// An editor that a signal ends has said what the libraries said, and ends by the signal.
TEST(HostToolLibraryLines, AnEditorEndedByASignalHasShownTheLibrariesLines)
{
    const std::string folder = FreshFolder("library-lines-editor");
    const std::string png = folder + "/ed.png";
    // Without the signal it would draw for a minute.
    const CRun run = RunProgram(
        {"editor", AAXTest::BundlePath(false), "--png", png, "--seconds", "60"}, "files", false,
        [](pid_t child, const std::string& err)
        {
            // Once the module is started, the editor is on its way: then the signal.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (ModuleLines(ReadText(err)).size() < 2 &&
                   std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            kill(child, SIGTERM);
        });
    EXPECT_EQ(128 + SIGTERM, run.status) << run.err;
    const std::vector<std::string> lines = ModuleLines(run.err);
    ASSERT_EQ(2u, lines.size()) << run.err;
    for (const std::string& line : lines)
    {
        EXPECT_EQ(0u, line.find("phaser-host: ")) << line;
    }
    EXPECT_FALSE(HostToolTest::Exists(png));
}
