// The editor and its dialogs on screens smaller than they are: at 640 x 480 with a panel that
// takes the top of the work area (a dock window of the test's own), and at 517 x 333, bare and
// with a bar along the bottom. Bare, no manager reports a work area: the panels' struts leave it. Each window lies within the work area as the manager reports it; what does not
// fit scrolls into view by the bars at the right and bottom edges of the part that scrolls,
// while a dialog's row of buttons stays in view below it. The editor's menu button, scrolled to,
// opens the menu, and the dialogs' Ok and Cancel, clicked where they show, do what they say.
// Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include <filesystem>
#include <string>

namespace LiveTest
{
namespace
{

// The editor's whole content width.
const int kEditorWidth = 692;
const int kBarWidth = 10;
const uint32_t kThumb = 0x595959; // a bar's thumb
// The main menu's rows (after its three separators).
const int kSavePresetRow = 9;
const int kPresetSettingsRow = 10;
const int kGlobalSettingsRow = 11;
// The height of the panel at the top of the screen: what is left below it is less than the
// save panel and the settings dialogs need with a manager's frame, though not less than the
// screen is.
const int kPanelHeight = 64;
// The height of a bar along the bottom of the screen.
const int kBarHeight = 20;

// A button of a dialog: its centre from the dialog's right and bottom edges.
struct CButtonPlace
{
    const char* name;
    int fromRight;
    int fromBottom;
};
const CButtonPlace kSettingsOk = {"Ok", 131, 19};
const CButtonPlace kSettingsCancel = {"Cancel", 46, 19};
const CButtonPlace kSavePanelSave = {"Save", 68, 29};
const CButtonPlace kSavePanelCancel = {"Cancel", 172, 29};

struct CRect
{
    int x = 0, y = 0, width = 0, height = 0;

    bool Holds(int px, int py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool Holds(const CRect& other) const
    {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
};

std::ostream& operator<<(std::ostream& out, const CRect& rect)
{
    return out << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
}

class SmallScreenLiveTest : public LiveSettingsEditorTest
{
protected:
    // A panel along the top or the bottom of the screen: a dock window with a strut, which a
    // manager takes off the work area it reports, and the editor off the screen where none
    // reports one. Ready once the work area says so (or, bare, once it shows).
    void AddPanel(int height, bool atBottom)
    {
        const std::vector<int> screen = x.WorkArea();
        xcb_connection_t* link = x.Get();
        const xcb_window_t panel = xcb_generate_id(link);
        const uint32_t black = 0;
        const int y = atBottom ? screen[3] - height : 0;
        xcb_create_window(link, XCB_COPY_FROM_PARENT, panel, x.Root(), 0, static_cast<int16_t>(y),
                          static_cast<uint16_t>(screen[2]), static_cast<uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          &black);
        const xcb_atom_t dock = x.Atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(link, XCB_PROP_MODE_REPLACE, panel, x.Atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
        // left, right, top, bottom, then each side's start and end
        const uint32_t end = static_cast<uint32_t>(screen[2] - 1);
        const uint32_t strut[12] = {0, 0, atBottom ? 0u : static_cast<uint32_t>(height),
                                    atBottom ? static_cast<uint32_t>(height) : 0u, 0, 0, 0, 0, 0,
                                    atBottom ? 0u : end, 0, atBottom ? end : 0u};
        xcb_change_property(link, XCB_PROP_MODE_REPLACE, panel, x.Atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_change_property(link, XCB_PROP_MODE_REPLACE, panel, x.Atom("_NET_WM_STRUT"),
                            XCB_ATOM_CARDINAL, 32, 4, strut);
        // Where it is put (a program's position and size): a manager places it nowhere else.
        const uint32_t hints[18] = {1 | 2 | 4 | 8, 0, static_cast<uint32_t>(y),
                                    static_cast<uint32_t>(screen[2]),
                                    static_cast<uint32_t>(height)};
        xcb_change_property(link, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        xcb_map_window(link, panel);
        xcb_flush(link);
        desktopWindows.push_back(panel);
        if (!x.UnderWindowManager())
        {
            panelTop = atBottom ? 0 : height;
            panelBottom = atBottom ? height : 0;
            ASSERT_TRUE(WaitFor([&] { return x.IsMapped(panel); })) << "the panel did not show";
            return;
        }
        ASSERT_TRUE(WaitFor(
            [&]
            {
                const std::vector<int> area = x.WorkArea();
                return atBottom ? area[1] + area[3] <= screen[3] - height : area[1] >= height;
            }))
            << "the window manager left the panel's room in the work area";
    }

    // The work area the manager reports, or, bare, the screen less the panel's strut.
    CRect WorkArea()
    {
        const std::vector<int> area = x.WorkArea();
        return {area[0], area[1] + panelTop, area[2], area[3] - panelTop - panelBottom};
    }

    int panelTop = 0;    // where no manager reports a work area, the panel's strut
    int panelBottom = 0;

    CRect Place(xcb_window_t shown)
    {
        CRect rect;
        x.Geometry(shown, &rect.x, &rect.y, &rect.width, &rect.height);
        return rect;
    }

    // Whether the window lies within the work area, the manager's frame round it included;
    // says where they are when not.
    ::testing::AssertionResult InWorkArea(xcb_window_t shown)
    {
        const CRect frame = Place(x.FrameOf(shown));
        const CRect area = WorkArea();
        if (frame.width > 0 && area.Holds(frame))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "framed " << frame << ", the work area " << area;
    }

    // Waits until the window lies within the work area (under a window manager it fits what
    // the manager's frame leaves once it is framed) (user's thread).
    ::testing::AssertionResult ComesIntoWorkArea(xcb_window_t shown)
    {
        WaitFor([&] { return static_cast<bool>(InWorkArea(shown)); });
        return InWorkArea(shown);
    }

    // Whether a point of the window (its top-left coordinates) shows on it within the work area.
    ::testing::AssertionResult ShowsInWorkArea(xcb_window_t shown, int px, int py)
    {
        const CRect place = Place(shown);
        const CRect area = WorkArea();
        const int sx = place.x + px;
        const int sy = place.y + py;
        if (place.Holds(sx, sy) && area.Holds(sx, sy))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << sx << "," << sy << " on the window " << place << ", the work area " << area;
    }

    // Turns the wheel down over the editor's bottom bar until its thumb shows at the right end,
    // where the menu button is; the button's x then (user's thread).
    int ScrollTheEditorToItsMenu()
    {
        const CRect place = Place(window);
        if (place.width >= kEditorWidth)
        {
            return kMenuButtonX;
        }
        bool atTheEnd = false;
        for (int turn = 0; turn < 5 && !atTheEnd; ++turn)
        {
            x.Wheel(window, place.width / 2, place.height - kBarWidth / 2, -10);
            atTheEnd = WaitFor(
                [&]
                {
                    const CPicture picture = x.Grab(window);
                    return !picture.pixels.empty() &&
                           picture.At(place.width - kBarWidth / 2 - 3,
                                      place.height - kBarWidth / 2) == kThumb;
                },
                kPatience / 5);
        }
        EXPECT_TRUE(atTheEnd) << "the editor did not scroll to its right end";
        return kMenuButtonX - (kEditorWidth - place.width);
    }

    // The main menu from its button, wherever the editor shows it, and the row chosen; the
    // window it opens, titled so, once it lies within the work area and is drawn; 0 when none
    // did (user's thread).
    xcb_window_t OpenFromTheMenuButton(int row, const std::string& title)
    {
        const int menuX = ScrollTheEditorToItsMenu();
        EXPECT_TRUE(ShowsInWorkArea(window, menuX, kMenuButtonY)) << "the menu button";
        x.Click(window, menuX, kMenuButtonY);
        // The menu, among the other windows: the tallest, once it is tall enough for the row. A
        // tooltip of the button may show too, and so may the submenu of the first row, where
        // the menu opens under the pointer.
        xcb_window_t menu = 0;
        WaitFor(
            [&]
            {
                int tallest = RowCentre(row, 3) + kMenuRow - 1;
                for (const xcb_window_t other : Others())
                {
                    if (Place(other).height > tallest)
                    {
                        menu = other;
                        tallest = Place(other).height;
                    }
                }
                return menu != 0;
            });
        if (menu == 0)
        {
            ADD_FAILURE() << "the menu button opened no menu";
            return 0;
        }
        WaitForDrawn(menu);
        EXPECT_TRUE(ChooseRow(menu, 40, RowCentre(row, 3)));
        xcb_window_t shown = 0;
        WaitFor([&] { return (shown = FindTitled(title)) != 0; });
        if (shown == 0)
        {
            ADD_FAILURE() << title << " did not open";
            return 0;
        }
        EXPECT_TRUE(ComesIntoWorkArea(shown)) << title;
        EXPECT_TRUE(WaitForDrawn(shown)) << title;
        EXPECT_TRUE(WaitForKeys(shown)) << title << " never had the keyboard";
        return shown;
    }

    // Clicks the button where it shows on the dialog, which must be within the work area; a
    // button that ends the dialog has ended it then (user's thread).
    bool ClickToClose(xcb_window_t dialog, const CButtonPlace& button, const std::string& shot)
    {
        const CRect place = Place(dialog);
        const int bx = place.width - button.fromRight;
        const int by = place.height - button.fromBottom;
        SaveShot(dialog, shot);
        EXPECT_TRUE(ShowsInWorkArea(dialog, bx, by)) << button.name;
        x.Click(dialog, bx, by);
        return WaitFor([&] { return !x.IsMapped(dialog); });
    }

    // Every dialog of the menu, each closed by Ok and by Cancel where they show: Global
    // Settings saves the settings by Ok only, Preset Settings closes by each, the save panel
    // saves the preset (a name with the test's folder typed) by Save only.
    void EveryDialogsButtonsWork()
    {
        struct CCase
        {
            int row;
            const char* title;
            const CButtonPlace* button;
            const char* shot;
        };
        const CCase cases[] = {
            {kGlobalSettingsRow, "Skarvel's Phaser (Stereo) Global Settings", &kSettingsCancel,
             "global-settings"},
            {kGlobalSettingsRow, "Skarvel's Phaser (Stereo) Global Settings", &kSettingsOk,
             "global-settings"},
            {kPresetSettingsRow, "Skarvel's Phaser (Stereo) Current Preset Settings",
             &kSettingsCancel, "preset-settings"},
            {kPresetSettingsRow, "Skarvel's Phaser (Stereo) Current Preset Settings", &kSettingsOk,
             "preset-settings"},
            {kSavePresetRow, "Save Preset", &kSavePanelCancel, "save-preset"},
            {kSavePresetRow, "Save Preset", &kSavePanelSave, "save-preset"}};
        const std::string saved = OrvexTest::TestFolder() + "/small.preset";
        for (const CCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.title) + ", " + c.button->name);
            const bool ok = c.button == &kSettingsOk || c.button == &kSavePanelSave;
            const int64_t settingsBefore = GlobalSettingsWritten();
            RunPast(0.6); // past the double-click interval: earlier clicks count for nothing
            bool closed = false;
            ASSERT_TRUE(RunUser(
                [&]
                {
                    const xcb_window_t dialog = OpenFromTheMenuButton(c.row, c.title);
                    if (dialog == 0)
                    {
                        return;
                    }
                    if (c.row == kSavePresetRow)
                    {
                        x.KeyDown(kSymControl); // all the name selected: the typing replaces it
                        x.Key('a');
                        x.KeyUp(kSymControl);
                        x.Type(saved);
                    }
                    closed = ClickToClose(dialog, *c.button, c.shot);
                }));
            EXPECT_TRUE(closed) << "the dialog stayed open";
            // What Ok and Save write is written as the dialog ends; Cancel writes nothing.
            std::error_code error;
            const auto wrote = [&]
            {
                return c.row == kGlobalSettingsRow ? GlobalSettingsWritten() != settingsBefore
                       : c.row == kSavePresetRow   ? std::filesystem::exists(saved, error)
                                                   : ok;
            };
            if (ok)
            {
                EXPECT_TRUE(RunUntil(wrote)) << "nothing written";
            }
            else
            {
                RunPosted();
                EXPECT_FALSE(wrote()) << "written by Cancel";
            }
        }
    }
};

// 640 x 480, a panel along the top.
class SmallScreenWithPanelLiveTest : public SmallScreenLiveTest
{
protected:
    const char* Screen() const override { return "640x480x24"; }
    void SetUpDesktop() override { AddPanel(kPanelHeight, false); }
};

// 517 x 333, a bar along the bottom (where a dialog's buttons are).
class SmallerScreenWithBarLiveTest : public SmallScreenLiveTest
{
protected:
    const char* Screen() const override { return "517x333x24"; }
    void SetUpDesktop() override { AddPanel(kBarHeight, true); }
};

// 517 x 333, bare or with a window manager's frames.
class SmallerScreenLiveTest : public SmallScreenLiveTest
{
protected:
    const char* Screen() const override { return "517x333x24"; }
};

TEST_F(SmallScreenWithPanelLiveTest, TheEditorsMenuAndEveryDialogsButtonsShowInTheWorkArea)
{
    ASSERT_TRUE(RunUser([&] { EXPECT_TRUE(ComesIntoWorkArea(window)) << "the editor"; }));
    EveryDialogsButtonsWork();
}

TEST_F(SmallerScreenLiveTest, TheEditorsMenuAndEveryDialogsButtonsShowInTheWorkArea)
{
    ASSERT_TRUE(RunUser([&] { EXPECT_TRUE(ComesIntoWorkArea(window)) << "the editor"; }));
    EveryDialogsButtonsWork();
}

TEST_F(SmallerScreenWithBarLiveTest, TheEditorsMenuAndEveryDialogsButtonsShowAboveTheBar)
{
    ASSERT_TRUE(RunUser([&] { EXPECT_TRUE(ComesIntoWorkArea(window)) << "the editor"; }));
    EveryDialogsButtonsWork();
}

} // namespace
} // namespace LiveTest
