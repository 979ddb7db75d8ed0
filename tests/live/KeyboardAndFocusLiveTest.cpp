// The keys a desktop user presses and what shows where they go: Tab and Shift-Tab in a knob's
// fine-edit box, Return and the keypad's Enter in the settings dialogs, the focus ring and the
// default button drawn on the dialogs' buttons, and a skin's cursor after a single move. Run bare
// and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include <xcb/xfixes.h>

#include <cstdlib>
#include <filesystem>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymKeypadEnter = 0xff8d;

// The user's steps through the main menu and its dialogs.
class KeyboardLiveTest : public LiveSettingsEditorTest
{
};

// The fine-edit box of a knob, opened by a double click or by E over the knob, left with Tab or
// Shift-Tab, with and without typed text: the box closes as Return closes it (what was typed is
// set), and the editor lives on and takes input.
TEST_F(KeyboardLiveTest, TabAndShiftTabInTheFineEditBoxLeaveItAndTheEditorLivesOn)
{
    struct CCase
    {
        bool byKey;
        const char* typed;
        bool back;
    };
    const CCase cases[] = {
        {false, "", false}, {false, "6", true}, {true, "6", false}, {true, "", true}};
    const CKnobPlace& gain = Knob("P1");
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.byKey ? "E" : "double click") + ", typed \"" + c.typed + "\", " +
                     (c.back ? "Shift-Tab" : "Tab"));
        // Past the double-click interval, so that earlier clicks count for nothing.
        RunFor(0.6);
        const double before = Normalized(gain.id);
        if (c.byKey)
        {
            x.MoveTo(window, gain.x, gain.y);
            RunFor(0.2);
            x.Key('e');
        }
        else
        {
            x.DoubleClick(window, gain.x, gain.y);
        }
        ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
        for (const char* t = c.typed; *t != '\0'; ++t)
        {
            x.Key(static_cast<xcb_keysym_t>(static_cast<unsigned char>(*t)));
        }
        if (c.back)
        {
            x.KeyDown(kSymShift);
            x.Key(kSymTab);
            x.KeyUp(kSymShift);
        }
        else
        {
            x.Key(kSymTab);
        }
        EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
        if (c.typed[0] != '\0')
        {
            EXPECT_TRUE(RunUntilValue(gain.id, 26.0 / 40.0, 1e-3)) << ValueText(gain.id);
        }
        else
        {
            // What the box's end posted has run: a value it set would be set by then.
            RunPosted();
            EXPECT_EQ(Normalized(gain.id), before) << "Tab changed an untouched value";
        }
        // The editor takes input again.
        const double now = Normalized(gain.id);
        x.Wheel(window, gain.x, gain.y, -1);
        EXPECT_LT(RunUntilMoved(gain.id, now), now) << "the editor no longer takes the wheel";
    }
}

// The state chunk ('skrv'): the plug-in's state document, the preset's settings included.
std::string StateChunk(PhaserHost::CEditorSession& editor)
{
    std::vector<unsigned char> chunk;
    editor.GetInstance().SaveChunk(AAX_FourCC('s', 'k', 'r', 'v'), chunk);
    return std::string(chunk.begin(), chunk.end());
}

// Return and the keypad's Enter press Ok in Global Settings, fresh or after two Tabs: the
// settings are saved again, as Escape does not.
TEST_F(KeyboardLiveTest, ReturnAndEnterPressOkInGlobalSettings)
{
    struct CCase
    {
        xcb_keysym_t key;
        int tabs;
        bool saves;
    };
    const CCase cases[] = {
        {kSymEscape, 0, false}, {kSymReturn, 0, true}, {kSymKeypadEnter, 2, true}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.key) + " after " + std::to_string(c.tabs) + " tabs");
        const int64_t before = GlobalSettingsWritten();
        bool closed = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t dialog = OpenFromMainMenu(11);
                if (dialog == 0)
                {
                    return;
                }
                for (int i = 0; i < c.tabs; ++i)
                {
                    x.Key(kSymTab);
                }
                x.Key(c.key);
                closed = WaitForNoOthers();
            }));
        EXPECT_TRUE(closed) << "the dialog stayed open";
        // What the dialog's end posted has run: a save would be done by then.
        RunPosted();
        EXPECT_EQ(GlobalSettingsWritten() != before, c.saves);
    }
}

// Return in Preset Settings presses Ok though a check box has the focus: the change made on the
// MIDI Input pane (its own mappings in place of the global ones) is kept.
TEST_F(KeyboardLiveTest, ReturnPressesOkInPresetSettingsWithACheckBoxFocused)
{
    const std::string before = StateChunk(editor);
    ASSERT_NE(before.find("<MIDIInputDefault>1</MIDIInputDefault>"), std::string::npos);
    bool closed = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = OpenFromMainMenu(10);
            if (dialog == 0)
            {
                return;
            }
            // The MIDI Input tab, then its "Use global setting" box.
            const CPicture general = x.Grab(dialog);
            x.Click(dialog, 4 + 10 + 80 + 40, 16);
            WaitFor(
                [&]
                {
                    const CPicture shown = x.Grab(dialog);
                    return shown.CountChanged(general, 10, 30, shown.width - 20,
                                              shown.height - 80) > 500;
                });
            const CPicture midi = x.Grab(dialog);
            x.Click(dialog, 35, 41);
            WaitFor([&] { return x.Grab(dialog).CountChanged(midi, 380, 140, 90, 300) > 10; });
            x.Key(kSymReturn);
            closed = WaitForNoOthers();
        }));
    EXPECT_TRUE(closed) << "Return left the dialog open";
    EXPECT_TRUE(RunUntil(
        [&] {
            return StateChunk(editor).find("<MIDIInputDefault>0</MIDIInputDefault>") !=
                   std::string::npos;
        }))
        << "Return did not press Ok";
}

// Pixels of the rectangle within the tolerance of the colour.
int CountNear(const CPicture& picture, int left, int top, int w, int h, uint32_t colour,
              int tolerance = 4)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + h, picture.height); ++y)
    {
        for (int x = std::max(left, 0); x < std::min(left + w, picture.width); ++x)
        {
            const uint32_t pixel = picture.At(x, y);
            bool near = true;
            for (int shift : {0, 8, 16})
            {
                near = near && std::abs(static_cast<int>((pixel >> shift) & 0xff) -
                                        static_cast<int>((colour >> shift) & 0xff)) <= tolerance;
            }
            count += near ? 1 : 0;
        }
    }
    return count;
}

// The dialog's Ok button is drawn as its default button; Tab brings the focus ring to it and
// on to Cancel, never showing on both.
TEST_F(KeyboardLiveTest, OkIsDrawnAsTheDefaultButtonAndTabMovesTheFocusRingOverTheButtons)
{
    const uint32_t kRing = 0x3b85f2;        // the focus ring's blue
    const uint32_t kDefaultFace = 0xc7dbfa; // the default button's face
    int okDefault = 0;
    int cancelDefault = 0;
    bool ringOnOk = false;
    int cancelRingWithOk = -1;
    bool ringOnCancel = false;
    int okRingWithCancel = -1;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = OpenFromMainMenu(11);
            if (dialog == 0)
            {
                return;
            }
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(dialog, &left, &top, &width, &height);
            // The buttons, 80 by 25, at the bottom right.
            const auto ok = [&](const CPicture& p, uint32_t c)
            { return CountNear(p, width - 172, height - 32, 80, 25, c); };
            const auto cancel = [&](const CPicture& p, uint32_t c)
            { return CountNear(p, width - 85, height - 32, 80, 25, c); };
            const CPicture fresh = x.Grab(dialog);
            okDefault = ok(fresh, kDefaultFace);
            cancelDefault = cancel(fresh, kDefaultFace);
            for (int i = 0; i < 16 && !ringOnOk; ++i)
            {
                const CPicture before = x.Grab(dialog);
                x.Key(kSymTab);
                WaitFor([&]
                        { return x.Grab(dialog).CountChanged(before, 0, 0, width, height) > 0; },
                        2);
                // What the Tab changed may show in more than one put.
                ringOnOk = WaitFor(
                    [&]
                    {
                        const CPicture shown = x.Grab(dialog);
                        cancelRingWithOk = cancel(shown, kRing);
                        return ok(shown, kRing) > 60;
                    },
                    0.5);
            }
            if (!ringOnOk)
            {
                return;
            }
            x.Key(kSymTab);
            ringOnCancel = WaitFor(
                [&]
                {
                    const CPicture shown = x.Grab(dialog);
                    okRingWithCancel = ok(shown, kRing);
                    return cancel(shown, kRing) > 60;
                });
            x.Key(kSymEscape);
            WaitForNoOthers();
        }));
    EXPECT_GT(okDefault, 300) << "Ok is not drawn as the default button";
    EXPECT_EQ(cancelDefault, 0);
    ASSERT_TRUE(ringOnOk) << "Tab never showed a ring on Ok";
    EXPECT_EQ(cancelRingWithOk, 0);
    EXPECT_TRUE(ringOnCancel) << "the ring did not move on to Cancel";
    EXPECT_EQ(okRingWithCancel, 0);
}

// The gallery skin: its shape button asks for the pointing hand.
class GalleryCursorLiveTest : public LiveEditorTest
{
protected:
    const char* Bundle() const override { return ORVEX_GALLERY_BUNDLE; }
};

// The server's current cursor as XFixes sees it: its size and hot spot.
std::vector<int> CursorShape(CXClient& x)
{
    std::vector<int> shape;
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(x.Get(), xcb_xfixes_get_cursor_image(x.Get()), nullptr);
    if (image != nullptr)
    {
        shape = {image->width, image->height, image->xhot, image->yhot};
    }
    free(image);
    return shape;
}

// One move onto the widget shows its cursor, one move off the arrow again: the cursor follows
// the move it came with, not the next one.
TEST_F(GalleryCursorLiveTest, ASkinsCursorShowsWithTheOneMoveOntoItsWidgetAndGoesWithTheOneOff)
{
    xcb_xfixes_query_version_reply_t* version =
        xcb_xfixes_query_version_reply(x.Get(), xcb_xfixes_query_version(x.Get(), 4, 0), nullptr);
    ASSERT_NE(version, nullptr) << "no XFixes";
    free(version);
    const int kBackgroundX = 60, kBackgroundY = 30; // the gallery's background
    const int kShapeX = 392, kShapeY = 30;          // its shape button (cursor="system::hand")
    x.MoveTo(window, kBackgroundX, kBackgroundY);
    RunFor(0.3);
    const std::vector<int> arrow = CursorShape(x);
    ASSERT_FALSE(arrow.empty());
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        x.MoveTo(window, kShapeX, kShapeY);
        std::vector<int> hand;
        EXPECT_TRUE(RunUntil(
            [&]
            {
                hand = CursorShape(x);
                return hand != arrow;
            }))
            << "one move onto the button left the arrow";
        x.MoveTo(window, kBackgroundX, kBackgroundY);
        EXPECT_TRUE(RunUntil([&] { return CursorShape(x) == arrow; }))
            << "one move off the button left its cursor";
    }
}

} // namespace
} // namespace LiveTest
