// Every window the editor opens, closed every way a user or a host closes it, with the keyboard
// anywhere in it: the settings dialogs, the fine-edit box, the about box (an alert) and the file
// panels, by the window manager's close (WM_DELETE_WINDOW), Alt+F4 under a window manager,
// Escape, Return, the host closing the editor and a signal to the host tool, with the keys
// nowhere yet, in a text field, on a control Tab reached inside a page and on a Learn button.
// A close that crashes ends the process (under the address sanitizer, at the first bad access).
// Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CRenderSession.h"

#include <AppKit/NSWindow.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymF4 = 0xffc1;

enum class EWay
{
    kWindowManager, // the close button: WM_DELETE_WINDOW
    kAltF4,         // the window manager's key (only under one)
    kEscape,
    kReturn,
    kEditorClosed // the host's window closed while the window is open
};

enum class EFocus
{
    kNowhere,
    kTextField,
    kTabbed, // Tab until a control inside the shown page has the keys
    kLearn
};

const char* Name(EWay way)
{
    switch (way)
    {
    case EWay::kWindowManager:
        return "close button";
    case EWay::kAltF4:
        return "Alt+F4";
    case EWay::kEscape:
        return "Escape";
    case EWay::kReturn:
        return "Return";
    case EWay::kEditorClosed:
        return "editor closed";
    }
    return "";
}

const char* Name(EFocus focus)
{
    switch (focus)
    {
    case EFocus::kNowhere:
        return "focus nowhere";
    case EFocus::kTextField:
        return "focus in a text field";
    case EFocus::kTabbed:
        return "focus tabbed into the page";
    case EFocus::kLearn:
        return "focus on Learn";
    }
    return "";
}

// The main menu's rows (after its three separators) of the windows it opens.
const int kLoadPresetRow = 8;
const int kSavePresetRow = 9;
const int kPresetSettingsRow = 10;
const int kGlobalSettingsRow = 11;

// Places in the settings dialogs (their windows' coordinates).
const int kGeneralTabX = 4 + 10 + 40;
const int kMIDIInputTabX = kGeneralTabX + 80;
const int kTabY = 16;
const int kUseGlobalX = 35; // "Use global skin" / "Use global setting" (Preset Settings)
const int kUseGlobalY = 41;
const int kRefreshRateX = 208; // Global Settings' General page
const int kRefreshRateY = 100;
const int kPresetPathX = 250; // Preset Settings' General page
const int kPresetPathY = 93;
const int kLearnX = 334; // Bypass's Learn button on the MIDI Input page
const int kLearnY = 151;
const int kResponseX = 429; // Gain's response list, on the Learn button's row

class ClosingLiveTest : public LiveSettingsEditorTest
{
protected:
    // Gain's value in the state the chunk file restores (the bundle's own with none).
    double GainInChunk(const std::string& chunk)
    {
        PhaserHost::CCommandLine line;
        std::string reason;
        PhaserHost::CRenderSession session;
        std::vector<std::string> words = {"editor", ORVEX_STEREO_BUNDLE};
        if (!chunk.empty())
        {
            words.insert(words.end(), {"--load-chunk", chunk});
        }
        double value = -1;
        if (!line.Parse(words, reason) || !session.Prepare(line, 44100.0, reason))
        {
            ADD_FAILURE() << reason;
            return value;
        }
        session.GetInstance().GetParameters()->GetParameterNormalizedValue(Knob("P1").id, &value);
        return value;
    }

    // The host tool's editor, saving its chunk to the file when it closes and writing its errors
    // to the other, once shown with Gain turned one notch up (a change the chunk must keep, seen
    // on the knob): its process, and whether the knob turned. The editor's window is window.
    pid_t StartToolAndTurnGain(const std::string& chunk, const std::string& said, bool* turned)
    {
        *turned = false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const pid_t tool = Spawn(
            {ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE, "--save-chunk", chunk}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (tool > 0 && WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }) &&
            WaitForDrawn(window))
        {
            const CKnobPlace& gain = Knob("P1");
            const CPicture before = Grab();
            x.Wheel(window, gain.x, gain.y, 1);
            *turned = WaitFor([&] { return KnobPixelsChanged(before, Grab(), gain) > 20; });
        }
        return tool;
    }

    // Opens what the row says (user's thread): a row of the main menu, kMainMenu for the main
    // menu itself, kAboutBox for the about box from the context menu. The window opened (the
    // menu's for the main menu), 0 when none showed.
    static const int kMainMenu = -1;
    static const int kAboutBox = -2;
    xcb_window_t OpenByRow(int row)
    {
        if (row == kMainMenu)
        {
            x.Click(window, kMenuButtonX, kMenuButtonY);
            const std::vector<xcb_window_t> menus = WaitForOthers(1);
            return menus.size() == 1 ? menus.front() : 0;
        }
        return row == kAboutBox ? OpenAboutBox() : OpenFromMainMenu(row);
    }

    // The ways that apply here: Alt+F4 only under a window manager.
    std::vector<EWay> Ways(std::vector<EWay> ways)
    {
        if (!x.UnderWindowManager())
        {
            ways.erase(std::remove(ways.begin(), ways.end(), EWay::kAltF4), ways.end());
        }
        return ways;
    }

    // Clicks the point and waits until the rectangle round it shows the click (user's thread).
    bool ClickAndSee(xcb_window_t shown, int x0, int y0, int w = 40, int h = 20)
    {
        const CPicture before = x.Grab(shown);
        x.Click(shown, x0, y0);
        return WaitFor(
            [&] { return x.Grab(shown).CountChanged(before, x0 - w / 2, y0 - h / 2, w, h) > 5; });
    }

    // Presses the key and waits until the window shows a change (user's thread).
    bool KeyAndSee(xcb_window_t shown, xcb_keysym_t key)
    {
        const CPicture before = x.Grab(shown);
        x.Key(key);
        return WaitFor(
            [&]
            { return x.Grab(shown).CountChanged(before, 0, 0, before.width, before.height) > 5; });
    }

    // Puts the keys where the case says in a settings dialog (user's thread); whether it showed.
    bool PlaceFocus(xcb_window_t dialog, bool preset, EFocus focus)
    {
        switch (focus)
        {
        case EFocus::kNowhere:
            return true;
        case EFocus::kTextField:
            // The dialog opens on the page it was left on.
            x.Click(dialog, kGeneralTabX, kTabY);
            if (preset)
            {
                // The path field takes input once "Use global skin" is off.
                return ClickAndSee(dialog, kUseGlobalX, kUseGlobalY, 20, 20) &&
                       ClickAndSee(dialog, kPresetPathX, kPresetPathY, 200, 20);
            }
            return ClickAndSee(dialog, kRefreshRateX, kRefreshRateY);
        case EFocus::kTabbed:
            x.Click(dialog, kGeneralTabX, kTabY);
            // The strip first, then the page's first control.
            return KeyAndSee(dialog, kSymTab) && KeyAndSee(dialog, kSymTab);
        case EFocus::kLearn:
            if (!ClickAndSee(dialog, kMIDIInputTabX, kTabY, 60, 300))
            {
                return false;
            }
            if (preset && !ClickAndSee(dialog, kUseGlobalX, kUseGlobalY, 20, 20))
            {
                return false;
            }
            return ClickAndSee(dialog, kLearnX, kLearnY, 60, 24);
        }
        return false;
    }

    // Closes the shown window the way given (user's thread).
    void CloseBy(EWay way, xcb_window_t shown)
    {
        switch (way)
        {
        case EWay::kWindowManager:
            x.SendDelete(shown);
            break;
        case EWay::kAltF4:
            x.KeyDown(kSymAlt);
            x.Key(kSymF4);
            x.KeyUp(kSymAlt);
            break;
        case EWay::kEscape:
            x.Key(kSymEscape);
            break;
        case EWay::kReturn:
            x.Key(kSymReturn);
            break;
        case EWay::kEditorClosed:
            x.SendDelete(window);
            break;
        }
    }

    // After a case: the editor's loop has run what the close posted; an editor the case closed
    // has ended its session and is opened again for the next case.
    void AfterCase(EWay way)
    {
        RunPosted();
        if (way != EWay::kEditorClosed)
        {
            ASSERT_NE(x.FindWindow(kEditorTitle), 0u) << "the editor went";
            return;
        }
        EXPECT_TRUE(RunUntil([&] { return !editor.Run(0.01); })) << "the editor stayed open";
        std::string error;
        ASSERT_TRUE(editor.Close(error)) << error;
        EXPECT_TRUE(WaitFor([&] { return x.FindWindow(kEditorTitle) == 0; }));
        PhaserHost::CCommandLine line;
        ASSERT_TRUE(line.Parse({"editor", Bundle()}, error)) << error;
        ASSERT_TRUE(editor.Open(line, error)) << error;
        ASSERT_TRUE(WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }));
        ASSERT_TRUE(RunUntil([&] { return ShowsMoreThanItsBackground(window); }))
            << "the new editor was never drawn";
    }

    // Every way x every place of the keys, for the settings dialog of the row.
    void CloseSettingsDialogEveryWay(int row)
    {
        const bool preset = row == kPresetSettingsRow;
        // Return (Ok) keeps what the cases changed (Preset Settings' "Use global" boxes): last.
        for (EWay way : Ways({EWay::kWindowManager, EWay::kAltF4, EWay::kEscape,
                              EWay::kEditorClosed, EWay::kReturn}))
        {
            for (EFocus focus :
                 {EFocus::kNowhere, EFocus::kTextField, EFocus::kTabbed, EFocus::kLearn})
            {
                SCOPED_TRACE(std::string(Name(way)) + ", " + Name(focus));
                bool shown = false, placed = false, gone = false;
                ASSERT_TRUE(RunUser(
                    [&]
                    {
                        const xcb_window_t dialog = OpenFromMainMenu(row);
                        shown = dialog != 0;
                        if (!shown)
                        {
                            return;
                        }
                        placed = PlaceFocus(dialog, preset, focus);
                        CloseBy(way, dialog);
                        gone = WaitFor([&] { return !x.IsMapped(dialog); });
                    }));
                ASSERT_TRUE(shown) << "the dialog did not open";
                EXPECT_TRUE(placed) << "the keys did not go where the case puts them";
                EXPECT_TRUE(gone) << "the dialog stayed open";
                AfterCase(way);
                if (HasFatalFailure())
                {
                    return;
                }
            }
        }
    }
};

TEST_F(ClosingLiveTest, GlobalSettingsClosesEveryWayWithTheKeysAnywhere)
{
    CloseSettingsDialogEveryWay(kGlobalSettingsRow);
}

TEST_F(ClosingLiveTest, PresetSettingsClosesEveryWayWithTheKeysAnywhere)
{
    CloseSettingsDialogEveryWay(kPresetSettingsRow);
}

// The fine-edit box has the keys in its field from the start, with or without typed text; the
// host closing the editor closes it too (it is no modal run: the host's session closes).
TEST_F(ClosingLiveTest, TheFineEditBoxClosesEveryWayWithOrWithoutTypedText)
{
    const CKnobPlace& gain = Knob("P1");
    for (EWay way : Ways({EWay::kWindowManager, EWay::kAltF4, EWay::kEscape, EWay::kReturn,
                          EWay::kEditorClosed}))
    {
        for (const char* typed : {"", "7"})
        {
            SCOPED_TRACE(std::string(Name(way)) + ", typed \"" + typed + "\"");
            RunPast(0.6); // past the double-click interval
            x.DoubleClick(window, gain.x, gain.y);
            ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
            const xcb_window_t box = Others().front();
            ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
            for (const char* t = typed; *t != '\0'; ++t)
            {
                x.Key(static_cast<xcb_keysym_t>(static_cast<unsigned char>(*t)));
            }
            if (way == EWay::kEditorClosed)
            {
                RunFor(0.2);
                std::string error;
                EXPECT_TRUE(editor.Close(error)) << error;
                EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(box); })) << "the box stayed";
                PhaserHost::CCommandLine line;
                ASSERT_TRUE(line.Parse({"editor", Bundle()}, error)) << error;
                ASSERT_TRUE(editor.Open(line, error)) << error;
                ASSERT_TRUE(WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }));
                ASSERT_TRUE(RunUntil([&] { return ShowsMoreThanItsBackground(window); }));
                continue;
            }
            CloseBy(way, box);
            if (way == EWay::kWindowManager || way == EWay::kAltF4)
            {
                // The box has no close button: the window manager's close (its Alt+F4 too) is
                // ignored, as the platform ignores it for a window without one; Escape ends it.
                RunPosted();
                x.Key(kSymEscape);
            }
            EXPECT_TRUE(RunUntil([&] { return !x.IsMapped(box); })) << "the box stayed open";
            AfterCase(way);
            if (HasFatalFailure())
            {
                return;
            }
        }
    }
}

// The about box (an alert) has the keys on its button; the file panels in their name field, or
// in their list after a click there.
TEST_F(ClosingLiveTest, TheAboutBoxAndTheFilePanelsCloseEveryWay)
{
    struct CWindowCase
    {
        const char* what;
        int row; // of the main menu, or kAboutBox
        bool clickList;
    };
    const CWindowCase windows[] = {{"about box", kAboutBox, false},
                                   {"load panel", kLoadPresetRow, false},
                                   {"load panel, list clicked", kLoadPresetRow, true},
                                   {"save panel", kSavePresetRow, false}};
    for (const CWindowCase& w : windows)
    {
        // Return in a panel with an empty name chooses nothing: Escape and the closes are its.
        const std::vector<EWay> ways =
            w.row < 0
                ? Ways({EWay::kWindowManager, EWay::kAltF4, EWay::kEscape, EWay::kReturn,
                        EWay::kEditorClosed})
                : Ways({EWay::kWindowManager, EWay::kAltF4, EWay::kEscape, EWay::kEditorClosed});
        for (EWay way : ways)
        {
            SCOPED_TRACE(std::string(w.what) + ", " + Name(way));
            bool shown = false, gone = false;
            ASSERT_TRUE(RunUser(
                [&]
                {
                    const xcb_window_t opened = OpenByRow(w.row);
                    shown = opened != 0;
                    if (!shown)
                    {
                        return;
                    }
                    if (w.clickList)
                    {
                        int left = 0, top = 0, width = 0, height = 0;
                        x.Geometry(opened, &left, &top, &width, &height);
                        x.Click(opened, width / 2, height / 3);
                    }
                    CloseBy(way, opened);
                    gone = WaitFor([&] { return !x.IsMapped(opened); });
                }));
            ASSERT_TRUE(shown) << "the window did not open";
            EXPECT_TRUE(gone) << "the window stayed open";
            AfterCase(way);
            if (HasFatalFailure())
            {
                return;
            }
        }
    }
}

// A signal to the host tool (SIGTERM, as kill sends it) while a window is open with the keys in
// it: the tool ends by the signal, as it does with no window open, not by a fault.
TEST_F(ClosingLiveTest, ASignalToTheHostToolEndsItWithAWindowOpenAndTheKeysAnywhere)
{
    // The tool's own editor in place of this process's.
    std::string error;
    ASSERT_TRUE(editor.Close(error)) << error;
    ASSERT_TRUE(WaitFor([&] { return x.FindWindow(kEditorTitle) == 0; }));
    struct CCase
    {
        const char* what;
        int row; // 0: the fine-edit box
        EFocus focus;
    };
    const CCase cases[] = {{"Global Settings", kGlobalSettingsRow, EFocus::kTextField},
                           {"Global Settings", kGlobalSettingsRow, EFocus::kTabbed},
                           {"Global Settings", kGlobalSettingsRow, EFocus::kLearn},
                           {"Preset Settings", kPresetSettingsRow, EFocus::kTextField},
                           {"Preset Settings", kPresetSettingsRow, EFocus::kLearn},
                           {"save panel", kSavePresetRow, EFocus::kNowhere},
                           {"fine-edit box, typed text", 0, EFocus::kTextField}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ", " + Name(c.focus));
        const pid_t tool = Spawn({ORVEX_HOST_TOOL, "editor", ORVEX_STEREO_BUNDLE}, nullptr);
        ASSERT_GT(tool, 0);
        bool placed = false;
        if (WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }) &&
            WaitForDrawn(window))
        {
            if (c.row == 0)
            {
                const CKnobPlace& gain = Knob("P1");
                x.DoubleClick(window, gain.x, gain.y);
                const std::vector<xcb_window_t> box = WaitForOthers(1);
                placed = box.size() == 1 && WaitForKeys(box.front()) && KeyAndSee(box.front(), '7');
            }
            else if (const xcb_window_t shown = OpenFromMainMenu(c.row))
            {
                placed = c.row == kSavePresetRow ||
                         PlaceFocus(shown, c.row == kPresetSettingsRow, c.focus);
            }
        }
        EXPECT_TRUE(placed) << "the window did not open with the keys where the case puts them";
        kill(tool, SIGTERM);
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(tool, &status, WNOHANG) == tool; });
        if (!ended)
        {
            kill(tool, SIGKILL);
            waitpid(tool, &status, 0);
        }
        EXPECT_TRUE(ended) << "the tool did not end";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << "the tool ended otherwise: status " << status;
        WaitFor([&] { return x.MappedWindows().empty(); });
    }
    window = 0;
}

// Whatever closes a dialog (the window manager's close, its Alt+F4, Escape), the editor has the
// keys again as before it opened: the wheel and the arrow keys reach the knob under the
// pointer, not the menu button the dialog was opened from.
TEST_F(ClosingLiveTest, AfterADialogClosesTheKnobUnderThePointerTakesTheWheelAndTheKeys)
{
    const CKnobPlace& knob = Knob("P6");
    for (EWay way : Ways({EWay::kWindowManager, EWay::kAltF4, EWay::kEscape}))
    {
        for (const bool about : {false, true})
        {
            SCOPED_TRACE(std::string(about ? "about box, " : "Global Settings, ") + Name(way));
            bool gone = false;
            ASSERT_TRUE(RunUser(
                [&]
                {
                    xcb_window_t dialog = 0;
                    if (about)
                    {
                        x.Click(window, kBackgroundX, kBackgroundY, 3);
                        const std::vector<xcb_window_t> menus = WaitForOthers(1);
                        if (menus.empty())
                        {
                            return;
                        }
                        int left = 0, top = 0, width = 0, height = 0;
                        x.Geometry(menus.front(), &left, &top, &width, &height);
                        ChooseRow(menus.front(), width / 2, height - kMenuPadding - kMenuRow / 2);
                        WaitFor([&] { return (dialog = FindTitled("About")) != 0; });
                    }
                    else
                    {
                        dialog = OpenFromMainMenu(kGlobalSettingsRow);
                    }
                    if (dialog == 0 || !WaitForKeys(dialog) ||
                        (!about && !PlaceFocus(dialog, false, EFocus::kTextField)))
                    {
                        return;
                    }
                    CloseBy(way, dialog);
                    gone = WaitFor([&] { return !x.IsMapped(dialog); });
                }));
            ASSERT_TRUE(gone) << "the dialog did not open or did not close";
            RunPosted();
            x.MoveTo(window, knob.x, knob.y);
            RunPast(0.2);
            const double before = Normalized(knob.id);
            x.Wheel(window, knob.x, knob.y, 1);
            const double wheeled = RunUntilMoved(knob.id, before);
            EXPECT_GT(wheeled, before) << "the wheel did not reach the knob";
            x.Key(kSymUp);
            EXPECT_GT(RunUntilMoved(knob.id, wheeled), wheeled) << "Up did not reach the knob";
            // The next case starts away from the knob, as this one did.
            x.MoveTo(window, kBackgroundX, kBackgroundY);
            RunPast(0.1);
        }
    }
}

// The window manager closes a window while a menu of its own is open (the main menu with its
// presets sub-menu, a pop-up list of a dialog): the menus close first, nothing in them acts
// afterwards (a key that would choose a preset finds no menu), and the window closes.
TEST_F(ClosingLiveTest, AWindowClosedWithItsMenuOpenClosesTheMenuFirst)
{
    std::vector<double> before;
    for (const CKnobPlace& knob : kKnobs)
    {
        before.push_back(Normalized(knob.id));
    }
    // The dialog's list first: the editor stays open through it.
    size_t lists = 0;
    bool dialogGone = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = OpenFromMainMenu(kGlobalSettingsRow);
            if (dialog == 0 || !ClickAndSee(dialog, kMIDIInputTabX, kTabY, 60, 300))
            {
                return;
            }
            x.Click(dialog, kResponseX, kLearnY);
            lists = WaitForOthers(2).size();
            x.SendDelete(dialog);
            dialogGone = WaitFor([&] { return Others().empty(); });
        }));
    EXPECT_EQ(lists, 2u) << "the response list did not open";
    EXPECT_TRUE(dialogGone) << "the dialog or its list stayed open";
    RunPosted();
    ASSERT_NE(x.FindWindow(kEditorTitle), 0u) << "the editor went";
    size_t shown = 0;
    bool gone = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kMenuButtonX, kMenuButtonY);
            WaitForOthers(1);
            x.Key(kSymRight); // the presets sub-menu, at its first preset
            shown = WaitForOthers(2).size();
            x.SendDelete(window);
            gone = WaitFor([&] { return x.MappedWindows().empty(); });
            x.Key(kSymDown);
            x.Key(kSymReturn);
        }));
    EXPECT_EQ(shown, 2u) << "the presets sub-menu did not open";
    EXPECT_TRUE(gone) << "a menu or the editor stayed on screen";
    EXPECT_TRUE(RunUntil([&] { return !editor.Run(0.01); })) << "the editor stayed open";
    RunPast(0.3);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(Normalized(kKnobs[i].id), before[i]) << "a preset acted: " << kKnobs[i].id;
    }
    window = 0;
}

// The X server drops the host tool's connection (XKillClient, as xkill does; the server ending
// is the same to the tool) with the editor's window shown, a menu open, or a modal window
// running its own loop: the tool ends at once, says so in one line, and closes as on a normal
// close, so the chunk file keeps what the user changed; the run fails (status 1).
TEST_F(ClosingLiveTest, ALostDisplayEndsTheHostToolWithItsChunkSaved)
{
    std::string error;
    ASSERT_TRUE(editor.Close(error)) << error;
    ASSERT_TRUE(WaitFor([&] { return x.FindWindow(kEditorTitle) == 0; }));
    const double initial = GainInChunk("");
    struct CCase
    {
        const char* what;
        int row; // 0: none, or as OpenByRow takes it
    };
    const CCase cases[] = {{"nothing open", 0},
                           {"main menu open", kMainMenu},
                           {"save panel", kSavePresetRow},
                           {"Global Settings", kGlobalSettingsRow}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string chunk = OrvexTest::TestFolder() + "/lost.chunks";
        const std::string said = OrvexTest::TestFolder() + "/lost.err";
        std::filesystem::remove(chunk);
        bool placed = false;
        const pid_t tool = StartToolAndTurnGain(chunk, said, &placed);
        ASSERT_GT(tool, 0);
        placed = placed && (c.row == 0 || OpenByRow(c.row) != 0);
        EXPECT_TRUE(placed) << "the knob did not turn or the case's window did not open";
        xcb_kill_client(x.Get(), window);
        xcb_flush(x.Get());
        EXPECT_EQ(WaitForExit(tool, kPatience), 1) << "the tool did not end as a failed run";
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("connection to the X display was lost"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        ASSERT_TRUE(std::filesystem::exists(chunk)) << "no chunk was saved";
        EXPECT_GT(GainInChunk(chunk), initial) << "the chunk lost the turned knob";
        WaitFor([&] { return x.MappedWindows().empty(); });
    }
    window = 0;
}

// Another client destroys the editor's window (as xdotool windowclose does, and a host that drops
// a plug-in's window) while a menu, a settings dialog, the about box or a file panel is open over
// it: what was open goes with it, nothing chosen, and the tool ends as on a normal close (status
// 0), its chunk keeping the knob turned before.
TEST_F(ClosingLiveTest, TheEditorsWindowDestroyedFromOutsideEndsWhatIsOpenAndTheTool)
{
    std::string error;
    ASSERT_TRUE(editor.Close(error)) << error;
    ASSERT_TRUE(WaitFor([&] { return x.FindWindow(kEditorTitle) == 0; }));
    const double initial = GainInChunk("");
    const struct
    {
        const char* what;
        int row;
    } cases[] = {{"main menu", kMainMenu},
                 {"Global Settings", kGlobalSettingsRow},
                 {"Preset Settings", kPresetSettingsRow},
                 {"about box", kAboutBox},
                 {"load panel", kLoadPresetRow},
                 {"save panel", kSavePresetRow}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string chunk = OrvexTest::TestFolder() + "/destroyed.chunks";
        const std::string said = OrvexTest::TestFolder() + "/destroyed.err";
        std::filesystem::remove(chunk);
        bool placed = false;
        const pid_t tool = StartToolAndTurnGain(chunk, said, &placed);
        ASSERT_GT(tool, 0);
        placed = placed && OpenByRow(c.row) != 0;
        EXPECT_TRUE(placed) << "the knob did not turn or the case's window did not open";
        xcb_destroy_window(x.Get(), window);
        xcb_flush(x.Get());
        EXPECT_EQ(WaitForExit(tool, kPatience), 0) << "the tool did not end as a normal close";
        EXPECT_TRUE(WaitFor([&] { return x.MappedWindows().empty(); })) << "a window stayed";
        ASSERT_TRUE(std::filesystem::exists(chunk)) << "no chunk was saved";
        EXPECT_GT(GainInChunk(chunk), initial) << "the chunk lost the turned knob";
    }
    window = 0;
}

// Another client destroys the X window of an open menu (the main menu, the context menu, the
// presets sub-menu of the main menu): the whole menu ends with nothing chosen, and the editor
// takes the wheel and the keys again, as it would have with the menu dismissed.
TEST_F(ClosingLiveTest, AMenusWindowDestroyedFromOutsideEndsTheMenu)
{
    const CKnobPlace& knob = Knob("P6");
    const struct
    {
        const char* what;
        bool context;
        bool submenu; // the presets sub-menu's window is the one destroyed
    } cases[] = {{"main menu", false, false},
                 {"context menu", true, false},
                 {"presets sub-menu", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool shown = false, gone = false, took = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                if (c.context)
                {
                    x.Click(window, kBackgroundX, kBackgroundY, 3);
                }
                else
                {
                    x.Click(window, kMenuButtonX, kMenuButtonY);
                }
                const std::vector<xcb_window_t> menus = WaitForOthers(1);
                if (menus.size() != 1)
                {
                    return;
                }
                xcb_window_t destroyed = menus.front();
                if (c.submenu)
                {
                    x.Key(kSymRight);
                    for (const xcb_window_t other : WaitForOthers(2))
                    {
                        destroyed = other != menus.front() ? other : destroyed;
                    }
                    if (destroyed == menus.front())
                    {
                        return;
                    }
                }
                shown = true;
                xcb_destroy_window(x.Get(), destroyed);
                xcb_flush(x.Get());
                gone = WaitFor([&] { return Others().empty(); });
                // A notch sent before the editor has read that the window went goes to the
                // menu still ending: a second one, once the first did not show soon.
                const CPicture before = Grab();
                for (const double patience : {2.0, kPatience})
                {
                    x.Wheel(window, knob.x, knob.y, 1);
                    took = WaitFor([&] { return KnobPixelsChanged(before, Grab(), knob) > 20; },
                                   patience);
                    if (took)
                    {
                        break;
                    }
                }
                if (!took)
                {
                    // A menu tracked on with no window keeps the editor's loop: only the
                    // editor's own close ends it.
                    x.SendDelete(window);
                }
            }));
        ASSERT_TRUE(shown) << "the menu did not open";
        EXPECT_TRUE(gone) << "a menu window stayed open";
        ASSERT_TRUE(took) << "the wheel did not reach the knob";
        RunPosted();
        const double wheeled = Normalized(knob.id);
        x.Key(kSymUp);
        EXPECT_GT(RunUntilMoved(knob.id, wheeled), wheeled) << "Up did not reach the knob";
        x.MoveTo(window, kBackgroundX, kBackgroundY);
        RunPast(0.1);
    }
}

// The host closes the editor's window itself (a call on its loop, as a host dropping the
// plug-in's view does) while a menu, a dialog, the about box or a file panel is open: what was
// open ends with nothing chosen, and the editor's session ends.
TEST_F(ClosingLiveTest, TheEditorsWindowClosedByTheHostEndsWhatIsOpen)
{
    const int rows[] = {kMainMenu, kGlobalSettingsRow, kPresetSettingsRow,
                        kAboutBox, kLoadPresetRow,     kSavePresetRow};
    for (const int row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(row));
        bool shown = false, gone = false;
        NSWindow* host = editor.GetWindow();
        ASSERT_TRUE(RunUser(
            [&]
            {
                shown = OpenByRow(row) != 0;
                if (!shown)
                {
                    return;
                }
                CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopCommonModes,
                                      [host] { host->close(); });
                CFRunLoopWakeUp(CFRunLoopGetMain());
                gone = WaitFor([&] { return x.MappedWindows().empty(); });
            }));
        ASSERT_TRUE(shown) << "the window did not open";
        EXPECT_TRUE(gone) << "a window stayed open";
        AfterCase(EWay::kEditorClosed);
        if (HasFatalFailure())
        {
            return;
        }
    }
}

} // namespace
} // namespace LiveTest
