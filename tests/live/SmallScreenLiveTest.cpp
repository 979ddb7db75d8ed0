// The editor and its settings dialogs on a screen smaller than they are (640 x 480): each window
// lies within the screen, and what does not fit scrolls into view by the bars at its right and
// bottom edges, so that the editor's menu button and the dialogs' Ok and Cancel can be clicked.
// Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include <string>

namespace LiveTest
{
namespace
{

const int kScreenWidth = 640;
const int kScreenHeight = 480;
// The editor's and the settings dialogs' whole content sizes.
const int kEditorWidth = 692;
const int kBarWidth = 10;
const uint32_t kThumb = 0x595959; // a bar's thumb
// The dialogs' Cancel button: its centre from the content's right and bottom edges.
const int kCancelFromRight = 46;
const int kCancelFromBottom = 19;
// The main menu's rows (after its three separators).
const int kPresetSettingsRow = 10;
const int kGlobalSettingsRow = 11;

class SmallScreenLiveTest : public LiveEditorTest
{
protected:
    const char* Screen() const override { return "640x480x24"; }

    // Whether the window lies within the screen; says where it is when not.
    ::testing::AssertionResult OnScreen(xcb_window_t shown)
    {
        int left = 0, top = 0, width = 0, height = 0;
        if (!x.Geometry(shown, &left, &top, &width, &height))
        {
            return ::testing::AssertionFailure() << "no geometry";
        }
        if (left < 0 || top < 0 || left + width > kScreenWidth || top + height > kScreenHeight)
        {
            return ::testing::AssertionFailure()
                   << "at " << left << "," << top << ", " << width << "x" << height;
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the window lies within the screen (under a window manager it fits what the
    // manager's frame leaves once it is framed) (user's thread).
    ::testing::AssertionResult ComesOnScreen(xcb_window_t shown)
    {
        WaitFor([&] { return static_cast<bool>(OnScreen(shown)); });
        return OnScreen(shown);
    }

    // Turns the wheel down over the window's bars until their thumbs show at the far ends (the
    // vertical one's bottom, the horizontal one's right) (user's thread).
    void ScrollToTheBottomRight(xcb_window_t shown, bool down)
    {
        int left = 0, top = 0, width = 0, height = 0;
        x.Geometry(shown, &left, &top, &width, &height);
        const auto wheelUntilThumbAt = [&](int x0, int y0, int thumbX, int thumbY)
        {
            for (int step = 0; step < 10; ++step)
            {
                x.Wheel(shown, x0, y0, -1);
            }
            return WaitFor(
                [&]
                {
                    const CPicture picture = x.Grab(shown);
                    return !picture.pixels.empty() && picture.At(thumbX, thumbY) == kThumb;
                });
        };
        EXPECT_TRUE(wheelUntilThumbAt(width / 2, height - kBarWidth / 2, width - kBarWidth - 3,
                                      height - kBarWidth / 2))
            << "no scroll to the right end";
        if (down)
        {
            EXPECT_TRUE(wheelUntilThumbAt(width - kBarWidth / 2, height / 2, width - kBarWidth / 2,
                                          height - kBarWidth - 3))
                << "no scroll to the bottom";
        }
    }
};

// The editor is scrolled to its right end, where its menu button is; Preset Settings (taller
// and wider than the screen) and Global Settings (wider) open within the screen, and their
// Cancel, scrolled to, closes them.
TEST_F(SmallScreenLiveTest, TheEditorsMenuAndTheDialogsButtonsAreReachable)
{
    bool editorOnScreen = false;
    int menuX = 0;
    ASSERT_TRUE(RunUser(
        [&]
        {
            editorOnScreen = static_cast<bool>(ComesOnScreen(window));
            EXPECT_TRUE(OnScreen(window));
            ScrollToTheBottomRight(window, false);
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(window, &left, &top, &width, &height);
            menuX = kMenuButtonX - (kEditorWidth - width);
        }));
    EXPECT_TRUE(editorOnScreen);
    for (const int row : {kPresetSettingsRow, kGlobalSettingsRow})
    {
        SCOPED_TRACE("row " + std::to_string(row));
        RunPast(0.6); // past the double-click interval: earlier clicks count for nothing
        bool menuOpened = false, dialogOpened = false, cancelled = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                x.Click(window, menuX, kMenuButtonY);
                // The menu, among the other windows: the one tall enough for the row. A
                // tooltip of the button may show too, and so may the submenu of the first row,
                // where the menu opens under the pointer.
                xcb_window_t menu = 0;
                WaitFor(
                    [&]
                    {
                        for (const xcb_window_t other : Others())
                        {
                            int left = 0, top = 0, width = 0, height = 0;
                            if (x.Geometry(other, &left, &top, &width, &height) &&
                                height >= RowCentre(row, 3) + kMenuRow)
                            {
                                menu = other;
                            }
                        }
                        return menu != 0;
                    });
                menuOpened = menu != 0;
                if (!menuOpened)
                {
                    return;
                }
                EXPECT_TRUE(OnScreen(menu));
                WaitForDrawn(menu);
                int menuLeft = 0, menuTop = 0, menuWidth = 0, menuHeight = 0;
                x.Geometry(menu, &menuLeft, &menuTop, &menuWidth, &menuHeight);
                EXPECT_TRUE(ChooseRow(menu, 40, RowCentre(row, 3)))
                    << "the menu at " << menuLeft << "," << menuTop << " " << menuWidth << "x"
                    << menuHeight << " among " << Others().size() << " other windows";
                xcb_window_t dialog = 0;
                WaitFor(
                    [&]
                    {
                        dialog = 0;
                        for (const xcb_window_t other : Others())
                        {
                            dialog = x.Title(other).find("Settings") != std::string::npos
                                         ? other
                                         : dialog;
                        }
                        return dialog != 0;
                    });
                // Only a window wholly on the screen can be read back, so once it is there.
                const bool onScreen = dialog != 0 && ComesOnScreen(dialog);
                EXPECT_TRUE(dialog == 0 || onScreen) << x.Title(dialog);
                dialogOpened = onScreen && WaitForDrawn(dialog);
                if (!dialogOpened)
                {
                    return;
                }
                // Both are wider than the screen; Preset Settings is taller too, and Global
                // Settings is with the bar below it.
                ScrollToTheBottomRight(dialog, true);
                int left = 0, top = 0, width = 0, height = 0;
                x.Geometry(dialog, &left, &top, &width, &height);
                x.Click(dialog, width - kBarWidth - kCancelFromRight,
                        height - kBarWidth - kCancelFromBottom);
                cancelled = WaitFor([&] { return !x.IsMapped(dialog); });
            }));
        EXPECT_TRUE(menuOpened) << "the menu button opened no menu";
        EXPECT_TRUE(dialogOpened) << "the dialog did not open";
        EXPECT_TRUE(cancelled) << "Cancel did not close the dialog";
    }
}

} // namespace
} // namespace LiveTest
