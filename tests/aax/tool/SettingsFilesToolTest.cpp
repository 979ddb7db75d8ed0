// The global settings file and the skin's pictures as `phaser-host editor --png` meets them: a
// settings file the plug-in does not read is left exactly as it was, however often the editor
// opens, and said once a run; a file the plug-in does read is not written again when nothing
// changed; a picture the skin cannot show is a warning naming it.

#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

using HostToolProcess::CRun;
using HostToolProcess::RunTool;
using HostToolTest::ReadText;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A configuration folder of the test's own; answers the path of its global.pref.
std::string MakeConfig(const std::string& config)
{
    std::string folder = config;
    for (const char* part : {"", "/Preferences", "/Skarvel Audio", "/phaser-stereo"})
    {
        folder += part;
        mkdir(folder.c_str(), 0700);
    }
    return folder + "/global.pref";
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// What a name is on disk: its type, inode and bytes (a link: its target), and its time.
struct CIdentity
{
    bool present = false;
    mode_t type = 0;
    ino_t inode = 0;
    time_t modified = 0;
    std::string content;
    bool operator==(const CIdentity& other) const
    {
        return present == other.present && type == other.type && inode == other.inode &&
               modified == other.modified && content == other.content;
    }
};

CIdentity IdentityOf(const std::string& path)
{
    CIdentity identity;
    struct stat status;
    identity.present = lstat(path.c_str(), &status) == 0;
    if (!identity.present)
        return identity;
    identity.type = status.st_mode & S_IFMT;
    identity.inode = status.st_ino;
    identity.modified = status.st_mtime;
    if (S_ISREG(status.st_mode))
        identity.content = ReadText(path);
    else if (S_ISLNK(status.st_mode))
    {
        char target[4096] = {};
        identity.content = std::string(target, readlink(path.c_str(), target, sizeof target - 1));
    }
    return identity;
}

std::vector<std::string> Editor(const std::string& png)
{
    return {"editor", AAXTest::BundlePath(false), "--png", png, "--seconds", "0.1"};
}

} // namespace

// Refused settings files (a typo, UTF-16, cut short, a folder, a link to nothing, a link to a
// folder) through two openings each: byte for byte as they were, the editor drawn with the
// defaults, and in each run one line on stderr and one warning of the parsing report.
TEST(SettingsFilesThroughTheEditor, ARefusedSettingsFileIsKeptAcrossOpenings)
{
    const std::string folder = OrvexTest::TestFolder() + "/refused";
    mkdir(folder.c_str(), 0700);
    // A file the plug-in wrote itself, to cut short and to widen.
    const std::string cleanConfig = folder + "/clean";
    const std::string written = MakeConfig(cleanConfig);
    ASSERT_EQ(0, RunTool(Editor(folder + "/clean.png"), cleanConfig).status);
    const std::string valid = ReadText(written);
    ASSERT_NE(std::string::npos, valid.find("<GlobalSettings>")) << valid;
    std::string wide = "\xff\xfe";
    for (char c : valid)
        wide += std::string(1, c) + '\0';
    std::string typo = valid;
    typo.replace(typo.find("</version>"), 10, "</versoin>");

    struct CCase
    {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const CCase cases[] = {
        {"a typo", [&](const std::string& path) { WriteText(path, typo); }, "well-formed"},
        {"UTF-16", [&](const std::string& path) { WriteText(path, wide); }, "UTF-16"},
        {"cut short", [&](const std::string& path) { WriteText(path, valid.substr(0, 200)); },
         "well-formed"},
        // Entities to expand, which the reader does not: the reason is the declaration.
        {"entities",
         [&](const std::string& path)
         {
             WriteText(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE GlobalSettings [<!ENTITY a "
                             "\"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n<GlobalSettings>"
                             "<version>3</version><skinFile>&b;</skinFile></GlobalSettings>\n");
         },
         "it has a document type declaration (<!DOCTYPE ...>), which is not read"},
        {"a folder", [&](const std::string& path) { mkdir(path.c_str(), 0700); }, "folder"},
        {"a link to nothing",
         [&](const std::string& path) { symlink((folder + "/gone.pref").c_str(), path.c_str()); },
         "link that leads to no file"},
        {"a link to a folder",
         [&](const std::string& path) { symlink(folder.c_str(), path.c_str()); }, "folder"},
    };
    int index = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string config = folder + "/config" + std::to_string(index++);
        const std::string settings = MakeConfig(config);
        c.make(settings);
        const CIdentity before = IdentityOf(settings);
        ASSERT_TRUE(before.present);
        for (int opening = 0; opening < 2; ++opening)
        {
            const std::string png = config + "/e" + std::to_string(opening) + ".png";
            const CRun run = RunTool(Editor(png), config);
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_TRUE(IdentityOf(png).present) << "no picture drawn";
            EXPECT_EQ(1u, CountOf(run.err, "global settings \"" + settings + "\" refused"))
                << run.err;
            EXPECT_EQ(1u, CountOf(run.err, "was not read: ")) << run.err;
            EXPECT_EQ(2u, CountOf(run.err, c.reason)) << run.err;
            EXPECT_TRUE(before == IdentityOf(settings)) << "changed at opening " << opening;
        }
        EXPECT_EQ(ReadText(folder + "/clean.png"), ReadText(config + "/e1.png"))
            << "not drawn with the defaults";
    }
}

// A settings file that reads and holds what the editor would write is left alone: the same inode
// and the same time after another opening (it was once rewritten at every opening).
TEST(SettingsFilesThroughTheEditor, AnUnchangedSettingsFileIsNotRewritten)
{
    const std::string config = OrvexTest::TestFolder() + "/unchanged";
    const std::string settings = MakeConfig(config);
    ASSERT_EQ(0, RunTool(Editor(config + "/first.png"), config).status);
    const struct timeval past[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(0, utimes(settings.c_str(), past));
    const CIdentity before = IdentityOf(settings);
    const CRun run = RunTool(Editor(config + "/second.png"), config);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_TRUE(before == IdentityOf(settings));
}

// Files that parse but are not the plug-in's to write over (a newer version, another root, a
// value that does not read), and one naming a skin that does not load: two openings each leave
// them byte for byte, with one line on stderr a run saying why (the skin: its alert), and the
// editor drawn with what could be read or the fallback skin.
TEST(SettingsFilesThroughTheEditor, AFileReadInPartOrAFallbackIsNotWrittenOver)
{
    const std::string folder = OrvexTest::TestFolder() + "/partly";
    mkdir(folder.c_str(), 0700);
    const std::string broken = folder + "/broken.xml";
    WriteText(broken, "<Skin><unclosed></Skin>");
    struct CCase
    {
        const char* name;
        std::string text;
        const char* said;
    };
    const CCase cases[] = {
        {"a missing skin",
         "<GlobalSettings><version>3</version><skinFile>" + folder +
             "/gone.xml</skinFile></GlobalSettings>",
         "gone.xml"},
        {"a malformed skin",
         "<GlobalSettings><version>3</version><skinFile>" + broken + "</skinFile></GlobalSettings>",
         "broken.xml"},
        {"a newer version", "<GlobalSettings><version>99</version></GlobalSettings>",
         "version 99, newer"},
        {"another root", "<?xml version=\"1.0\"?><Other/>", "root element is <Other>"},
        {"settings as root", "<Settings><version>3</version></Settings>",
         "root element is <Settings>"},
        {"a rate that does not read",
         "<GlobalSettings><version>3</version><outputRefreshRate>fast</outputRefreshRate>"
         "</GlobalSettings>",
         "\"outputRefreshRate\" holds \"fast\""},
        {"a range that does not read",
         "<GlobalSettings><version>3</version><inputCCSettings><itemCount>1</itemCount>"
         "<item0><min>abc</min></item0></inputCCSettings></GlobalSettings>",
         "\"min\" holds \"abc\""},
    };
    int index = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string config = folder + "/config" + std::to_string(index++);
        const std::string settings = MakeConfig(config);
        WriteText(settings, c.text);
        const CIdentity before = IdentityOf(settings);
        for (int opening = 0; opening < 2; ++opening)
        {
            const std::string png = config + "/e" + std::to_string(opening) + ".png";
            const CRun run = RunTool(Editor(png), config);
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_TRUE(IdentityOf(png).present) << "no picture drawn";
            EXPECT_LE(1u, CountOf(run.err, c.said)) << run.err;
            EXPECT_GE(1u, CountOf(run.err, "global settings \"" + settings + "\" refused"))
                << run.err;
            EXPECT_TRUE(before == IdentityOf(settings)) << "changed at opening " << opening;
        }
        EXPECT_FALSE(IdentityOf(settings + ".refused").present);
    }
}

// Valid settings only written otherwise (a byte order mark, CR LF line ends, a minimal file by
// hand) are not rewritten: what they hold is what the editor would write.
TEST(SettingsFilesThroughTheEditor, ASettingsFileFormattedOtherwiseIsNotRewritten)
{
    const std::string folder = OrvexTest::TestFolder() + "/formatted";
    mkdir(folder.c_str(), 0700);
    const std::string firstConfig = folder + "/first";
    const std::string written = MakeConfig(firstConfig);
    ASSERT_EQ(0, RunTool(Editor(folder + "/first.png"), firstConfig).status);
    const std::string valid = ReadText(written);
    std::string crlf;
    for (char c : valid)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string texts[] = {"\xef\xbb\xbf" + valid, crlf,
                                 "<GlobalSettings><version>3</version></GlobalSettings>"};
    int index = 0;
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(index);
        const std::string config = folder + "/config" + std::to_string(index++);
        const std::string settings = MakeConfig(config);
        WriteText(settings, text);
        const struct timeval past[2] = {{1000000, 0}, {1000000, 0}};
        ASSERT_EQ(0, utimes(settings.c_str(), past));
        const CIdentity before = IdentityOf(settings);
        const CRun run = RunTool(Editor(config + "/e.png"), config);
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("refused")) << run.err;
        EXPECT_TRUE(before == IdentityOf(settings));
    }
}

// The plug-in's own lines on stderr name the file with its control characters escaped as the
// tool's lines do: one line each, nothing that drives the terminal.
TEST(SettingsFilesThroughTheEditor, ThePlugInsLinesEscapeWhatTheNameHolds)
{
    const std::string config = OrvexTest::TestFolder() + "/c\033[31mfg\nX";
    WriteText(MakeConfig(config), "<GlobalSettings><version>3</versoin></GlobalSettings>");
    const CRun run = RunTool(Editor(OrvexTest::TestFolder() + "/escaped.png"), config);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("global settings \"" + OrvexTest::TestFolder() +
                                              "/c\\x1B[31mfg\\nX/Preferences/"))
        << run.err;
    EXPECT_EQ(std::string::npos, run.err.find('\033')) << run.err;
    for (size_t start = 0; start < run.err.size();)
    {
        const size_t end = run.err.find('\n', start);
        const std::string line = run.err.substr(start, end - start);
        EXPECT_TRUE(line.rfind("global settings", 0) == 0 || line.rfind("phaser-host:", 0) == 0)
            << "a line cut in two: " << line;
        start = end == std::string::npos ? end : end + 1;
    }
}

// A skin whose picture is missing, or is no picture: the editor still draws, and a warning names
// the picture and says why it could not be shown, once for each file (the knob picture serves
// every knob).
TEST(SettingsFilesThroughTheEditor, APictureTheSkinCannotShowIsAWarning)
{
    const std::string folder = OrvexTest::TestFolder() + "/pictures";
    mkdir(folder.c_str(), 0700);
    const std::string data =
        std::string(AAXTest::BundlePath(false)) + "/Contents/x86_64-linux/phaser-stereo data/Skins";
    ASSERT_EQ(0, system(("cp -r '" + data + "' '" + folder + "/skins'").c_str()));
    const std::string knob = folder + "/skins/default/knob.png";
    const std::string menu = folder + "/skins/default/menu.png";
    ASSERT_EQ(0, unlink(knob.c_str()));
    WriteText(menu, "not a picture");
    const std::string config = folder + "/config";
    WriteText(MakeConfig(config), "<GlobalSettings><version>3</version><skinFile>" + folder +
                                      "/skins/default.xml</skinFile></GlobalSettings>");
    const CRun run = RunTool(Editor(folder + "/e.png"), config);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_TRUE(IdentityOf(folder + "/e.png").present);
    EXPECT_NE(std::string::npos,
              run.err.find("Could not load picture \"" + knob + "\": no such file or directory"))
        << run.err;
    EXPECT_NE(std::string::npos, run.err.find("Could not load picture \"" + menu + "\": it is no"))
        << run.err;
    EXPECT_EQ(1u, CountOf(run.err, "Could not load picture \"" + knob + "\"")) << run.err;
    EXPECT_EQ(1u, CountOf(run.err, "Could not load picture \"" + menu + "\"")) << run.err;
}
