// The bundle's two shared objects as the program meets them: the module alone for a describe or
// a render, the editor library beside it once the editor or the editor's state is asked for, one
// definition of each template singleton the two share, and an instance without an editor when
// the library is missing.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

struct CLoaderRun
{
    int status = -1;
    std::string err;
    // What the loader wrote with LD_DEBUG, all its files together.
    std::string log;
};

// The program with the loader's record of what it does (LD_DEBUG=what) kept in the test folder.
CLoaderRun RunWithLoaderLog(const std::vector<std::string>& arguments, const char* what)
{
    const std::string folder = OrvexTest::TestFolder() + "/loader";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string errors = OrvexTest::TestFolder() + "/tool.err";
    const pid_t child = fork();
    if (child == 0)
    {
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(err, 2);
        setenv("LD_DEBUG", what, 1);
        setenv("LD_DEBUG_OUTPUT", (folder + "/ld").c_str(), 1);
        alarm(120);
        HostToolTest::ExecProgram(ORVEX_HOST_TOOL, arguments);
    }
    CLoaderRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    {
        run.status = WEXITSTATUS(status);
    }
    run.err = HostToolTest::ReadText(errors);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        run.log += HostToolTest::ReadText(entry.path().string());
    }
    return run;
}

std::string ObjectFolder(const std::string& bundle)
{
    return bundle + "/Contents/x86_64-linux";
}

std::string EditorLibrary(const std::string& bundle)
{
    return ObjectFolder(bundle) + "/phaser-stereo-editor.so";
}

// The names nm lists for a file, with the type letters kept.
std::vector<std::pair<char, std::string>> Symbols(const std::string& options,
                                                  const std::string& file)
{
    std::vector<std::pair<char, std::string>> symbols;
    const std::string command = "nm " + options + " '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return symbols;
    }
    char line[8192];
    while (fgets(line, sizeof(line), pipe) != nullptr)
    {
        // "<address> <type> <name>"
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
        {
            text.pop_back();
        }
        const size_t type = text.find(' ');
        if (type == std::string::npos || type + 3 > text.size())
        {
            continue;
        }
        symbols.emplace_back(text[type + 1], text.substr(type + 3));
    }
    pclose(pipe);
    return symbols;
}

bool LoadsEditor(const CLoaderRun& run)
{
    return run.log.find("phaser-stereo-editor.so") != std::string::npos;
}

} // namespace

TEST(HostToolEditorLibrary, OnlyTheEditorAndWritingTheEditorsStateLoadIt)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = OrvexTest::TestFolder();
    const std::string in = folder + "/in.wav";
    ASSERT_EQ(0, system(("sox -n -r 44100 -c 2 -b 16 '" + in + "' trim 0 64s").c_str()));
    const std::string out = folder + "/out.wav";
    const std::string chunk = folder + "/saved.chunk";
    const struct
    {
        std::vector<std::string> arguments;
        bool loads;
    } cases[] = {
        {{"describe", bundle}, false},
        {{"render", bundle, in, out}, false},
        {{"render", bundle, in, out, "--set", "Rate=2", "--ramp", "Depth=0:100"}, false},
        {{"render", bundle, in, out, "--save-chunk", chunk}, true},
        // Reading a state holds the editor's items for the editor, if it is ever made.
        {{"render", bundle, in, out, "--load-chunk", chunk}, false},
        {{"render", bundle, in, out, "--preset", "vibe"}, false},
        {{"render", bundle, in, out, "--load-chunk", chunk, "--save-chunk", chunk}, true},
        {{"editor", bundle, "--png", folder + "/editor.png", "--seconds", "0.2"}, true},
    };
    for (const auto& c : cases)
    {
        const CLoaderRun run = RunWithLoaderLog(c.arguments, "files");
        const std::string what = c.arguments[0] + " " + std::to_string(c.arguments.size());
        EXPECT_EQ(0, run.status) << what << ": " << run.err;
        EXPECT_EQ(c.loads, LoadsEditor(run)) << what;
        EXPECT_EQ(std::string::npos, run.err.find("editor library")) << what << ": " << run.err;
    }
}

// A state read while the editor library is not loaded reaches the editor once a save of the
// state makes it: what is saved is what was read, the editor's items too (a skin of its own).
TEST(HostToolEditorLibrary, AStateReadBeforeTheEditorIsMadeReachesIt)
{
    const std::string bundle = AAXTest::BundlePath(false);
    const std::string folder = OrvexTest::TestFolder();
    const std::string in = folder + "/in.wav";
    ASSERT_EQ(0, system(("sox -n -r 44100 -c 2 -b 16 '" + in + "' trim 0 64s").c_str()));
    const std::string out = folder + "/out.wav";
    const std::string preset = folder + "/skin.preset";
    const std::string kept = folder + "/kept.chunk";
    FILE* file = fopen(preset.c_str(), "w");
    ASSERT_NE(nullptr, file);
    fputs("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
          "<progName>Own</progName><GUI><useDefault>0</useDefault>"
          "<skinFile>Other.skin</skinFile></GUI></Preset>\n",
          file);
    ASSERT_EQ(0, fclose(file));
    const CLoaderRun run = RunWithLoaderLog(
        {"render", bundle, in, out, "--preset-file", preset, "--save-chunk", kept}, "files");
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_TRUE(LoadsEditor(run));
    const std::string keptText = HostToolTest::ReadText(kept);
    EXPECT_NE(std::string::npos,
              keptText.find("<GUI><useDefault>0</useDefault><skinFile>Other.skin</skinFile>"))
        << keptText;
}

// A template singleton (a class factory, a class registration, a math function) that both
// objects define must be one object: the editor library takes the module's definition. A copy
// of its own would split a registry between the two.
TEST(HostToolEditorLibrary, SharesTheModulesDefinitionOfEverySingletonBothDefine)
{
    const std::string bundle = AAXTest::BundlePath(false);
    std::set<std::string> exported;
    for (const auto& symbol :
         Symbols("-D --defined-only", ObjectFolder(bundle) + "/phaser-stereo.so"))
    {
        exported.insert(symbol.second);
    }
    ASSERT_FALSE(exported.empty()) << "nm found no symbols in the module";

    // Data the editor library defines that the module offers too; vtables and type
    // descriptions may be copies (they hold no state, and types compare by name).
    std::set<std::string> both;
    for (const auto& symbol : Symbols("--defined-only", EditorLibrary(bundle)))
    {
        const std::string& name = symbol.second;
        const bool data = std::string("bBdDrRuV").find(symbol.first) != std::string::npos;
        const bool description = name.rfind("_ZTV", 0) == 0 || name.rfind("_ZTI", 0) == 0 ||
                                 name.rfind("_ZTS", 0) == 0 || name.rfind("_ZTT", 0) == 0 ||
                                 name.rfind("_ZTC", 0) == 0;
        if (data && !description && exported.count(name) > 0)
        {
            both.insert(name);
        }
    }
    ASSERT_FALSE(both.empty()) << "the objects share no singleton: the check checks nothing";

    const CLoaderRun run = RunWithLoaderLog(
        {"editor", bundle, "--png", OrvexTest::TestFolder() + "/editor.png", "--seconds", "0.2"},
        "bindings");
    ASSERT_EQ(0, run.status) << run.err;
    // "binding file <from> [0] to <to> [0]: normal symbol `<name>'": where the editor
    // library's references went.
    std::map<std::string, std::string> boundTo;
    size_t start = 0;
    while (start < run.log.size())
    {
        size_t end = run.log.find('\n', start);
        end = end == std::string::npos ? run.log.size() : end;
        const std::string line = run.log.substr(start, end - start);
        start = end + 1;
        const size_t from = line.find("binding file ");
        const size_t to = line.find(" [0] to ");
        const size_t symbol = line.find(" [0]: normal symbol `");
        if (from == std::string::npos || to == std::string::npos || symbol == std::string::npos ||
            symbol < to || line.back() != '\'')
        {
            continue;
        }
        const std::string source = line.substr(from + 13, to - from - 13);
        if (source.size() < 24 ||
            source.compare(source.size() - 24, 24, "/phaser-stereo-editor.so"))
        {
            continue;
        }
        const size_t name = symbol + 21;
        boundTo[line.substr(name, line.size() - 1 - name)] = line.substr(to + 8, symbol - to - 8);
    }
    for (const std::string& name : both)
    {
        const auto found = boundTo.find(name);
        ASSERT_NE(boundTo.end(), found) << name << ": the editor library uses a copy of its own";
        EXPECT_NE(std::string::npos, found->second.find("/phaser-stereo.so"))
            << name << " bound to " << found->second;
    }
}

// A bundle whose editor library is missing still describes and renders; it says why once, and
// keeps the editor's state of a chunk it restores, byte for byte in the chunk it saves.
TEST(HostToolEditorLibrary, WithoutTheLibraryAnInstanceHasNoEditorAndKeepsItsState)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::string bundle = folder + "/phaser-stereo.aaxplugin";
    std::filesystem::copy(AAXTest::BundlePath(false), bundle,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(EditorLibrary(bundle)));
    const std::string in = folder + "/in.wav";
    ASSERT_EQ(0, system(("sox -n -r 44100 -c 2 -b 16 '" + in + "' trim 0 64s").c_str()));
    const std::string out = folder + "/out.wav";
    const std::string full = folder + "/full.chunk";
    const std::string kept = folder + "/kept.chunk";
    const std::string fresh = folder + "/fresh.chunk";

    // A state with the editor's items, saved by the whole bundle.
    CLoaderRun run = RunWithLoaderLog(
        {"render", AAXTest::BundlePath(false), in, out, "--preset", "vibe", "--save-chunk", full},
        "files");
    ASSERT_EQ(0, run.status) << run.err;
    const std::string fullText = HostToolTest::ReadText(full);
    ASSERT_NE(std::string::npos, fullText.find("<GUI><")) << fullText;

    run = RunWithLoaderLog({"describe", bundle}, "files");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("editor library")) << "describe needs no editor";

    run = RunWithLoaderLog({"render", bundle, in, out, "--load-chunk", full, "--save-chunk", kept},
                           "files");
    EXPECT_EQ(0, run.status) << run.err;
    const size_t said = run.err.find("phaser-host: The editor library does not load (");
    ASSERT_NE(std::string::npos, said) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("No such file", said)) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("The editor library", said + 14)) << "said once";
    EXPECT_EQ(fullText, HostToolTest::ReadText(kept));

    // Nothing read: the editor's items are written empty.
    run = RunWithLoaderLog({"render", bundle, in, out, "--save-chunk", fresh}, "files");
    EXPECT_EQ(0, run.status) << run.err;
    const std::string freshText = HostToolTest::ReadText(fresh);
    EXPECT_NE(std::string::npos, freshText.find("<GUI /><model />")) << freshText;

    // The editor says in one line that there is none, and so does one whose library does not
    // load, with the loader's reason.
    run = RunWithLoaderLog({"editor", bundle, "--png", folder + "/editor.png"}, "files");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(0u, run.err.find("phaser-host: the bundle has no editor library (")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("phaser-stereo-editor.so is missing): it has no "
                                              "editor\n"))
        << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_FALSE(HostToolTest::Exists(folder + "/editor.png"));
    std::ofstream(EditorLibrary(bundle)) << "no library";
    run = RunWithLoaderLog({"editor", bundle, "--png", folder + "/editor.png"}, "files");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(0u, run.err.find("phaser-host: the editor library does not load: ")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("phaser-stereo-editor.so: file too short\n"))
        << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_FALSE(HostToolTest::Exists(folder + "/editor.png"));
    // A library that is there but does not load is as good as none: the plug-in says why once,
    // renders, and keeps the editor's part it restored byte for byte (or writes it empty).
    const std::string keptAgain = folder + "/kept-again.chunk";
    run = RunWithLoaderLog(
        {"render", bundle, in, out, "--load-chunk", full, "--save-chunk", keptAgain}, "files");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(0u, run.err.find("phaser-host: The editor library does not load (")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("phaser-stereo-editor.so: file too short)"))
        << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_EQ(fullText, HostToolTest::ReadText(keptAgain));
    const std::string freshAgain = folder + "/fresh-again.chunk";
    run = RunWithLoaderLog({"render", bundle, in, out, "--save-chunk", freshAgain}, "files");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(freshText, HostToolTest::ReadText(freshAgain));
}

// The plug-in's line of an editor library that does not load holds the loader's reason, and so
// the bundle's path: shown escaped on one line after the program's name, as the tool's own.
TEST(HostToolEditorLibrary, ALibraryThatDoesNotLoadIsSaidEscapedAsTheToolsOwnLine)
{
    const std::string folder = OrvexTest::TestFolder() + "/odd\x1B[31m\nname";
    std::filesystem::create_directories(folder);
    const std::string bundle = folder + "/phaser-stereo.aaxplugin";
    std::filesystem::copy(AAXTest::BundlePath(false), bundle,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(EditorLibrary(bundle)));
    const std::string in = OrvexTest::TestFolder() + "/in.wav";
    ASSERT_EQ(0, system(("sox -n -r 44100 -c 2 -b 16 '" + in + "' trim 0 64s").c_str()));
    const std::string chunks = OrvexTest::TestFolder() + "/kept.chunk";
    const CLoaderRun run = RunWithLoaderLog(
        {"render", bundle, in, OrvexTest::TestFolder() + "/out.wav", "--save-chunk", chunks},
        "files");
    EXPECT_EQ(0u, run.err.find("phaser-host: The editor library does not load (")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("/odd\\x1B[31m\\nname/phaser-stereo.aaxplugin/"))
        << run.err;
    EXPECT_EQ(std::string::npos, run.err.find('\x1B')) << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
}
