// The editor's windows as a window manager sees them, read back from the server: what each one
// says it is (type, transient-for, size hints), where it opens, that its whole X window is
// painted, that the fine-edit box reads units and keeps what it refuses, that the file panels
// start where the user left off, and that the host tool ends (and saves) with a modal window
// open. Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"
#include "tests/support/TestFolder.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace LiveTest;

namespace
{

// The 32-bit property's first value, 0 when it has none.
uint32_t First(const std::vector<uint32_t>& values)
{
    return values.empty() ? 0 : values.front();
}

// WM_NORMAL_HINTS: flags, then (after four obsolete words) min and max width and height.
struct CSizeHints
{
    bool known = false;
    uint32_t flags = 0;
    uint32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

CSizeHints SizeHints(CXClient& x, xcb_window_t window)
{
    const std::vector<uint32_t> hints = x.Property32(window, "WM_NORMAL_HINTS");
    CSizeHints read;
    if (hints.size() >= 9)
    {
        read.known = true;
        read.flags = hints[0];
        read.minWidth = hints[5];
        read.minHeight = hints[6];
        read.maxWidth = hints[7];
        read.maxHeight = hints[8];
    }
    return read;
}

class LiveWindowManagerTest : public LiveEditorTest
{
protected:
    // The first window besides those given that shows (user's thread), 0 when none in time.
    xcb_window_t WaitForNew(const std::vector<xcb_window_t>& known, double seconds = kPatience)
    {
        xcb_window_t found = 0;
        WaitFor(
            [&]
            {
                for (xcb_window_t shown : Others())
                {
                    if (std::find(known.begin(), known.end(), shown) == known.end())
                    {
                        found = shown;
                        return true;
                    }
                }
                return false;
            },
            seconds);
        return found;
    }

    // Opens the main menu with the menu button and chooses the row; the window that the choice
    // opened, 0 when none (user's thread).
    xcb_window_t Choose(int index, int separatorsBefore)
    {
        x.Click(window, kMenuButtonX, kMenuButtonY);
        const xcb_window_t menu = WaitForNew({});
        if (menu == 0)
        {
            return 0;
        }
        ChooseRow(menu, 40, RowCentre(index, separatorsBefore));
        return WaitForNew({menu});
    }

    // The window is centred over the editor (as far as the screen lets it be).
    void ExpectCentredOverTheEditor(xcb_window_t shown)
    {
        int ex = 0, ey = 0, ew = 0, eh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
        ASSERT_TRUE(x.Geometry(window, &ex, &ey, &ew, &eh));
        ASSERT_TRUE(x.Geometry(shown, &dx, &dy, &dw, &dh));
        EXPECT_NEAR(dx + dw / 2, ex + ew / 2, 3) << "not centred across the editor";
        const bool clamped = dy + dh >= 800 - 30 || dy <= 30;
        if (!clamped)
        {
            EXPECT_NEAR(dy + dh / 2, ey + eh / 2, 30) << "not centred down the editor";
        }
    }

    // The preset's name as the plug-in's state holds it.
    std::string PresetName()
    {
        std::vector<unsigned char> chunk;
        editor.GetInstance().SaveChunk(AAX_FourCC('s', 'k', 'r', 'v'), chunk);
        const std::string state(chunk.begin(), chunk.end());
        const size_t start = state.find("<progName>");
        const size_t end = state.find("</progName>");
        return start == std::string::npos || end == std::string::npos
                   ? std::string()
                   : state.substr(start + 10, end - start - 10);
    }

    void ExpectDialogOfTheEditor(xcb_window_t shown)
    {
        EXPECT_EQ(First(x.Property32(shown, "_NET_WM_WINDOW_TYPE")),
                  x.Atom("_NET_WM_WINDOW_TYPE_DIALOG"));
        EXPECT_EQ(First(x.Property32(shown, "WM_TRANSIENT_FOR")), window);
        EXPECT_FALSE(x.IsOverrideRedirect(shown));
        int left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(x.Geometry(shown, &left, &top, &width, &height));
        const CSizeHints hints = SizeHints(x, shown);
        EXPECT_TRUE(hints.known && (hints.flags & 48) == 48) << "no minimum and maximum size";
        EXPECT_EQ(hints.minWidth, static_cast<uint32_t>(width));
        EXPECT_EQ(hints.maxWidth, static_cast<uint32_t>(width));
        EXPECT_EQ(hints.minHeight, static_cast<uint32_t>(height));
        EXPECT_EQ(hints.maxHeight, static_cast<uint32_t>(height));
        ExpectCentredOverTheEditor(shown);
    }
};

} // namespace

TEST_F(LiveWindowManagerTest, EditorIsANormalFixedSizeWindowPaintedWhereverItIsEnlarged)
{
    EXPECT_EQ(First(x.Property32(window, "_NET_WM_WINDOW_TYPE")),
              x.Atom("_NET_WM_WINDOW_TYPE_NORMAL"));
    const std::vector<uint32_t> protocols = x.Property32(window, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), x.Atom("WM_TAKE_FOCUS")),
              protocols.end());
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.Geometry(window, &left, &top, &width, &height));
    const CSizeHints hints = SizeHints(x, window);
    ASSERT_TRUE(hints.known);
    EXPECT_EQ(hints.flags & 48, 48u);
    EXPECT_EQ(hints.minWidth, static_cast<uint32_t>(width));
    EXPECT_EQ(hints.maxWidth, static_cast<uint32_t>(width));
    EXPECT_EQ(hints.minHeight, static_cast<uint32_t>(height));
    EXPECT_EQ(hints.maxHeight, static_cast<uint32_t>(height));
    const CPicture before = Grab();
    const uint32_t corner = before.At(before.width - 1, before.height - 1);

    // Enlarged from outside, as xdotool windowsize does: a window manager keeps the size; the
    // bare server lets it grow, and the new area shows the content's colour. (The window stays
    // on the screen, where the server can show what it holds.)
    const int wider = 200;
    const int taller = 40;
    const uint32_t size[] = {static_cast<uint32_t>(width + wider),
                             static_cast<uint32_t>(height + taller)};
    xcb_configure_window(x.Get(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(x.Get());
    int grownWidth = 0, grownHeight = 0;
    if (CWindowManager::Wanted() != nullptr)
    {
        // The manager handles its events in order: once it has answered a later request, it
        // has decided on this one.
        x.SyncWithWindowManager();
        ASSERT_TRUE(x.Geometry(window, &left, &top, &grownWidth, &grownHeight));
        EXPECT_EQ(grownWidth, width) << "the window manager let a fixed-size window grow";
        EXPECT_EQ(grownHeight, height);
        return;
    }
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return x.Geometry(window, &left, &top, &grownWidth, &grownHeight) &&
                   grownWidth == width + wider;
        }))
        << grownWidth;
    CPicture after;
    const bool painted = RunUntil(
        [&]
        {
            after = Grab();
            return after.width == grownWidth &&
                   after.CountUnlike(width, 0, wider, grownHeight, corner) == 0 &&
                   after.CountUnlike(0, height, width, taller, corner) == 0;
        });
    EXPECT_TRUE(painted) << "the area outside the content is not painted: " << after.width << "x"
                         << after.height << ", "
                         << after.CountUnlike(width, 0, wider, grownHeight, corner) << " and "
                         << after.CountUnlike(0, height, width, taller, corner) << " pixels unlike "
                         << std::hex << corner;
    EXPECT_EQ(after.CountChanged(before, 0, 0, width, height), 0) << "the content changed";
}

TEST_F(LiveWindowManagerTest, FineEditBoxIsABorderlessPopUpOverTheKnobThatTakesTheKeys)
{
    const CKnobPlace& rate = kKnobs[6];
    x.DoubleClick(window, rate.x, rate.y);
    xcb_window_t box = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            const std::vector<xcb_window_t> others = Others();
            box = others.size() == 1 ? others.front() : 0;
            return box != 0;
        }))
        << "no fine-edit box";
    EXPECT_TRUE(x.IsOverrideRedirect(box)) << "a window manager would frame and place it";
    EXPECT_EQ(First(x.Property32(box, "_NET_WM_WINDOW_TYPE")),
              x.Atom("_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_EQ(First(x.Property32(box, "WM_TRANSIENT_FOR")), window);
    // It has no close button and takes no close: it says so (the editor's window takes one).
    const std::vector<uint32_t> protocols = x.Property32(box, "WM_PROTOCOLS");
    EXPECT_EQ(std::count(protocols.begin(), protocols.end(), x.Atom("WM_DELETE_WINDOW")), 0);
    const std::vector<uint32_t> editorProtocols = x.Property32(window, "WM_PROTOCOLS");
    EXPECT_EQ(
        std::count(editorProtocols.begin(), editorProtocols.end(), x.Atom("WM_DELETE_WINDOW")), 1);
    int ex = 0, ey = 0, ew = 0, eh = 0, bx = 0, by = 0, bw = 0, bh = 0;
    ASSERT_TRUE(x.Geometry(window, &ex, &ey, &ew, &eh));
    ASSERT_TRUE(x.Geometry(box, &bx, &by, &bw, &bh));
    EXPECT_NEAR(bx, ex + rate.x, 2) << "not where the user clicked";
    EXPECT_NEAR(by, ey + rate.y + 22, 8);
    // The keys reach it (a window manager gives it no focus: it takes it).
    ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box never took the keyboard";
    x.Type("7");
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "Return left the box open";
    EXPECT_EQ(ValueText(rate.id), "7.00");
}

TEST_F(LiveWindowManagerTest, FineEditBoxReadsTheUnitAndKeepsWhatItRefusesOpen)
{
    const CKnobPlace& rate = kKnobs[6];
    const struct
    {
        const char* typed;
        const char* shown; // the value after Return; null: refused, the box stays open
    } cases[] = {{"500 mHz", "0.50"}, {"2 kHz", "20.00"}, {"1,5", "1.50"},      {"3Hz", "3.00"},
                 {"3 dB", nullptr},   {"abc", nullptr},   {"4 Hz and", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const std::string before = ValueText(rate.id);
        RunFor(0.6); // past the double-click interval
        x.DoubleClick(window, rate.x, rate.y);
        ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
        const xcb_window_t box = Others().front();
        ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; }))
            << "the box never took the keyboard";
        x.Type(c.typed);
        x.Key(kSymReturn);
        if (c.shown != nullptr)
        {
            EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
            EXPECT_EQ(ValueText(rate.id), c.shown);
            continue;
        }
        // The box has handled Return once it shows the refused text in red.
        EXPECT_TRUE(RunUntil(
            [&]
            {
                const CPicture shown = x.Grab(box);
                int red = 0;
                for (const uint32_t pixel : shown.pixels)
                {
                    red += ((pixel >> 16) & 0xff) > 0x90 && ((pixel >> 8) & 0xff) < 0x50 &&
                           (pixel & 0xff) < 0x50;
                }
                return red > 5 || !x.IsMapped(box);
            }))
            << "the refused text is not shown in red";
        EXPECT_EQ(Others().size(), 1u) << "a refused text closed the box";
        EXPECT_EQ(ValueText(rate.id), before) << "a refused text set a value";
        x.Key(kSymEscape);
        EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "Escape left the box open";
    }
}

TEST_F(LiveWindowManagerTest, MenusAboutBoxAndSettingsDialogSayWhatTheyAreAndOpenOverTheEditor)
{
    bool menuChecked = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            const xcb_window_t menu = WaitForNew({});
            if (menu == 0)
            {
                return;
            }
            EXPECT_TRUE(x.IsOverrideRedirect(menu));
            EXPECT_EQ(First(x.Property32(menu, "_NET_WM_WINDOW_TYPE")),
                      x.Atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
            menuChecked = true;
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(menu, &left, &top, &width, &height);
            ChooseRow(menu, width / 2, height - kMenuPadding - kMenuRow / 2);
            const xcb_window_t about = WaitForNew({menu});
            ASSERT_NE(about, 0u) << "no about box";
            EXPECT_EQ(x.Title(about), "About Skarvel's Phaser (Stereo)");
            ExpectDialogOfTheEditor(about);
            // A key typed before the box has the keyboard reaches the editor, which ignores it.
            EXPECT_TRUE(WaitForKeys(about)) << "the about box never had the keyboard";
            x.Key(kSymReturn);
            WaitFor([&] { return Others().empty(); });
        }));
    EXPECT_TRUE(menuChecked) << "no menu";
    // Preset Settings... (row 10, after three separators).
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = Choose(10, 3);
            ASSERT_NE(dialog, 0u) << "no settings dialog";
            EXPECT_EQ(x.Title(dialog), "Skarvel's Phaser (Stereo) Current Preset Settings");
            ExpectDialogOfTheEditor(dialog);
            EXPECT_TRUE(WaitForKeys(dialog)) << "the settings dialog never had the keyboard";
            x.Key(kSymEscape);
            WaitFor([&] { return Others().empty(); });
        }));
}

TEST_F(LiveWindowManagerTest, SavePanelProposesThePresetsNameInTheLastFolderUsed)
{
    const std::string folder = OrvexTest::TestFolder() + "/presets";
    const std::string deeper = folder + "/a folder with a long name inside another long name";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(deeper.c_str(), 0700), 0);
    // Save Preset... (row 9): a folder typed, then a name.
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t panel = Choose(9, 3);
            ASSERT_NE(panel, 0u) << "no save panel";
            ExpectDialogOfTheEditor(panel);
            ASSERT_TRUE(WaitForKeys(panel)) << "the panel never took the keyboard";
            x.Type(folder + "/mine");
            x.Key(kSymReturn);
            WaitFor([&] { return Others().empty(); });
        }));
    ASSERT_TRUE(RunUntil([&] { return access((folder + "/mine.preset").c_str(), R_OK) == 0; }))
        << "nothing saved";
    // The saved file is gone again, so the second save (of the name the preset took) asks
    // nothing about replacing it.
    ASSERT_EQ(unlink((folder + "/mine.preset").c_str()), 0);
    // Again: the panel opens in that folder with the preset's name; into the long-named folder
    // and Up again, the folder line shows what it showed at first; Return saves.
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t panel = Choose(9, 3);
            ASSERT_NE(panel, 0u) << "no save panel";
            ASSERT_TRUE(WaitForKeys(panel)) << "the panel never took the keyboard";
            WaitFor([&] { return x.Grab(panel).CountUnlike(x.Grab(panel).At(1, 1)) > 100; });
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(panel, &left, &top, &width, &height);
            const CPicture first = x.Grab(panel);
            x.DoubleClick(panel, 60, 60); // the first row of the list: the folder
            WaitFor([&] { return x.Grab(panel).CountChanged(first, 20, 20, width - 130, 30) > 0; });
            x.Click(panel, width - 60, 29); // Up
            const bool same = WaitFor(
                [&] { return x.Grab(panel).CountChanged(first, 20, 20, width - 130, 30) == 0; });
            EXPECT_TRUE(same) << "the folder line after Up is not the one drawn at first";
            x.Click(panel, width - 68, height - 29); // Save
            WaitFor([&] { return Others().empty(); });
        }));
    const std::string proposed = folder + "/" + PresetName() + ".preset";
    EXPECT_TRUE(RunUntil([&] { return access(proposed.c_str(), R_OK) == 0; }))
        << "the second save did not propose the preset's name in the last folder";
}

// A preset is named after its file both ways: saved as "My Test", the instance is "My Test";
// a renamed copy loaded shows its new name, not the one stored inside it.
TEST_F(LiveWindowManagerTest, APresetTakesTheNameOfTheFileItIsSavedAsOrLoadedFrom)
{
    const std::string folder = OrvexTest::TestFolder();
    const auto throughPanel = [&](int row, const std::string& path)
    {
        return RunUser(
            [&]
            {
                const xcb_window_t panel = Choose(row, 3);
                ASSERT_NE(panel, 0u) << "no file panel";
                ASSERT_TRUE(WaitForKeys(panel)) << "the panel never took the keyboard";
                x.Type(path);
                x.Key(kSymReturn);
                WaitFor([&] { return Others().empty(); });
            });
    };
    // Save Preset... (row 9).
    ASSERT_TRUE(throughPanel(9, folder + "/My Test"));
    const std::string saved = folder + "/My Test.preset";
    ASSERT_TRUE(RunUntil([&] { return access(saved.c_str(), R_OK) == 0; })) << "nothing saved";
    EXPECT_TRUE(RunUntil([&] { return PresetName() == "My Test"; })) << PresetName();

    std::ifstream in(saved, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("<progName>My Test</progName>"), std::string::npos) << text;
    std::ofstream(folder + "/Renamed.preset", std::ios::binary) << text;
    // Load Preset... (row 8).
    ASSERT_TRUE(throughPanel(8, folder + "/Renamed.preset"));
    EXPECT_TRUE(RunUntil([&] { return PresetName() == "Renamed"; })) << PresetName();
    EXPECT_NE(x.FindWindow(kEditorTitle), 0u) << "the editor went";
}

namespace
{

// The host tool with its about box open, told to end: by a signal, or by its time running out.
class LiveHostToolQuitTest : public LiveTest
{
protected:
    // Starts the tool and opens its about box; the tool's process (-1 when it did not start).
    pid_t StartWithAboutBox(const std::string& chunk, const std::vector<std::string>& extra)
    {
        std::vector<std::string> arguments = {
            ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE, "--set", "Gain=6",
            "--save-chunk",  chunk};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const pid_t tool = Spawn(arguments, nullptr);
        xcb_window_t editor = 0;
        if (tool <= 0 || !WaitFor([&] { return (editor = x.FindWindow(kEditorTitle)) != 0; }))
        {
            return tool;
        }
        for (int attempt = 0; attempt < 3 && about == 0; ++attempt)
        {
            x.Click(editor, kBackgroundX, kBackgroundY, 3);
            xcb_window_t menu = 0;
            WaitFor([&] { return (menu = Other(editor, 0)) != 0; }, 10);
            if (menu == 0)
            {
                continue;
            }
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(menu, &left, &top, &width, &height);
            const CPicture unlit = x.Grab(menu);
            const int row = height - kMenuPadding - kMenuRow / 2;
            x.MoveTo(menu, width / 2, row);
            WaitFor(
                [&] {
                    return x.Grab(menu).CountChanged(unlit, 0, row - kMenuRow / 2, width,
                                                     kMenuRow) > 50;
                });
            x.Press(1);
            x.Release(1);
            WaitFor(
                [&]
                {
                    const xcb_window_t shown = Other(editor, menu);
                    about = shown != 0 && x.Title(shown).rfind("About", 0) == 0 ? shown : 0;
                    return about != 0;
                },
                10);
        }
        return tool;
    }

    // A mapped window besides the editor and the one given.
    xcb_window_t Other(xcb_window_t editor, xcb_window_t besides)
    {
        for (xcb_window_t shown : x.MappedWindows())
        {
            if (shown != editor && shown != besides)
            {
                return shown;
            }
        }
        return 0;
    }

    xcb_window_t about = 0;
};

} // namespace

TEST_F(LiveHostToolQuitTest, EveryWayOutEndsTheAboutBoxAndOnlyTheTimeRunningOutSavesTheChunk)
{
    const struct
    {
        const char* name;
        int signal; // 0: the time runs out
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"--seconds", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        about = 0;
        const std::string chunk =
            OrvexTest::TestFolder() + "/quit-" + std::to_string(c.signal) + ".chunks";
        std::remove(chunk.c_str());
        const pid_t tool =
            StartWithAboutBox(chunk, c.signal == 0 ? std::vector<std::string>{"--seconds", "25"}
                                                   : std::vector<std::string>{});
        ASSERT_GT(tool, 0);
        EXPECT_NE(about, 0u) << "the about box never showed";
        // An interrupted run writes no output and ends by its signal; the time running out is
        // a normal end that saves the chunk.
        if (c.signal != 0)
        {
            kill(tool, c.signal);
            int status = 0;
            const bool ended = WaitFor([&] { return waitpid(tool, &status, WNOHANG) == tool; }, 60);
            if (!ended)
            {
                kill(tool, SIGKILL);
                waitpid(tool, &status, 0);
            }
            EXPECT_TRUE(ended) << "the tool did not end";
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            std::ifstream saved(chunk, std::ios::binary);
            EXPECT_FALSE(saved.good()) << "an interrupted run saved the chunk";
            continue;
        }
        EXPECT_EQ(WaitForExit(tool, 60), 0) << "the tool did not end cleanly";
        std::ifstream saved(chunk, std::ios::binary);
        EXPECT_TRUE(saved.good() && saved.peek() != EOF) << "no chunk saved";
        saved.close();
        std::remove(chunk.c_str());
    }
}

// An alert the editor shows while it opens (a preset's skin that does not load) is a modal run
// like any other: the time running out ends it and the tool, and so does a signal.
TEST_F(LiveHostToolQuitTest, AnAlertWhileTheEditorOpensEndsWithTheTimeOrASignal)
{
    const std::string folder = OrvexTest::TestFolder();
    std::ofstream(folder + "/broken.xml") << "<SKIN><ROW>";
    const std::string preset = folder + "/broken.preset";
    std::ofstream(preset) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><version>2"
                             "</version><progName>P</progName><GUI><useDefault>0</useDefault>"
                             "<skinFile>"
                          << folder << "/broken.xml</skinFile></GUI></Preset>";
    for (const int signal : {0, SIGTERM})
    {
        SCOPED_TRACE(signal == 0 ? "--seconds" : "SIGTERM");
        std::vector<std::string> arguments = {ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE,
                                              "--preset-file", preset};
        if (signal == 0)
        {
            arguments.insert(arguments.end(), {"--seconds", "2"});
        }
        const pid_t tool = Spawn(arguments, nullptr);
        ASSERT_GT(tool, 0);
        xcb_window_t alert = 0;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                const std::vector<xcb_window_t> shown = x.MappedWindows();
                alert = shown.size() == 1 && x.Title(shown[0]) != kEditorTitle ? shown[0] : 0;
                return alert != 0;
            }))
            << "the alert never showed";
        if (signal == 0)
        {
            // Without an answer: the time alone ends it.
            EXPECT_EQ(WaitForExit(tool, 60), 0) << "the tool did not end when its time ran out";
            continue;
        }
        kill(tool, signal);
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(tool, &status, WNOHANG) == tool; }, 60);
        if (!ended)
        {
            kill(tool, SIGKILL);
            waitpid(tool, &status, 0);
        }
        EXPECT_TRUE(ended && WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    }
}
