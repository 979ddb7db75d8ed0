// The editor's windows on a desktop: where the editor opens, what its windows tell a window
// manager they allow (modal dialogs, fixed sizes), closing the editor while a dialog is open, a
// menu opened by a click, and the file panel on a folder of 60,000 presets. Run bare and, as
// "/openbox", under openbox.

#include "tests/live/LiveFixture.h"
#include "tests/support/TestFolder.h"

#include <cctype>
#include <filesystem>
#include <unistd.h>

namespace LiveTest
{
namespace
{

class DesktopLiveTest : public LiveEditorTest
{
protected:
    bool Has(const std::vector<uint32_t>& atoms, const char* name)
    {
        return std::find(atoms.begin(), atoms.end(), x.Atom(name)) != atoms.end();
    }

    // Asks the window manager to add (1) or remove (0) a state of the window (EWMH).
    void SendState(xcb_window_t shown, uint32_t action, const char* state)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = shown;
        message.type = x.Atom("_NET_WM_STATE");
        message.data.data32[0] = action;
        message.data.data32[1] = x.Atom(state);
        message.data.data32[3] = 2; // from the user (a pager)
        xcb_send_event(x.Get(), 0, x.Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(x.Get());
    }
};

uint32_t First(const std::vector<uint32_t>& values)
{
    return values.empty() ? 0 : values.front();
}

// The Motif hints' functions (the second word), 0 when not set.
enum : uint32_t
{
    kResize = 2,
    kMinimize = 8,
    kMaximize = 16,
    kClose = 32
};
uint32_t MotifFunctions(CXClient& x, xcb_window_t window)
{
    const std::vector<uint32_t> hints = x.Property32(window, "_MOTIF_WM_HINTS");
    return hints.size() >= 2 && (hints[0] & 1) != 0 ? hints[1] : 0;
}

// The editor (fixed size) may be minimised and closed, never maximised, resized or made full
// screen; a dialog is modal and may not be minimised either. Under a window manager its allowed
// actions say so.
TEST_F(DesktopLiveTest, DialogsAreModalAndFixedSizeWindowsAllowNoMaximiseOrFullScreen)
{
    const uint32_t editorFunctions = MotifFunctions(x, window);
    EXPECT_EQ(editorFunctions & (kResize | kMaximize), 0u);
    EXPECT_NE(editorFunctions & kMinimize, 0u);
    EXPECT_NE(editorFunctions & kClose, 0u);
    EXPECT_FALSE(Has(x.Property32(window, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
    const bool managed = x.UnderWindowManager();
    if (managed)
    {
        std::vector<uint32_t> actions;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                actions = x.Property32(window, "_NET_WM_ALLOWED_ACTIONS");
                return !actions.empty();
            }));
        for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                    "_NET_WM_ACTION_RESIZE"})
        {
            EXPECT_FALSE(Has(actions, refused)) << "the editor allows " << refused;
        }
        EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MINIMIZE"));
        EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE"));
        // A manager that offers full screen all the same (openbox does): asked for it, the
        // editor is back in its own size and state at once.
        int left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(x.Geometry(window, &left, &top, &width, &height));
        SendState(window, 1, "_NET_WM_STATE_FULLSCREEN");
        const auto fullScreen = [&]
        {
            int l = 0, t = 0, w = 0, h = 0;
            x.Geometry(window, &l, &t, &w, &h);
            return Has(x.Property32(window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN") ||
                   w != width || h != height;
        };
        RunUntil(fullScreen, 2); // the manager may refuse it outright
        EXPECT_TRUE(RunUntil([&] { return !fullScreen(); })) << "the editor stays full screen";
    }
    std::vector<uint32_t> state;
    uint32_t dialogFunctions = 0;
    std::vector<uint32_t> dialogActions;
    bool minimised = false;
    bool back = false;
    bool keysBack = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t about = OpenAboutBox();
            if (about == 0)
            {
                return;
            }
            state = x.Property32(about, "_NET_WM_STATE");
            dialogFunctions = MotifFunctions(x, about);
            if (managed)
            {
                WaitFor(
                    [&]
                    {
                        dialogActions = x.Property32(about, "_NET_WM_ALLOWED_ACTIONS");
                        return !dialogActions.empty();
                    });
                // Minimised all the same (ICCCM's request, as a task bar sends it), the dialog
                // and the editor are shown again at once.
                xcb_client_message_event_t message = {};
                message.response_type = XCB_CLIENT_MESSAGE;
                message.format = 32;
                message.window = about;
                message.type = x.Atom("WM_CHANGE_STATE");
                message.data.data32[0] = 3; // iconic
                xcb_send_event(x.Get(), 0, x.Root(),
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                               reinterpret_cast<const char*>(&message));
                xcb_flush(x.Get());
                minimised = WaitFor([&] { return First(x.Property32(about, "WM_STATE")) == 3; }, 2);
                back = WaitFor(
                    [&]
                    {
                        return First(x.Property32(about, "WM_STATE")) == 1 &&
                               First(x.Property32(window, "WM_STATE")) == 1;
                    });
                // Shown again, the dialog has the keys again, as it had when it opened.
                keysBack = WaitForKeys(about);
            }
            x.Key(kSymEscape);
            WaitForNoOthers();
        }));
    EXPECT_TRUE(Has(state, "_NET_WM_STATE_MODAL")) << "the dialog does not say it is modal";
    EXPECT_EQ(dialogFunctions & (kMinimize | kMaximize | kResize), 0u);
    if (managed)
    {
        EXPECT_FALSE(Has(dialogActions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_TRUE(back) << (minimised ? "the minimised dialog stayed hidden"
                                        : "the dialog and the editor are not shown");
        EXPECT_TRUE(keysBack) << "the dialog shown again never had the keyboard";
    }
}

// The window manager's close button on the editor while a modal dialog runs: the dialog ends
// (as cancelled) and the editor closes, as the close button does without a dialog.
TEST_F(DesktopLiveTest, ClosingTheEditorWhileADialogIsOpenEndsTheDialogAndClosesTheEditor)
{
    for (int row : {0, 11}) // the about box, Global Settings
    {
        SCOPED_TRACE(row);
        bool dialogShown = false;
        bool dialogGone = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t dialog = row == 0 ? OpenAboutBox() : OpenFromMainMenu(row);
                dialogShown = dialog != 0;
                if (!dialogShown)
                {
                    return;
                }
                x.SendDelete(window);
                dialogGone = WaitForNoOthers();
            }));
        ASSERT_TRUE(dialogShown) << "no dialog";
        EXPECT_TRUE(dialogGone) << "the dialog stayed";
        EXPECT_TRUE(RunUntil([&] { return !editor.Run(0.01); })) << "the editor stayed open";
        EXPECT_TRUE(RunUntil([&] { return !x.IsMapped(window); }));
        if (row == 0)
        {
            // A new editor for the second round.
            std::string error;
            ASSERT_TRUE(editor.Close(error)) << error;
            PhaserHost::CCommandLine line;
            ASSERT_TRUE(line.Parse({"editor", Bundle()}, error)) << error;
            ASSERT_TRUE(editor.Open(line, error)) << error;
            ASSERT_TRUE(WaitFor([&] { return (window = x.FindWindow(kEditorTitle)) != 0; }));
            // Drawn, the new editor answers the next round's click.
            ASSERT_TRUE(RunUntil([&] { return ShowsMoreThanItsBackground(window); }))
                << "the new editor was never drawn";
        }
    }
}

// The editor opens where a new window opens: centred without a window manager, where the
// manager puts it with one; never counted from the bottom of the screen.
TEST_F(DesktopLiveTest, EditorOpensCentredOrWhereTheWindowManagerPlacesIt)
{
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(
        RunUntil([&] { return x.Geometry(window, &left, &top, &width, &height) && width > 0; }));
    const int screenWidth = 1280, screenHeight = 800;
    EXPECT_GE(left, 0);
    EXPECT_LE(left + width, screenWidth);
    EXPECT_GE(top, 0);
    EXPECT_LE(top + height, screenHeight);
    if (!x.UnderWindowManager())
    {
        EXPECT_NEAR(left + width / 2, screenWidth / 2, 1) << "not centred";
        EXPECT_LE(top, (screenHeight - height) / 2 + 1) << "placed low on the screen";
    }
    else
    {
        // The manager's place (openbox centres new windows in the free area, under its title).
        EXPECT_LE(top, screenHeight / 2) << "placed low on the screen";
    }
}

// A menu opened by a click highlights no row but the one under the pointer: the pointer rests
// where it clicked (on the menu button, or on the background for the context menu).
TEST_F(DesktopLiveTest, AMenuOpenedByAClickHighlightsOnlyTheRowUnderThePointer)
{
    const uint32_t kHighlight = 0x336bd9; // the highlighted row's blue
    struct CCase
    {
        int x;
        int y;
        uint8_t button;
    };
    const CCase cases[] = {{kMenuButtonX, kMenuButtonY, 1}, {kBackgroundX, kBackgroundY, 3}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.button);
        int highlightedRow = -2;
        int pointerRow = -1;
        ASSERT_TRUE(RunUser(
            [&]
            {
                x.Click(window, c.x, c.y, c.button);
                const std::vector<xcb_window_t> menus = WaitForOthers(1);
                if (menus.empty())
                {
                    return;
                }
                const xcb_window_t menu = menus.front();
                WaitFor(
                    [&]
                    {
                        const CPicture shown = x.Grab(menu);
                        return !shown.pixels.empty() && shown.CountUnlike(shown.At(1, 1)) > 100;
                    });
                int mx = 0, my = 0, mw = 0, mh = 0, ex = 0, ey = 0, ew = 0, eh = 0;
                x.Geometry(menu, &mx, &my, &mw, &mh);
                x.Geometry(window, &ex, &ey, &ew, &eh);
                const int py = ey + c.y - my; // the pointer in the menu
                const int px = ex + c.x - mx;
                const CPicture shown = x.Grab(menu);
                highlightedRow = -1;
                // The first row with the highlight's colour across it (rows of 20 from the top,
                // after the padding; separators come later in both menus).
                for (int row = 0; kMenuPadding + row * kMenuRow < mh; ++row)
                {
                    const int y = kMenuPadding + row * kMenuRow + 2;
                    if (shown.At(std::min(4, mw - 1), std::min(y, mh - 1)) == kHighlight)
                    {
                        highlightedRow = row;
                        break;
                    }
                }
                const bool inside = px >= 0 && px < mw && py >= kMenuPadding && py < mh;
                pointerRow = inside ? (py - kMenuPadding) / kMenuRow : -1;
                x.Key(kSymEscape);
                WaitForNoOthers();
            }));
        ASSERT_NE(highlightedRow, -2) << "no menu";
        if (highlightedRow >= 0)
        {
            EXPECT_EQ(highlightedRow, pointerRow) << "a row the pointer is not on is highlighted";
        }
    }
}

const xcb_keysym_t kSymHome = 0xff50;
const xcb_keysym_t kSymEnd = 0xff57;

// The open panel on a folder of 60,000 presets ("preset 1" to "preset 60000"): all of them are
// listed in order, so the first is "preset 1" and the last "preset 9999" (each a factory preset
// of its own; the others all alike); Home and End go there, and dragging the scroll bar's thumb
// to the bottom shows the last one.
TEST_F(DesktopLiveTest, FilePanelListsAFolderOf60000PresetsInOrderAndScrollsToItsEnd)
{
    namespace fs = std::filesystem;
    const std::string folder = OrvexTest::TestFolder() + "/big";
    const std::string factory = std::string(ORVEX_STEREO_BUNDLE) +
                                "/Contents/x86_64-linux/phaser-stereo data/Presets/Factory/";
    ASSERT_TRUE(fs::create_directory(folder));
    fs::copy_file(factory + "Vibe.preset", folder + "/preset 1.preset");    // Stages 32
    fs::copy_file(factory + "Bath.preset", folder + "/preset 9999.preset"); // Stages 20
    const std::string plain = folder + "/preset 2.preset";                  // Stages 0
    fs::copy_file(factory + "No Effect.preset", plain);
    for (int i = 3; i <= 60000; ++i)
    {
        if (i != 9999)
        {
            ASSERT_EQ(
                link(plain.c_str(), (folder + "/preset " + std::to_string(i) + ".preset").c_str()),
                0);
        }
    }
    const char* stages = "P5";
    // Load Preset... (row 8): the steps after it is open, then Return.
    const auto load = [&](const std::function<void(xcb_window_t)>& steps)
    {
        bool shown = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t panel = OpenFromMainMenu(8);
                shown = panel != 0;
                if (shown)
                {
                    steps(panel);
                    x.Key(kSymReturn);
                    WaitForNoOthers();
                }
            }));
        return shown;
    };
    const double start = Normalized(stages);
    // The folder typed in the name field, then End: the last of the list.
    ASSERT_TRUE(load(
        [&](xcb_window_t)
        {
            x.Type(folder);
            x.Key(kSymReturn);
            x.Key(kSymEnd);
        }));
    EXPECT_TRUE(RunUntil([&] { return Normalized(stages) != start; }));
    EXPECT_NEAR(Normalized(stages), 20.0 / 32.0, 1e-6) << "End did not choose preset 9999";
    // Again in the same folder: Home, the first.
    ASSERT_TRUE(load([&](xcb_window_t) { x.Key(kSymHome); }));
    EXPECT_TRUE(RunUntilValue(stages, 1.0)) << "Home did not choose preset 1";
    // The thumb dragged to the bottom, and a click on the last row shown.
    ASSERT_TRUE(load(
        [&](xcb_window_t panel)
        {
            // The list: 20 pixels in, 50 down, 480 by 250; its thumb 5 pixels from its right.
            x.Drag(panel, 495, 57, 0, 30, 10);
            x.Click(panel, 200, 50 + 1 + 12 * 18 + 9);
        }));
    EXPECT_TRUE(RunUntilValue(stages, 20.0 / 32.0)) << "the thumb did not scroll to preset 9999";
}

} // namespace
} // namespace LiveTest
