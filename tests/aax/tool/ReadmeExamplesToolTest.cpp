// The README's examples of the host tool, run as they are written (the build's paths and a
// display of the test's own put in) and held to what the text says of them: every render
// changes the sound and none clips, the files they name are written, the live editor's state is
// saved as it ends.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <math.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string Readme()
{
    return HostToolTest::ReadText(std::string(ORVEX_SOURCE_DIR) + "/README.md");
}

// The indented blocks of the README's section under heading, each a list of commands (lines
// ending in a backslash joined to the next).
std::vector<std::vector<std::string>> BlocksOf(const std::string& heading)
{
    std::istringstream text(Readme());
    std::string line;
    bool inside = false;
    std::vector<std::vector<std::string>> blocks;
    bool inBlock = false;
    std::string pending;
    while (std::getline(text, line))
    {
        if (line.compare(0, 3, "## ") == 0)
        {
            if (inside)
            {
                break;
            }
            inside = line == "## " + heading;
            continue;
        }
        if (!inside)
        {
            continue;
        }
        if (line.compare(0, 4, "    ") != 0 || line.find_first_not_of(' ') == std::string::npos)
        {
            inBlock = false;
            continue;
        }
        if (!inBlock)
        {
            blocks.emplace_back();
            inBlock = true;
        }
        pending += line.substr(4);
        if (!pending.empty() && pending.back() == '\\')
        {
            pending.pop_back();
            continue;
        }
        blocks.back().push_back(pending);
        pending.clear();
    }
    return blocks;
}

// The command with the build's files for the README's, and the display for :57.
std::string Adjusted(std::string command, const std::string& display = ":57")
{
    const std::pair<std::string, std::string> swaps[] = {
        {"build/release/tools/host/phaser-host", ORVEX_HOST_TOOL},
        {"build/release/phaser-stereo.aaxplugin", AAXTest::BundlePath(false)},
        {":57", display},
    };
    for (const auto& swap : swaps)
    {
        for (size_t at = command.find(swap.first); at != std::string::npos;
             at = command.find(swap.first, at + swap.second.size()))
        {
            command.replace(at, swap.first.size(), swap.second);
        }
    }
    return command;
}

struct CShell
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs script with sh in folder; what it starts is ended after two minutes.
CShell RunShell(const std::string& folder, const std::string& script)
{
    const std::string out = folder + "/sh.out";
    const std::string err = folder + "/sh.err";
    const std::string file = folder + "/example.sh";
    std::ofstream(file) << script << "\n";
    const std::string command = "cd '" + folder + "' && timeout -k 5 120 sh '" + file + "' >'" +
                                out + "' 2>'" + err + "' </dev/null";
    const int status = system(command.c_str());
    CShell shell;
    shell.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    shell.out = HostToolTest::ReadText(out);
    shell.err = HostToolTest::ReadText(err);
    return shell;
}

// The samples of a sound file, interleaved.
std::vector<float> Samples(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        return {};
    }
    std::vector<float> samples(size_t(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

// How far output is from input: the RMS of their difference over the input's RMS.
double Change(const std::string& input, const std::string& output)
{
    const std::vector<float> in = Samples(input);
    const std::vector<float> out = Samples(output);
    if (in.empty() || in.size() != out.size())
    {
        return -1.0;
    }
    double difference = 0.0;
    double level = 0.0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        difference += double(out[i] - in[i]) * double(out[i] - in[i]);
        level += double(in[i]) * double(in[i]);
    }
    return level > 0.0 ? sqrt(difference / level) : -1.0;
}

// The command's words, its comment left out.
std::vector<std::string> Words(const std::string& command)
{
    std::istringstream text(command.substr(0, command.find(" #")));
    std::vector<std::string> words;
    std::string word;
    while (text >> word)
    {
        words.push_back(word);
    }
    return words;
}

bool IsPng(const std::string& path)
{
    return HostToolTest::ReadText(path).compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

} // namespace

// The host tool's section: each command on its own, after the variables it sets.
TEST(HostToolReadme, EveryExampleOfTheHostToolDoesWhatTheTextSays)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::vector<std::vector<std::string>> blocks = BlocksOf("The host tool");
    ASSERT_FALSE(blocks.empty());
    std::string variables;
    int renders = 0;
    for (const std::string& written : blocks[0])
    {
        SCOPED_TRACE(written);
        const std::string command = Adjusted(written);
        if (written.find('=') != std::string::npos && written.find(' ') == std::string::npos)
        {
            variables += command + "\n";
            continue;
        }
        const CShell shell = RunShell(folder, variables + command);
        EXPECT_EQ(0, shell.status) << shell.err;
        // No warning: nothing clips, nothing is cut short.
        EXPECT_EQ("", shell.err);
        const std::vector<std::string> words = Words(written);
        ASSERT_GE(words.size(), 2u);
        if (words[0] == "sox")
        {
            // The file made: the last name, or the one before the effects.
            const auto effects = std::find(words.begin(), words.end(), "synth");
            const std::string made = effects != words.end() ? *(effects - 1) : words.back();
            EXPECT_FALSE(Samples(folder + "/" + made).empty()) << "no input made";
        }
        else if (words[1] == "describe")
        {
            EXPECT_NE(std::string::npos, shell.out.find("Deep Phase")) << shell.out;
        }
        else if (words[1] == "render")
        {
            ++renders;
            ASSERT_GE(words.size(), 5u);
            // Audible: the phaser moves the output well away from the input.
            EXPECT_GT(Change(folder + "/" + words[3], folder + "/" + words[4]), 0.1);
            const size_t save = written.find("--save-chunk ");
            if (save != std::string::npos)
            {
                const std::string chunks = Words(written.substr(save))[1];
                EXPECT_EQ(0,
                          HostToolTest::ReadText(folder + "/" + chunks).compare(0, 8, "PHCHUNKS"));
            }
        }
        else if (words[1] == "editor")
        {
            EXPECT_TRUE(IsPng(folder + "/" + words.back()));
        }
        else
        {
            ADD_FAILURE() << "a command the test does not know";
        }
    }
    EXPECT_EQ(4, renders);
    // The editor's section draws its picture alike.
    const std::vector<std::vector<std::string>> editor = BlocksOf("The editor");
    ASSERT_EQ(1u, editor.size());
    ASSERT_EQ(1u, editor[0].size());
    unlink((folder + "/editor.png").c_str());
    const CShell drawn = RunShell(folder, Adjusted(editor[0][0]));
    EXPECT_EQ(0, drawn.status) << drawn.err;
    EXPECT_TRUE(IsPng(folder + "/editor.png"));
}

// The live example on a bare X server of the test's own: the editor ends by --seconds, having
// saved its state, and the screenshot is taken.
TEST(HostToolReadme, TheLiveExampleOnABareServerSavesItsState)
{
    if (system("command -v Xvfb >/dev/null && command -v import >/dev/null && "
               "command -v xdotool >/dev/null") != 0)
    {
        GTEST_SKIP() << "needs Xvfb, ImageMagick's import and xdotool";
    }
    const std::vector<std::vector<std::string>> blocks = BlocksOf("The editor, live");
    ASSERT_GE(blocks.size(), 2u);
    std::string script;
    for (const std::string& command : blocks[1])
    {
        script += command + "\n";
    }
    ASSERT_NE(std::string::npos, script.find("my.chunks"));
    // A display number no other test takes (they let the server choose, from the lowest free).
    std::string display;
    for (int number = 300 + int(getpid() % 300); number < 1000; ++number)
    {
        if (!HostToolTest::Exists("/tmp/.X" + std::to_string(number) + "-lock") &&
            !HostToolTest::Exists("/tmp/.X11-unix/X" + std::to_string(number)))
        {
            display = ":" + std::to_string(number);
            break;
        }
    }
    ASSERT_FALSE(display.empty());
    const std::string folder = OrvexTest::TestFolder();
    const CShell shell = RunShell(folder, Adjusted(script, display));
    EXPECT_EQ(0, shell.status) << shell.err;
    EXPECT_EQ(0, HostToolTest::ReadText(folder + "/my.chunks").compare(0, 8, "PHCHUNKS"))
        << shell.err;
    EXPECT_TRUE(IsPng(folder + "/shot.png")) << shell.err;
}
