// Which files phaser-host may write: never a file the run reads (the input, a preset, the
// program, its libraries, its settings, a font cache) under any name, nor a file inside the
// bundle; outputs with the longest legal names are written.

#include "tests/aax/tool/HostToolFilesSupport.h"

#include <CoreFoundation/OrvexFilesRead.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/mman.h>

using namespace HostToolFilesTest;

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

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? "" : text.replace(at, from.size(), to);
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
