// What the keyboard does in the fine-edit box and the settings dialogs: only a finite decimal
// number is taken as a typed value; Tab shows one focus ring, on the control that has the keys,
// and reaches every control, row by row on the MIDI pages; the dialogs' pages are switched from
// the keyboard. Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymBackspace = 0xff08;
// The settings dialog's tab strip, in its window's coordinates: the tabs, 80 pixels wide from
// the left, and the selected tab's colour.
const int kTabsLeft = 14;
const int kTabsTop = 6;
const int kTabWidth = 80;
const int kTabHeight = 20;
const uint32_t kSelectedTab = 0x668cd9;

class SettingsKeysLiveTest : public LiveSettingsEditorTest
{
};

// Pixels of the rectangle that are the refused text's red (anti-aliased on white included).
int RedPixels(const CPicture& picture)
{
    int count = 0;
    for (uint32_t pixel : picture.pixels)
    {
        const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        count += red > 150 && green < 90 && blue < 90 ? 1 : 0;
    }
    return count;
}

// Gain's fine-edit box takes only a finite decimal number, as the host tool's --set, presets and
// state documents do: words for infinities and NaN, hexadecimal numbers and numbers beyond a
// double show red and keep the box open, Gain untouched; the neighbours of each are taken and
// close it. One box serves the refused texts in turn (each is selected for the next).
TEST_F(SettingsKeysLiveTest, TheFineEditBoxTakesOnlyAFiniteDecimalNumber)
{
    const double kRefused = -1;
    struct CCase
    {
        const char* typed;
        double decibels; // kRefused: refused
    };
    const CCase cases[] = {
        {"nan", kRefused},
        {"inf", kRefused},
        {"-inf", kRefused},
        {"infinity", kRefused},
        {"0x10", kRefused},
        {"0x1p3", kRefused},
        {"1e999", kRefused},
        {"nan db", kRefused},
        {"0x", kRefused},
        {"6", 6},
        {"-6.5", -6.5},
        {"1e1", 10},
        {".5", 0.5},
        {"1e-999", 0},
        {"1e300", 20},
        {"-7,5 db", -7.5},
        {"0", 0},
        {"16", 16},
    };
    const CKnobPlace& gain = Knob("P1");
    xcb_window_t box = 0;
    int shot = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        if (box == 0)
        {
            // Past the double-click interval, so that earlier clicks count for nothing.
            RunPast(0.6);
            x.DoubleClick(window, gain.x, gain.y);
            ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
            box = Others().front();
            ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
        }
        const double before = Normalized(gain.id);
        ASSERT_EQ(RedPixels(x.Grab(box)), 0) << "red before anything was refused";
        x.Type(c.typed);
        x.Key(kSymReturn);
        if (c.decibels == kRefused)
        {
            EXPECT_TRUE(RunUntil([&] { return RedPixels(x.Grab(box)) > 10; }))
                << "not shown as refused";
            // The Return's release has been handled too: it would have closed the box.
            RunPosted();
            EXPECT_EQ(Others(), std::vector<xcb_window_t>{box}) << "the box closed";
            EXPECT_EQ(Normalized(gain.id), before) << "set Gain to " << ValueText(gain.id);
            SaveShot(box, "refused-" + std::to_string(++shot));
            // The next text replaces the refused one, which shows in the usual colour again.
            x.Key('1');
            EXPECT_TRUE(RunUntil([&] { return RedPixels(x.Grab(box)) == 0; }))
                << "still red while typing";
            x.Key(kSymBackspace);
        }
        else
        {
            EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
            box = 0;
            EXPECT_TRUE(RunUntilValue(gain.id, (c.decibels + 20) / 40, 1e-4)) << ValueText(gain.id);
        }
    }
    if (box != 0)
    {
        x.Key(kSymEscape);
        EXPECT_TRUE(RunUntil([&] { return Others().empty(); }));
    }
}

// Leaving Gain's fine-edit box: Tab or a click on the editor's background takes a valid text
// as Return does; with a text the box refuses, each shows it red as Return does and the box
// stays with the keys, Gain untouched; only Escape cancels.
TEST_F(SettingsKeysLiveTest, LeavingTheFineEditBoxTakesOrRefusesTheTextAsReturnDoes)
{
    struct CCase
    {
        const char* typed;
        const char* leave; // "tab", "click", "escape"
        double decibels;   // kKept: Gain as it was
    };
    const double kKept = 1000;
    const CCase cases[] = {
        {"6", "tab", 6},          {"nan", "tab", kKept},  {"-3", "click", -3},
        {"0x10", "click", kKept}, {"9", "escape", kKept},
    };
    const CKnobPlace& gain = Knob("P1");
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.leave) + " after \"" + c.typed + "\"");
        RunPast(0.6); // past the double-click interval
        x.DoubleClick(window, gain.x, gain.y);
        ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
        const xcb_window_t box = Others().front();
        ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
        const double before = Normalized(gain.id);
        x.Type(c.typed);
        if (std::strcmp(c.leave, "tab") == 0)
            x.Key(kSymTab);
        else if (std::strcmp(c.leave, "click") == 0)
            x.Click(window, kBackgroundX, kBackgroundY);
        else
            x.Key(kSymEscape);
        if (c.decibels == kKept && std::strcmp(c.leave, "escape") != 0)
        {
            EXPECT_TRUE(RunUntil([&] { return RedPixels(x.Grab(box)) > 10; }))
                << "not shown as refused";
            RunPosted();
            EXPECT_EQ(Others(), std::vector<xcb_window_t>{box}) << "the box closed";
            EXPECT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box lost the keys";
            EXPECT_EQ(Normalized(gain.id), before) << "set Gain to " << ValueText(gain.id);
            // The keys are the box's: a valid text typed over the refused one is taken.
            x.Type("2");
            x.Key(kSymReturn);
            EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
            EXPECT_TRUE(RunUntilValue(gain.id, 22.0 / 40, 1e-4)) << ValueText(gain.id);
            continue;
        }
        EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
        RunPosted();
        if (c.decibels == kKept)
            EXPECT_EQ(Normalized(gain.id), before) << "set Gain to " << ValueText(gain.id);
        else
            EXPECT_TRUE(RunUntilValue(gain.id, (c.decibels + 20) / 40, 1e-4)) << ValueText(gain.id);
    }
}

// Another program's window, at the screen's top left, that takes the keys when clicked (as the
// window manager gives them, or, without one, as the program itself takes them).
class COtherProgram
{
public:
    explicit COtherProgram(CXClient& x) : x(x)
    {
        id = xcb_generate_id(x.Get());
        const uint32_t values[] = {0x208020, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(x.Get(), XCB_COPY_FROM_PARENT, id, x.Root(), 0, 0, 120, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const char title[] = "other program";
        xcb_change_property(x.Get(), XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, sizeof(title) - 1, title);
        xcb_map_window(x.Get(), id);
        xcb_flush(x.Get());
    }
    ~COtherProgram()
    {
        xcb_destroy_window(x.Get(), id);
        xcb_flush(x.Get());
    }
    void Click()
    {
        x.Click(id, 60, 40);
        xcb_set_input_focus(x.Get(), XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(x.Get());
    }

    xcb_window_t id = 0;

private:
    CXClient& x;
};

// Leaving Gain's fine-edit box for another program's window (the keys leave the editor) takes
// a valid text as Return does and leaves the keys with that program; a text the box refuses
// shows red, the box stays open with Gain untouched, and a click into the box brings the keys
// back to it.
TEST_F(SettingsKeysLiveTest, LeavingTheFineEditBoxForAnotherProgramTakesOrRefusesTheText)
{
    COtherProgram other(x);
    ASSERT_TRUE(RunUntil([&] { return x.IsMapped(other.id); })) << "the other window never showed";
    const std::vector<xcb_window_t> before = Others();
    auto boxes = [&]
    {
        std::vector<xcb_window_t> shown;
        for (xcb_window_t w : Others())
            if (std::find(before.begin(), before.end(), w) == before.end())
                shown.push_back(w);
        return shown;
    };
    const CKnobPlace& gain = Knob("P1");
    for (const char* typed : {"6", "0x10"})
    {
        SCOPED_TRACE(std::string("after \"") + typed + "\"");
        RunPast(0.6); // past the double-click interval
        x.DoubleClick(window, gain.x, gain.y);
        ASSERT_TRUE(RunUntil([&] { return boxes().size() == 1; })) << "no fine-edit box";
        const xcb_window_t box = boxes().front();
        ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
        const double before = Normalized(gain.id);
        x.Type(typed);
        RunFor(0.1);
        other.Click();
        if (std::strcmp(typed, "6") == 0)
        {
            EXPECT_TRUE(RunUntil([&] { return boxes().empty(); })) << "the box stayed open";
            EXPECT_TRUE(RunUntilValue(gain.id, 26.0 / 40, 1e-4)) << ValueText(gain.id);
            RunPosted();
            RunFor(0.2);
            EXPECT_EQ(x.Focus(), other.id) << "the editor took the keys back";
            continue;
        }
        EXPECT_TRUE(RunUntil([&] { return RedPixels(x.Grab(box)) > 10; }))
            << "not shown as refused";
        RunPosted();
        RunFor(0.2);
        EXPECT_EQ(boxes(), std::vector<xcb_window_t>{box}) << "the box closed";
        EXPECT_EQ(x.Focus(), other.id) << "the box took the keys back by itself";
        EXPECT_EQ(Normalized(gain.id), before) << "set Gain to " << ValueText(gain.id);
        SaveShot(box, "refused-after-another-program");
        // A click into the box gives it the keys again: a valid text typed there is taken.
        // (At the field's right, past the text, so that BackSpace clears it.)
        x.Click(box, 66, 10);
        ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the click gave no keys";
        for (int i = 0; i < 8; ++i)
            x.Key(kSymBackspace);
        x.Type("2");
        x.Key(kSymReturn);
        EXPECT_TRUE(RunUntil([&] { return boxes().empty(); })) << "the box stayed open";
        EXPECT_TRUE(RunUntilValue(gain.id, 22.0 / 40, 1e-4)) << ValueText(gain.id);
    }
}

// While Gain's fine-edit box is open, the wheel over another knob turns nothing and keeps what
// was typed, and a click on another knob leaves the box (taking its text) without changing
// that knob.
TEST_F(SettingsKeysLiveTest, WhileTheFineEditBoxIsOpenTheWheelAndClicksElsewhereChangeNothingElse)
{
    const CKnobPlace& gain = Knob("P1");
    const CKnobPlace& dry = Knob("P2");
    RunPast(0.6); // past the double-click interval
    x.DoubleClick(window, gain.x, gain.y);
    ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
    const xcb_window_t box = Others().front();
    ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
    const double gainBefore = Normalized(gain.id);
    const double dryBefore = Normalized(dry.id);
    x.Type("5");
    x.Wheel(window, dry.x, dry.y, 3);
    RunPosted();
    RunFor(0.3);
    EXPECT_EQ(Normalized(gain.id), gainBefore) << "the wheel set Gain to " << ValueText(gain.id);
    EXPECT_EQ(Normalized(dry.id), dryBefore) << "the wheel set Dry to " << ValueText(dry.id);
    EXPECT_EQ(Others(), std::vector<xcb_window_t>{box}) << "the wheel closed the box";
    // The typed text is still there: Return takes it.
    x.MoveTo(box, 5, 5);
    x.Key(kSymReturn);
    EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
    EXPECT_TRUE(RunUntilValue(gain.id, 25.0 / 40, 1e-4)) << ValueText(gain.id);

    // A drag on Dry while the box is open leaves the box, taking its text, and moves no knob.
    RunPast(0.6);
    x.DoubleClick(window, gain.x, gain.y);
    ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
    ASSERT_TRUE(RunUntil([&] { return x.Focus() == Others().front(); })) << "the box has no keys";
    x.Type("4");
    x.Drag(window, dry.x, dry.y, 0, -5, 4);
    EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
    EXPECT_TRUE(RunUntilValue(gain.id, 24.0 / 40, 1e-4)) << ValueText(gain.id);
    RunPosted();
    EXPECT_EQ(Normalized(dry.id), dryBefore) << "the drag set Dry to " << ValueText(dry.id);
    // The box gone, the knob that kept the focus takes the wheel again.
    const double gainNow = Normalized(gain.id);
    x.Wheel(window, gain.x, gain.y, -1);
    EXPECT_LT(RunUntilMoved(gain.id, gainNow), gainNow) << "the wheel no longer reaches Gain";
}

// A click on another knob leaves the fine-edit box and presses nothing, but that knob, shown
// hovered, has the keys then: one ring, and Up moves the knob that shows it. A right click on
// the background while the box holds a refused text opens no menu, as a click on the menu
// button opens none.
TEST_F(SettingsKeysLiveTest, AClickThatLeavesTheFineEditBoxLeavesOneFocusAndOpensNoMenu)
{
    const CKnobPlace& gain = Knob("P1");
    const CKnobPlace& stages = Knob("P5");
    RunPast(0.6); // past the double-click interval
    x.DoubleClick(window, gain.x, gain.y);
    ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
    ASSERT_TRUE(RunUntil([&] { return x.Focus() == Others().front(); })) << "the box has no keys";
    x.Click(window, stages.x, stages.y);
    EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box stayed open";
    RunPosted();
    const double gainBefore = Normalized(gain.id);
    const double stagesBefore = Normalized(stages.id);
    x.Key(kSymUp);
    EXPECT_GT(RunUntilMoved(stages.id, stagesBefore), stagesBefore) << "Up did not move Stages";
    EXPECT_EQ(Normalized(gain.id), gainBefore) << "Up moved Gain";

    RunPast(0.6);
    x.DoubleClick(window, gain.x, gain.y);
    ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
    const xcb_window_t box = Others().front();
    ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
    // A menu runs a loop of its own: the user's steps go on their own thread.
    std::vector<xcb_window_t> afterFirst, afterSecond;
    bool closed = false, menuAgain = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Type("zz");
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            afterFirst = Others();
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            afterSecond = Others();
            x.MoveTo(box, 5, 5);
            x.Key(kSymEscape);
            closed = WaitFor([&] { return Others().empty(); });
            // The box gone, a right click opens the menu again.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            menuAgain = WaitForOthers(1).size() == 1;
        }));
    EXPECT_EQ(afterFirst, std::vector<xcb_window_t>{box}) << "a menu opened over the refused box";
    EXPECT_EQ(afterSecond, std::vector<xcb_window_t>{box}) << "a second right click opened one";
    EXPECT_TRUE(closed) << "Escape left the box open";
    EXPECT_TRUE(menuAgain) << "the menu no longer opens";
}

// Whether the pixel is within the tolerance of the colour.
bool Near(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift : {0, 8, 16})
    {
        if (std::abs(static_cast<int>((pixel >> shift) & 0xff) -
                     static_cast<int>((colour >> shift) & 0xff)) > tolerance)
        {
            return false;
        }
    }
    return true;
}

int CountNear(const CPicture& picture, int left, int top, int w, int h, uint32_t colour)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + h, picture.height); ++y)
    {
        for (int x = std::max(left, 0); x < std::min(left + w, picture.width); ++x)
        {
            count += Near(picture.At(x, y), colour, 6) ? 1 : 0;
        }
    }
    return count;
}

// A focus ring as shown: the box round one connected run of ring-coloured pixels.
struct CRing
{
    int left, top, right, bottom;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool operator<(const CRing& other) const
    {
        return std::tie(left, top, right, bottom) <
               std::tie(other.left, other.top, other.right, other.bottom);
    }
};

// The focus rings the picture shows (runs of at least 20 pixels; a ring is one closed run), of
// the focus ring's colour or another.
std::vector<CRing> Rings(const CPicture& picture, uint32_t colour = kFocusRing)
{
    std::vector<CRing> rings;
    std::vector<char> seen(picture.pixels.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(picture.pixels.size()); ++start)
    {
        if (seen[start] || !Near(picture.pixels[start], colour, 6))
        {
            continue;
        }
        CRing ring = {picture.width, picture.height, -1, -1};
        int size = 0;
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty())
        {
            const int at = stack.back();
            stack.pop_back();
            const int px = at % picture.width, py = at / picture.width;
            ring = {std::min(ring.left, px), std::min(ring.top, py), std::max(ring.right, px),
                    std::max(ring.bottom, py)};
            ++size;
            for (const auto& step : {std::make_pair(1, 0), std::make_pair(-1, 0),
                                     std::make_pair(0, 1), std::make_pair(0, -1)})
            {
                const int nx = px + step.first, ny = py + step.second;
                const int next = ny * picture.width + nx;
                if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height &&
                    !seen[next] && Near(picture.pixels[next], colour, 6))
                {
                    seen[next] = 1;
                    stack.push_back(next);
                }
            }
        }
        if (size >= 20)
        {
            rings.push_back(ring);
        }
    }
    return rings;
}

// The page the dialog's tab strip shows selected (0 General, 1 MIDI Input); -1 for neither.
int ShownPage(const CPicture& picture)
{
    for (int page = 0; page < 2; ++page)
    {
        if (CountNear(picture, kTabsLeft + 2 + page * kTabWidth, kTabsTop, kTabWidth - 4,
                      kTabHeight, kSelectedTab) > 400)
        {
            return page;
        }
    }
    return -1;
}

// Whether the strip shows its focus ring (on the selected tab).
bool StripRinged(const CPicture& picture)
{
    return CountNear(picture, kTabsLeft - 4, 0, 2 * kTabWidth + 8, kTabHeight + 12, kFocusRing) >
           60;
}

// The picture once it has changed from the one before (every key these tests send changes what
// shows) and shows what the change made: two grabs in a row alike (a change may be put in more
// than one piece). The last grab when it never changed.
CPicture SettledAfter(CXClient& x, xcb_window_t shown, const CPicture& before)
{
    CPicture now = x.Grab(shown);
    WaitFor(
        [&]
        {
            now = x.Grab(shown);
            return now.CountChanged(before, 0, 0, now.width, now.height) > 0;
        },
        10);
    WaitFor(
        [&]
        {
            const CPicture again = x.Grab(shown);
            const bool same = again.CountChanged(now, 0, 0, now.width, now.height) == 0;
            now = again;
            return same;
        },
        2);
    return now;
}

// Switches Global Settings to its MIDI Input page by a click on the tab (user's thread); whether
// it showed.
bool ClickMIDIInputTab(CXClient& x, xcb_window_t dialog)
{
    x.Click(dialog, kTabsLeft + kTabWidth + kTabWidth / 2, kTabsTop + kTabHeight / 2);
    return WaitFor([&] { return ShownPage(x.Grab(dialog)) == 1; });
}

// Tab round the whole MIDI Input page of Global Settings (the strip, the Min and Max values, the
// All Parameters row, ten rows of fields, boxes, Learn buttons and lists, Ok and Cancel): never
// more than one focus ring shows, and every Learn button and every Response list gets one.
TEST_F(SettingsKeysLiveTest, TabShowsOneFocusRingAtATimeAndReachesEveryLearnButton)
{
    const int kTabs = 80; // more than the page has stops
    std::vector<std::vector<CRing>> shown;
    bool opened = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = OpenFromMainMenu(11);
            if (dialog == 0 || !ClickMIDIInputTab(x, dialog))
            {
                return;
            }
            opened = true;
            SaveShot(dialog, "midi-input");
            CPicture before = x.Grab(dialog);
            for (int i = 0; i < kTabs; ++i)
            {
                x.Key(kSymTab);
                before = SettledAfter(x, dialog, before);
                shown.push_back(Rings(before));
                if (shown.back().size() > 1)
                {
                    SaveShot(dialog, "rings-after-tab-" + std::to_string(i + 1));
                }
            }
            x.Key(kSymEscape);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(opened) << "no MIDI Input page";
    ASSERT_EQ(shown.size(), static_cast<size_t>(kTabs));
    std::set<CRing> learn, lists;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_LE(shown[i].size(), 1u) << "rings after Tab " << i + 1;
        for (const CRing& ring : shown[i])
        {
            // A Learn button's ring lies 3 pixels inside its 60 by 25; a list's round its 72 by 22.
            if (std::abs(ring.Width() - 54) <= 2 && std::abs(ring.Height() - 19) <= 2)
            {
                learn.insert(ring);
            }
            if (std::abs(ring.Width() - 72) <= 2 && std::abs(ring.Height() - 22) <= 2)
            {
                lists.insert(ring);
            }
        }
    }
    EXPECT_EQ(learn.size(), 10u) << "Learn buttons that Tab reached";
    EXPECT_EQ(lists.size(), 11u) << "Response lists that Tab reached";
}

// The border a text field with the keys shows in place of a ring.
const uint32_t kFocusedFieldBorder = 0x4c80f3;

// Where the keys show: the one ring, or the one focused text field's border; an empty box when
// neither shows or more than one does.
CRing FocusShown(const CPicture& picture)
{
    std::vector<CRing> shown = Rings(picture);
    const std::vector<CRing> fields = Rings(picture, kFocusedFieldBorder);
    shown.insert(shown.end(), fields.begin(), fields.end());
    return shown.size() == 1 ? shown.front() : CRing{0, 0, -1, -1};
}

std::string Text(const CRing& ring)
{
    return std::to_string(ring.Width()) + "x" + std::to_string(ring.Height()) + " at " +
           std::to_string(ring.left) + "," + std::to_string(ring.top);
}

// Where Tab and Shift-Tab take the keys on the MIDI pages: row by row from the All Parameters
// row down, each row from the left through its fields, box, Learn button, list and its Min and
// Max values; then Ok, Cancel and the tab strip, and Shift-Tab back the same way. Global
// Settings' page from the strip round the whole dialog; Preset Settings' from its "Use global
// setting" box, cleared by the click so that the table takes keys, over the first rows.
TEST_F(SettingsKeysLiveTest, TabGoesRowByRowOnTheMIDIPagesAndShiftTabBack)
{
    const int kParameterRows = 10;
    const int kTableStops = 3 + 7 * kParameterRows;
    const struct
    {
        const char* what;
        int menuRow;
        bool clearUseGlobal;
        int tabs;      // forward from where the keys are once the page shows
        int tableRows; // of the table, which those Tabs cross whole
        int backTabs;
    } pages[] = {
        // Round the dialog: the table, Ok, Cancel, the strip; back over the last row.
        {"Global Settings", 11, false, kTableStops + 3, 1 + kParameterRows, 10},
        // The All Parameters row and two rows; back to the box.
        {"Preset Settings", 10, true, 3 + 14, 3, 17},
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.what);
        std::vector<CRing> loop; // where the keys were first, then after each Tab
        std::vector<CRing> back; // after each Shift-Tab
        bool opened = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                const xcb_window_t dialog = OpenFromMainMenu(page.menuRow);
                if (dialog == 0 || !ClickMIDIInputTab(x, dialog))
                {
                    return;
                }
                CPicture before = x.Grab(dialog);
                if (page.clearUseGlobal)
                {
                    x.Click(dialog, 35, 41);
                    before = SettledAfter(x, dialog, before);
                }
                opened = true;
                loop.push_back(FocusShown(before));
                const auto step = [&](std::vector<CRing>& into, bool shift)
                {
                    if (shift)
                    {
                        x.KeyDown(kSymShift);
                    }
                    x.Key(kSymTab);
                    if (shift)
                    {
                        x.KeyUp(kSymShift);
                    }
                    before = SettledAfter(x, dialog, before);
                    into.push_back(FocusShown(before));
                };
                for (int i = 0; i < page.tabs; ++i)
                {
                    step(loop, false);
                }
                SaveShot(dialog, std::string(page.what) + " after Tab");
                for (int i = 0; i < page.backTabs; ++i)
                {
                    step(back, true);
                }
                x.Key(kSymEscape);
                WaitForNoOthers();
            }));
        ASSERT_TRUE(opened) << "no MIDI Input page";
        ASSERT_EQ(loop.size(), static_cast<size_t>(page.tabs + 1));
        for (size_t i = 0; i < loop.size(); ++i)
        {
            ASSERT_GT(loop[i].Width(), 0) << "the keys show nowhere after Tab " << i;
        }

        // The table's stops come after the first one; each row's from the left, then the next
        // row's (the stops of one row share their middle to within a few pixels).
        const auto middle = [](const CRing& r) { return (r.top + r.bottom) / 2; };
        std::vector<int> rowSizes;
        const size_t tableEnd = std::min(loop.size(), static_cast<size_t>(1 + kTableStops));
        for (size_t i = 1; i < tableEnd; ++i)
        {
            const bool sameRow = i > 1 && std::abs(middle(loop[i]) - middle(loop[i - 1])) <= 6;
            if (sameRow)
            {
                EXPECT_GT(loop[i].left, loop[i - 1].right)
                    << "Tab " << i << " went left, to " << Text(loop[i]) << " from "
                    << Text(loop[i - 1]);
                ++rowSizes.back();
            }
            else
            {
                EXPECT_TRUE(i == 1 || middle(loop[i]) > middle(loop[i - 1]))
                    << "Tab " << i << " went up, to " << Text(loop[i]) << " from "
                    << Text(loop[i - 1]);
                rowSizes.push_back(1);
            }
        }
        std::vector<int> expected(static_cast<size_t>(page.tableRows), 7);
        expected.front() = 3;
        if (page.tableRows == 1 + kParameterRows)
        {
            // Ok, Cancel and the strip below and above the table, back where it started.
            EXPECT_GT(middle(loop[kTableStops + 1]), middle(loop[kTableStops]));
            EXPECT_EQ(Text(loop.back()), Text(loop.front())) << "not round to the strip";
        }
        EXPECT_EQ(rowSizes, expected) << "stops in each row";

        // Shift-Tab goes back through the same stops.
        ASSERT_EQ(back.size(), static_cast<size_t>(page.backTabs));
        for (size_t i = 0; i < back.size(); ++i)
        {
            EXPECT_EQ(Text(back[i]), Text(loop[loop.size() - 2 - i])) << "Shift-Tab " << i + 1;
        }
    }
}

// Holds the modifiers down around the key.
void Chord(CXClient& x, std::vector<xcb_keysym_t> modifiers, xcb_keysym_t key)
{
    for (xcb_keysym_t modifier : modifiers)
    {
        x.KeyDown(modifier);
    }
    x.Key(key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    {
        x.KeyUp(*it);
    }
}

// The pages of Global Settings from the keyboard: Control-Tab, Control-Shift-Tab and
// Control-Page Down and Up wherever the keys are (nowhere yet, a page's text field, a Min
// value, the strip), round the ends; the strip is a Tab stop whose arrows switch the page, and
// takes the keys when the page they were in goes. The dialog reopens on the page it was left on.
TEST_F(SettingsKeysLiveTest, TheSettingsPagesSwitchFromTheKeyboard)
{
    struct CStep
    {
        const char* what;
        int tabsFirst;                       // -1: Tab until the strip has the ring
        std::vector<xcb_keysym_t> modifiers; // held around the key
        xcb_keysym_t key;
        int page;         // shown after it
        bool stripRinged; // after it
    };
    const std::vector<CStep> steps = {
        {"Control-Tab, fresh", 0, {kSymControl}, kSymTab, 1, false},
        {"Control-Tab round the end", 0, {kSymControl}, kSymTab, 0, false},
        {"Control-Page Down", 0, {kSymControl}, kSymPageDown, 1, false},
        {"Control-Page Up", 0, {kSymControl}, kSymPageUp, 0, false},
        {"Control-Page Up round the end", 0, {kSymControl}, kSymPageUp, 1, false},
        {"Control-Shift-Tab", 0, {kSymControl, kSymShift}, kSymTab, 0, false},
        {"Right on the strip", -1, {}, kSymRight, 1, true},
        {"Right on the strip round the end", 0, {}, kSymRight, 0, true},
        {"Left on the strip", 0, {}, kSymLeft, 1, true},
        {"Control-Tab from a Min value", 9, {kSymControl}, kSymTab, 0, true},
        {"Control-Page Down from the skin path", 1, {kSymControl}, kSymPageDown, 1, true},
    };
    std::vector<std::pair<int, bool>> seen;
    int reopened = -1;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t dialog = OpenFromMainMenu(11);
            if (dialog == 0)
            {
                return;
            }
            // A dialog shown is not yet drawn whole: its tab strip may come after its first piece.
            CPicture before = x.Grab(dialog);
            WaitFor([&] { return ShownPage(before = x.Grab(dialog)) >= 0; });
            if (ShownPage(before) != 0)
            {
                return;
            }
            for (const CStep& step : steps)
            {
                for (int i = 0; i < step.tabsFirst; ++i)
                {
                    x.Key(kSymTab);
                    before = SettledAfter(x, dialog, before);
                }
                for (int i = 0; step.tabsFirst < 0 && i < 10 && !StripRinged(before); ++i)
                {
                    x.Key(kSymTab);
                    before = SettledAfter(x, dialog, before);
                }
                Chord(x, step.modifiers, step.key);
                const bool switched =
                    WaitFor([&] { return ShownPage(x.Grab(dialog)) == step.page; });
                before = SettledAfter(x, dialog, before);
                seen.emplace_back(ShownPage(before), StripRinged(before));
                SaveShot(dialog, "step-" + std::to_string(seen.size()));
                if (!switched)
                {
                    break; // what follows builds on this step
                }
            }
            // Return presses Ok.
            x.Key(kSymReturn);
            EXPECT_TRUE(WaitForNoOthers()) << "Return left the dialog open";
        }));
    // What the dialog's end posted has run; it comes back on the page it was left on.
    RunPosted();
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t again = OpenFromMainMenu(11);
            if (again != 0)
            {
                WaitFor([&] { return ShownPage(x.Grab(again)) >= 0; });
                reopened = ShownPage(x.Grab(again));
                x.Key(kSymEscape);
                WaitForNoOthers();
            }
        }));
    ASSERT_FALSE(seen.empty()) << "the dialog did not open on General";
    EXPECT_EQ(seen.size(), steps.size()) << "a step did not switch the page";
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].first, steps[i].page) << steps[i].what;
        EXPECT_EQ(seen[i].second, steps[i].stripRinged) << steps[i].what << ": the strip's ring";
    }
    EXPECT_EQ(reopened, 1) << "the dialog did not reopen on the page it was left on";
}

} // namespace
} // namespace LiveTest
