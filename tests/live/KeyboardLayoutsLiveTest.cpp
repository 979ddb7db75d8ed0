// What users of other keyboards type: layouts set with setxkbmap while the editor runs (German,
// French, US with Russian as a second group), AltGr, dead keys, a Compose key, Caps Lock and Num
// Lock, typed into the save panel's name field and the fine-edit box and read back from the
// saved preset's file name and the parameter. Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"

#include "tests/support/TestFolder.h"

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace LiveTest
{
namespace
{

const xcb_keysym_t kSymCapsLock = 0xffe5;
const xcb_keysym_t kSymNumLock = 0xff7f;
const xcb_keysym_t kSymAltGr = 0xffea; // the right Alt key: AltGr or Compose under the layouts
const xcb_keysym_t kSymMenu = 0xff67;
const xcb_keysym_t kSymKeypad1 = 0xff9c;   // End, or 1 with Num Lock
const xcb_keysym_t kSymLessGreater = 0x3c; // the key beside the left Shift

// A key pressed with the modifier held (0: alone). Keys are named by what they type on a US
// keyboard: the physical key, whatever the layout makes of it.
struct CStroke
{
    xcb_keysym_t held;
    xcb_keysym_t key;
};

std::vector<CStroke> Plain(const std::string& keys)
{
    std::vector<CStroke> strokes;
    for (char c : keys)
    {
        strokes.push_back({0, static_cast<xcb_keysym_t>(static_cast<unsigned char>(c))});
    }
    return strokes;
}

std::vector<CStroke> operator+(std::vector<CStroke> a, const std::vector<CStroke>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class KeyboardLayoutsLiveTest : public LiveEditorTest
{
protected:
    void SetUp() override
    {
        LiveEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        if (!SetLayout({"-layout", "us", "-option", ""}))
        {
            GTEST_SKIP() << "setxkbmap is not there or did not work";
        }
        // The key codes of the US keyboard, for the keys as the fingers find them.
        for (xcb_keysym_t sym :
             {xcb_keysym_t{kSymShift}, kSymCapsLock, kSymNumLock, kSymAltGr, kSymMenu, kSymKeypad1,
              kSymLessGreater, xcb_keysym_t{'`'}, xcb_keysym_t{'-'}, xcb_keysym_t{'='},
              xcb_keysym_t{'['}, xcb_keysym_t{']'}, xcb_keysym_t{'.'}, xcb_keysym_t{','}})
        {
            codes[sym] = x.Keycode(sym);
        }
        for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
        {
            codes[static_cast<xcb_keysym_t>(c)] = x.Keycode(static_cast<xcb_keysym_t>(c));
        }
        // A server whose US map lacks a key the cases press (Xvfb's has them all).
        for (const auto& code : codes)
        {
            ASSERT_NE(code.second, 0) << "no key for the key sym " << code.first;
        }
    }

    void TearDown() override
    {
        if (server.GetDisplay().empty())
        {
            LiveEditorTest::TearDown();
            return;
        }
        SetLayout({"-layout", "us", "-option", ""});
        LiveEditorTest::TearDown();
    }

    // setxkbmap with the arguments on the test's server; whether it worked. The server gives
    // the keymap to its keyboard and to every device under it (XTest's too) before setxkbmap
    // ends. The editor reads the keymap when its reader gets to the change's event, and it
    // reads the server's keymap of that moment: a second change made before then would be read
    // for the keys typed between the two. So a change follows another only once the editor has
    // shown that it took a key typed after the first (a window opened or closed).
    bool SetLayout(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"setxkbmap", "-display", server.GetDisplay()});
        const pid_t pid = Spawn(arguments, nullptr);
        return pid > 0 && WaitForExit(pid, kPatience) == 0;
    }

    void Fake(uint8_t type, xcb_keysym_t sym)
    {
        xcb_test_fake_input(x.Get(), type, codes.at(sym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(x.Get());
    }

    void Press(const std::vector<CStroke>& strokes)
    {
        for (const CStroke& stroke : strokes)
        {
            if (stroke.held != 0)
            {
                Fake(XCB_KEY_PRESS, stroke.held);
            }
            Fake(XCB_KEY_PRESS, stroke.key);
            Fake(XCB_KEY_RELEASE, stroke.key);
            if (stroke.held != 0)
            {
                Fake(XCB_KEY_RELEASE, stroke.held);
            }
        }
    }

    std::map<xcb_keysym_t, xcb_keycode_t> codes;
};

} // namespace

// Each layout's keys typed into the save panel's name field: the preset is saved under the name
// the keyboard shows, behind the folder typed under the US layout.
TEST_F(KeyboardLayoutsLiveTest, EachLayoutTypesWhatItsKeysShowIntoThePresetName)
{
    const xcb_keysym_t altGr = kSymAltGr, shift = kSymShift;
    struct CCase
    {
        const char* label;
        std::vector<std::string> layout; // setxkbmap's arguments
        std::vector<CStroke> strokes;
        const char* name; // as UTF-8
        bool named;       // the name has an extension of its own: the panel adds none
    };
    const CCase cases[] = {
        {"Caps Lock and Num Lock",
         {"-layout", "us"},
         std::vector<CStroke>{{0, kSymCapsLock}, {0, 'a'}, {shift, 'a'}} + Plain("1-25.1") +
             std::vector<CStroke>{{shift, '1'},
                                  {shift, '='},
                                  {0, kSymCapsLock},
                                  {0, 'a'},
                                  {0, kSymNumLock},
                                  {0, kSymKeypad1},
                                  {0, kSymNumLock}},
         "Aa1-25.1!+a1",
         true},
        {"German: AltGr, dead keys, Z and Y",
         {"-layout", "de"},
         {{altGr, 'q'},
          {altGr, 'e'},
          {altGr, '8'},
          {altGr, '9'},
          {altGr, '7'},
          {altGr, '0'},
          {altGr, '-'},
          {altGr, kSymLessGreater},
          {altGr, ']'},
          {0, '='},
          {0, 'e'},
          {0, '`'},
          {0, 'o'},
          {0, 'y'},
          {shift, '2'}},
         "@\xe2\x82\xac[]{}\\|~\xc3\xa9\xc3\xb4z\"",
         false},
        {"French: AZERTY, AltGr, a dead circumflex",
         {"-layout", "fr"},
         {{0, 'q'},
          {0, 'a'},
          {0, '1'},
          {0, '2'},
          {shift, '1'},
          {altGr, '0'},
          {altGr, '3'},
          {0, '['},
          {0, 'e'}},
         "aq&\xc3\xa9"
         "1@#\xc3\xaa",
         false},
        {"US and Russian, switched with the Menu key",
         {"-layout", "us,ru", "-option", "grp:menu_toggle"},
         {{0, 'q'}, {0, kSymMenu}, {0, 'q'}, {0, 'e'}, {shift, 'q'}, {0, kSymMenu}, {0, 'e'}},
         "q\xd0\xb9\xd1\x83\xd0\x99"
         "e",
         false},
        {"Compose on the right Alt key",
         {"-layout", "us", "-option", "compose:ralt"},
         {{0, altGr}, {0, 'o'}, {0, 'c'}, {0, altGr}, {0, 'a'}, {0, 'e'}, {0, 'x'}},
         "\xc2\xa9\xc3\xa6x",
         false},
        {"Neo: the fifth level on the right Alt key",
         {"-layout", "de", "-variant", "neo"},
         {{0, 'q'}, {altGr, '1'}, {altGr, '2'}, {altGr, '3'}},
         "x\xc2\xaa\xc2\xba\xe2\x84\x96",
         false},
    };
    const std::string folder = OrvexTest::TestFolder();
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = folder + "/" + c.name + (c.named ? "" : ".preset");
        bool shown = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                // The US layout for the folder, taken before the panel opens; the case's
                // layout from the folder to Return (the same key on each), taken before the
                // panel closes.
                EXPECT_TRUE(SetLayout({"-layout", "us", "-option", ""}));
                const xcb_window_t panel = OpenFromMainMenu(9, "Save Preset");
                shown = panel != 0;
                if (!shown)
                {
                    return;
                }
                x.Type(folder + "/");
                EXPECT_TRUE(SetLayout(c.layout));
                Press(c.strokes);
                x.Key(kSymReturn);
                if (!WaitForNoOthers())
                {
                    SaveShot(panel, std::string("not-saved-") + std::to_string(&c - cases));
                }
            }));
        ASSERT_TRUE(shown) << "no save panel showed";
        EXPECT_TRUE(RunUntil([&] { return access(path.c_str(), R_OK) == 0; }))
            << "not saved as " << path;
    }
}

// Values typed into Gain's fine-edit box under Caps Lock (digits stay digits) and under the
// French layout, whose digits and point need Shift and whose minus is the 6 key.
TEST_F(KeyboardLayoutsLiveTest, TheFineEditBoxTakesNumbersTypedUnderCapsLockAndOnAFrenchKeyboard)
{
    const xcb_keysym_t shift = kSymShift;
    struct CCase
    {
        const char* label;
        std::vector<std::string> layout;
        std::vector<CStroke> strokes;
        double decibels;
    };
    const CCase cases[] = {
        {"Caps Lock",
         {"-layout", "us"},
         std::vector<CStroke>{{0, kSymCapsLock}} + Plain("5.1") +
             std::vector<CStroke>{{0, kSymCapsLock}},
         5.1},
        {"French", {"-layout", "fr"}, {{0, '6'}, {shift, '6'}, {shift, ','}, {shift, '5'}}, -6.5},
    };
    const CKnobPlace& gain = Knob("P1");
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(SetLayout(c.layout));
        RunPast(0.6); // past the double-click interval: earlier clicks count for nothing
        x.DoubleClick(window, gain.x, gain.y);
        ASSERT_TRUE(RunUntil([&] { return Others().size() == 1; })) << "no fine-edit box";
        const xcb_window_t box = Others().front();
        ASSERT_TRUE(RunUntil([&] { return x.Focus() == box; })) << "the box has no keys";
        Press(c.strokes);
        x.Key(kSymReturn);
        EXPECT_TRUE(RunUntil([&] { return Others().empty(); })) << "the box refused the text";
        EXPECT_TRUE(RunUntilValue(gain.id, (c.decibels + 20) / 40, 1e-4)) << ValueText(gain.id);
        if (!Others().empty())
        {
            x.Key(kSymEscape);
            RunUntil([&] { return Others().empty(); });
        }
    }
}

} // namespace LiveTest
