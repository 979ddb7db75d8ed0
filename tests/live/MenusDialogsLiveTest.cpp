// The editor's menus and dialogs as a user meets them on the X server: the main menu and the
// context menu, the about box, the file panels. A menu or a modal window runs its own loop inside
// the editor's, so the user acts from a thread of its own while the test's thread runs the
// editor; the user's connection is the fixture's.

#include "tests/live/LiveFixture.h"

#include "tests/support/TestFolder.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using namespace LiveTest;

namespace
{

class LiveMenusTest : public LiveEditorTest
{
protected:
    // Clicks a point of a dialog where its look changes when it takes the click (a field that
    // takes the focus, a check box), and waits until it has (user's thread); whether it did.
    bool ClickAndWaitForChange(xcb_window_t dialog, int x0, int y, int left, int top, int w, int h)
    {
        const CPicture before = x.Grab(dialog);
        x.Click(dialog, x0, y);
        return WaitFor([&] { return x.Grab(dialog).CountChanged(before, left, top, w, h) > 10; });
    }

    // Waits until two looks at the window a moment apart show the same pixels.
    bool WaitForSteady(xcb_window_t shown)
    {
        CPicture last = x.Grab(shown);
        return WaitFor(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                CPicture now = x.Grab(shown);
                const bool same = !now.pixels.empty() && now.pixels == last.pixels;
                last = std::move(now);
                return same;
            });
    }

    std::vector<double> Values()
    {
        std::vector<double> values;
        for (const CKnobPlace& knob : kKnobs)
        {
            values.push_back(Normalized(knob.id));
        }
        return values;
    }
};

} // namespace

TEST_F(LiveMenusTest, RightClickOpensTheMainMenuDrawnOverTheEditorAndEscapeCancels)
{
    const std::vector<double> before = Values();
    xcb_window_t menu = 0;
    bool drawn = false;
    bool closed = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            SaveShot(window, "editor");
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            const std::vector<xcb_window_t> others = WaitForOthers(1);
            if (others.empty())
            {
                return;
            }
            menu = others.front();
            drawn = WaitForDrawn(menu);
            SaveShot(menu, "main-menu");
            x.Key(kSymEscape);
            closed = WaitForNoOthers();
        }));
    ASSERT_NE(menu, 0u) << "no menu window showed";
    EXPECT_TRUE(drawn) << "the menu window shows nothing";
    EXPECT_TRUE(closed) << "Escape left the menu open";
    EXPECT_EQ(Values(), before);
    // Input reaches the editor again once the menu is gone.
    const double wet = Normalized(kKnobs[2].id);
    x.Wheel(window, kKnobs[2].x, kKnobs[2].y, 3);
    EXPECT_NE(RunUntilMoved(kKnobs[2].id, wet), wet);
}

TEST_F(LiveMenusTest, FactoryPresetChosenWithTheKeyboardFromTheMenuButtonSetsTheKnobs)
{
    const std::vector<double> before = Values();
    const CPicture editorBefore = Grab();
    size_t shown = 0;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kMenuButtonX, kMenuButtonY);
            shown = WaitForOthers(1).size();
            // Factory Presets is highlighted: Right opens it at its first preset; Down, Return
            // choose the second.
            x.Key(kSymRight);
            const std::vector<xcb_window_t> menus = WaitForOthers(2);
            shown = std::max(shown, menus.size());
            if (menus.size() == 2)
            {
                WaitForDrawn(menus.back());
                SaveShot(menus.back(), "factory-presets");
            }
            x.Key(kSymDown);
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    EXPECT_EQ(shown, 2u) << "the presets sub-menu did not open";
    ASSERT_TRUE(RunUntil([&] { return Values() != before; })) << "the preset set nothing";
    // A knob whose value the preset changed shows it.
    EXPECT_TRUE(RunUntil(
        [&]
        {
            const CPicture editorAfter = Grab();
            for (size_t i = 0; i < before.size(); ++i)
            {
                if (Normalized(kKnobs[i].id) != before[i] &&
                    KnobPixelsChanged(editorBefore, editorAfter, kKnobs[i]) > 0)
                {
                    return true;
                }
            }
            return false;
        }))
        << "no knob shows the preset";
    // The title bar shows the preset's name, right of "PHASER".
    EXPECT_TRUE(RunUntil([&] { return Grab().CountChanged(editorBefore, 100, 16, 200, 22) > 20; }))
        << "the preset's name is not shown";
}

TEST_F(LiveMenusTest, RightClickOnAKnobResetsItAndOpensNoMenu)
{
    const CKnobPlace& wet = kKnobs[2];
    const double start = Normalized(wet.id);
    const double moved = Turn(wet, 5);
    ASSERT_NE(moved, start);
    x.Click(window, wet.x, wet.y, 3);
    EXPECT_EQ(RunUntilMoved(wet.id, moved), start) << "the right click did not reset the knob";
    // Once a later notch on another knob has moved it, a menu would be open (and would have
    // taken the notch).
    const CKnobPlace& witness = kKnobs[5];
    const double at = Normalized(witness.id);
    x.Wheel(window, witness.x, witness.y, at < 0.5 ? 1 : -1);
    EXPECT_NE(RunUntilMoved(witness.id, at), at) << "the notch after the right click was lost";
    EXPECT_EQ(x.MappedWindows().size(), 1u) << "the right click opened a menu";
}

TEST_F(LiveMenusTest, AboutBoxChosenWithTheMouseOpensAsADialogAndItsButtonClosesIt)
{
    xcb_window_t about = 0;
    bool highlighted = false;
    std::string title;
    bool closed = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            std::vector<xcb_window_t> others = WaitForOthers(1);
            if (others.empty())
            {
                return;
            }
            // The last item is the about box: a press and release over it.
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(others.front(), &left, &top, &width, &height);
            highlighted =
                ChooseRow(others.front(), width / 2, height - kMenuPadding - kMenuRow / 2);
            WaitFor(
                [&]
                {
                    for (xcb_window_t shownWindow : x.MappedWindows())
                    {
                        if (x.Title(shownWindow).rfind("About", 0) == 0)
                        {
                            about = shownWindow;
                            return true;
                        }
                    }
                    return false;
                });
            if (about == 0)
            {
                x.Key(kSymEscape);
                return;
            }
            title = x.Title(about);
            WaitForDrawn(about);
            EXPECT_TRUE(WaitForKeys(about)) << "the about box never had the keyboard";
            SaveShot(about, "about-box");
            x.Key(kSymReturn); // the OK button is the default one
            closed = WaitForNoOthers();
        }));
    EXPECT_TRUE(highlighted) << "the about row was not highlighted under the pointer";
    ASSERT_NE(about, 0u) << "no about box showed";
    EXPECT_NE(title.find("Phaser"), std::string::npos) << title;
    EXPECT_TRUE(closed) << "Return left the about box open";
}

namespace
{

} // namespace

TEST_F(LiveMenusTest, PresetSavedThroughTheSavePanelAndLoadedThroughTheOpenPanelRestoresTheKnobs)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::string path = folder + "/mine.preset";
    const CKnobPlace& wet = kKnobs[2];
    const double saved = Turn(wet, 4);

    // Save Preset... (row 9, after three separators); the name field has the focus.
    bool savePanel = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t panel = OpenFromMainMenu(9, "Save Preset");
            savePanel = panel != 0;
            if (!savePanel)
            {
                return;
            }
            x.Type(folder + "/mine"); // the panel adds the extension
            SaveShot(panel, "save-panel");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(savePanel) << "no save panel showed";
    ASSERT_TRUE(RunUntil([&] { return access(path.c_str(), R_OK) == 0; })) << "nothing saved";

    ASSERT_NE(Turn(wet, -6), saved);

    // Load Preset... (row 8): the path typed into the name field, Return opens it.
    bool openPanel = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            const xcb_window_t panel = OpenFromMainMenu(8, "Load Preset");
            openPanel = panel != 0;
            if (!openPanel)
            {
                return;
            }
            // The name field has the keys from the start.
            int left = 0, top = 0, width = 0, height = 0;
            x.Geometry(panel, &left, &top, &width, &height);
            const CPicture empty = x.Grab(panel);
            x.Type(path);
            EXPECT_TRUE(WaitFor(
                [&] { return x.Grab(panel).CountChanged(empty, 90, height - 84, 300, 24) > 20; }))
                << "the typed path did not show";
            SaveShot(panel, "open-panel");
            x.Key(kSymReturn);
            WaitForNoOthers();
        }));
    ASSERT_TRUE(openPanel) << "no open panel showed";
    EXPECT_TRUE(RunUntil([&] { return Normalized(wet.id) == saved; }))
        << "the loaded preset did not restore the knob";
}

// A preset someone was sent may name a skin that does not load here: loaded while the editor is
// open it gives the report, then the skin chooser, then the global skin, and the editor is drawn
// and answers its menu again.
TEST_F(LiveMenusTest, APresetNamingABrokenSkinLoadedWhileOpenFallsBackToTheGlobalSkin)
{
    const std::string folder = OrvexTest::TestFolder();
    const std::string broken = folder + "/broken.xml";
    const std::string path = folder + "/sent.preset";
    std::ofstream(broken) << "<SKIN><CELL width=\"10\" height=\"oops\"";
    std::ofstream(path)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Preset><version>2</version>"
           "<bypass>0</bypass><inputParams><paramCount>9</paramCount>"
           "<param0>-3</param0><param1>100</param1><param2>0</param2>"
           "<param3>0</param3><param4>4</param4><param5>70</param5>"
           "<param6>0.4</param6><param7>0</param7><param8>0</param8>"
           "</inputParams><GUI><useDefault>0</useDefault><skinFile>"
        << broken << "</skinFile><version>2</version></GUI>"
        << "<progName>Sent</progName></Preset>\n";
    const CKnobPlace& gain = kKnobs[0];
    const double before = Normalized(gain.id);
    const CPicture editorBefore = Grab();
    std::vector<std::string> seen;
    ASSERT_TRUE(RunUser(
        [&]
        {
            xcb_window_t shown = OpenFromMainMenu(8, "Load Preset");
            if (shown == 0)
            {
                return;
            }
            x.Type(path);
            x.Key(kSymReturn);
            // Each step answered once it has the keyboard: the report, the chooser, the notice.
            const struct
            {
                const char* title;
                xcb_keysym_t answer;
            } steps[] = {{"Skin Parsing Error", kSymReturn},
                         {"Choose skin for current preset", kSymEscape},
                         {"Information", kSymReturn}};
            for (const auto& step : steps)
            {
                if (!WaitFor([&] { return (shown = FindTitled(step.title)) != 0; }))
                {
                    return;
                }
                seen.push_back(step.title);
                WaitForDrawn(shown);
                EXPECT_TRUE(WaitForKeys(shown)) << step.title << " never had the keyboard";
                SaveShot(shown, std::to_string(seen.size()).c_str());
                x.Key(step.answer);
                WaitFor([&] { return FindTitled(step.title) == 0; });
            }
            WaitForNoOthers();
        }));
    EXPECT_EQ(seen, (std::vector<std::string>{"Skin Parsing Error",
                                              "Choose skin for current preset", "Information"}));
    EXPECT_TRUE(RunUntil([&] { return Normalized(gain.id) != before; }))
        << "the preset's values were not read";
    // Drawn anew: the knob shows the preset's value (what a window without a skin shows is the
    // last skin's pixels, unchanged).
    EXPECT_TRUE(RunUntil([&] { return KnobPixelsChanged(editorBefore, Grab(), gain) > 0; }))
        << "the editor shows no skin";
    size_t menus = 0;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kMenuButtonX, kMenuButtonY);
            menus = WaitForOthers(1).size();
        }));
    EXPECT_EQ(menus, 1u) << "the menu does not open again";
}

TEST_F(LiveMenusTest, SettingsDialogsOpenDrawnFromTheMenuAndEscapeCancelsThem)
{
    // Preset Settings... (row 10) and Global Settings... (row 11), after three separators.
    for (int row : {10, 11})
    {
        SCOPED_TRACE(row);
        const std::vector<double> before = Values();
        xcb_window_t dialog = 0;
        bool drawn = false;
        bool closed = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                x.Click(window, kMenuButtonX, kMenuButtonY);
                const std::vector<xcb_window_t> menus = WaitForOthers(1);
                if (menus.empty())
                {
                    return;
                }
                EXPECT_TRUE(ChooseRow(menus.front(), 40, RowCentre(row, 3)));
                WaitFor(
                    [&]
                    {
                        const std::vector<xcb_window_t> others = WaitForOthers(1, 0.1);
                        dialog = others.size() == 1 && others.front() != menus.front()
                                     ? others.front()
                                     : 0;
                        return dialog != 0;
                    });
                if (dialog == 0)
                {
                    return;
                }
                drawn = WaitForDrawn(dialog);
                EXPECT_TRUE(WaitForKeys(dialog)) << "the dialog never had the keyboard";
                SaveShot(dialog, row == 10 ? "preset-settings" : "global-settings");
                x.Key(kSymEscape);
                closed = WaitForNoOthers();
            }));
        ASSERT_NE(dialog, 0u) << "no settings dialog showed";
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(closed) << "Escape left the dialog open";
        EXPECT_EQ(Values(), before);
    }
}

namespace
{

// The preset settings dialog's tab strip: the tab view at the dialog's margin, its tabs from the
// left (as the stand-in draws them).
const int kTabY = 16;
int TabCentreX(int index)
{
    return 4 + 10 + 80 * index + 40;
}

// The state chunk ('skrv'): the plug-in's state document, settings included.
std::string StateChunk(PhaserHost::CEditorSession& editor)
{
    std::vector<unsigned char> chunk;
    editor.GetInstance().SaveChunk(AAX_FourCC('s', 'k', 'r', 'v'), chunk);
    return std::string(chunk.begin(), chunk.end());
}

} // namespace

// The preset settings dialog, driven as a user would: the MIDI Input tab (its pane seen to
// change), the dialog's own mappings in place of the global ones, Gain's controller number from 1
// to 21, and then Ok or Cancel.
class LivePresetSettingsTest : public LiveMenusTest
{
protected:
    // Runs the steps above (the edit, when given, in place of typing 21 in the field); whether
    // the tab showed its pane.
    bool ChangeGainMapping(bool ok, const std::function<void(xcb_window_t)>& edit = nullptr)
    {
        bool switched = false;
        EXPECT_TRUE(RunUser(
            [&]
            {
                x.Click(window, kMenuButtonX, kMenuButtonY);
                const std::vector<xcb_window_t> menus = WaitForOthers(1);
                if (menus.empty())
                {
                    return;
                }
                EXPECT_TRUE(ChooseRow(menus.front(), 40, RowCentre(10, 3)));
                xcb_window_t dialog = 0;
                WaitFor(
                    [&]
                    {
                        const std::vector<xcb_window_t> others = WaitForOthers(1, 0.1);
                        dialog = others.size() == 1 && others.front() != menus.front()
                                     ? others.front()
                                     : 0;
                        return dialog != 0;
                    });
                if (dialog == 0 || !WaitForDrawn(dialog))
                {
                    return;
                }
                EXPECT_TRUE(WaitForKeys(dialog)) << "the dialog never had the keyboard";
                const CPicture general = x.Grab(dialog);
                x.Click(dialog, TabCentreX(1), kTabY);
                switched = WaitFor(
                    [&]
                    {
                        const CPicture shown = x.Grab(dialog);
                        return shown.CountChanged(general, 10, 30, shown.width - 20,
                                                  shown.height - 80) > 500;
                    });
                SaveShot(dialog, "preset-settings-midi");
                if (!switched)
                {
                    return;
                }
                // "Use global setting" off: the rows take input. What the edit compares with
                // is the page once every row is drawn taking it: the first rows to change may
                // reach the screen ahead of the others.
                EXPECT_TRUE(
                    ClickAndWaitForChange(dialog, kUseGlobalX, kUseGlobalY, 380, 140, 90, 300))
                    << "the rows did not show they take input";
                EXPECT_TRUE(WaitForSteady(dialog)) << "the page never stopped changing";
                if (edit)
                {
                    edit(dialog);
                }
                else
                {
                    // The click that gives the field the focus selects its text: typing replaces
                    // it.
                    EXPECT_TRUE(ClickAndWaitForChange(dialog, kGainCCX, kGainCCY, kGainCCX - 20,
                                                      kGainCCY - 8, 40, 16))
                        << "the field did not take the focus";
                    const CPicture focused = x.Grab(dialog);
                    x.Key('2');
                    x.Key('1');
                    x.Key(kSymTab);
                    // The typed text shows (the Tab and the click on a button after it come to the
                    // dialog in the order they were sent).
                    EXPECT_TRUE(WaitFor(
                        [&] {
                            return x.Grab(dialog).CountChanged(focused, kGainCCX - 20, kGainCCY - 8,
                                                               40, 16) > 10;
                        }))
                        << "the typed text did not show";
                }
                SaveShot(dialog, "preset-settings-edited");
                int left = 0, top = 0, width = 0, height = 0;
                x.Geometry(dialog, &left, &top, &width, &height);
                x.Click(dialog, ok ? width - 132 : width - 45, height - 19);
                WaitForNoOthers();
            }));
        return switched;
    }

    // On the MIDI Input pane: the check box and Gain's controller field.
    static const int kUseGlobalX = 35;
    static const int kUseGlobalY = 41;
    static const int kGainCCX = 223;
    static const int kGainCCY = 181;
    static const int kGainLearnX = 306;
};

// Gain's controller number in the state's MIDI input settings (the second setting).
std::string GainSetting(const std::string& state)
{
    const size_t gain = state.find("<setting1>");
    return gain == std::string::npos ? std::string()
                                     : state.substr(gain, state.find("</setting1>", gain) - gain);
}

TEST_F(LivePresetSettingsTest, CancelChangesNothing)
{
    const std::string before = StateChunk(editor);
    ASSERT_FALSE(before.empty()) << "no state chunk";
    EXPECT_TRUE(ChangeGainMapping(false)) << "the MIDI Input tab did not show its pane";
    RunPosted();
    EXPECT_EQ(StateChunk(editor), before) << "Cancel changed the state";
}

TEST_F(LivePresetSettingsTest, OkCarriesTheChangedMappingIntoTheState)
{
    const std::string before = StateChunk(editor);
    EXPECT_TRUE(ChangeGainMapping(true)) << "the MIDI Input tab did not show its pane";
    std::string after;
    RunUntil(
        [&]
        {
            after = StateChunk(editor);
            return after.find("<MIDIInputDefault>0</MIDIInputDefault>") != std::string::npos;
        });
    EXPECT_NE(before.find("<MIDIInputDefault>1</MIDIInputDefault>"), std::string::npos);
    EXPECT_NE(after.find("<MIDIInputDefault>0</MIDIInputDefault>"), std::string::npos)
        << "the dialog's own mappings were not kept";
    // Gain's is the second setting.
    const size_t gain = after.find("<setting1>");
    ASSERT_NE(gain, std::string::npos);
    const std::string setting = after.substr(gain, after.find("</setting1>", gain) - gain);
    EXPECT_NE(setting.find("<number>21</number>"), std::string::npos) << setting;
}

// Learn pressed and pressed again with no message received in between changes nothing: the row
// keeps its controller (1), the dialog shows it and Ok stores it.
TEST_F(LivePresetSettingsTest, LearnPressedTwiceWithoutAMessageKeepsTheController)
{
    CPicture learning;
    CPicture after;
    // Down, Learn looks pushed; up again, it no longer does.
    bool pushed = false;
    bool released = false;
    EXPECT_TRUE(ChangeGainMapping(
        true,
        [&](xcb_window_t dialog)
        {
            const CPicture before = x.Grab(dialog);
            x.Click(dialog, kGainLearnX, kGainCCY);
            pushed = WaitFor(
                [&]
                {
                    learning = x.Grab(dialog);
                    return learning.CountChanged(before, kGainLearnX - 30, kGainCCY - 12, 60, 24) >
                           50;
                });
            SaveShot(dialog, "preset-settings-learning");
            // The controller field is as it was while learning.
            EXPECT_EQ(learning.CountChanged(before, kGainCCX - 15, kGainCCY - 10, 30, 20), 0);
            // Past the double-click interval: a second, separate press.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            x.Click(dialog, kGainLearnX, kGainCCY);
            released = WaitFor(
                [&]
                {
                    after = x.Grab(dialog);
                    return after.CountChanged(learning, kGainLearnX - 30, kGainCCY - 12, 60, 24) >
                           50;
                });
        }))
        << "the MIDI Input tab did not show its pane";
    EXPECT_TRUE(pushed) << "Learn did not go down";
    EXPECT_TRUE(released) << "Learn did not come up again";
    // The rows fit the page: no scroller (the platform's grey) covers the Max column.
    int scroller = 0;
    for (int y = 40; y < std::min(420, after.height); ++y)
    {
        for (int x = std::max(after.width - 28, 0); x < after.width - 10; ++x)
        {
            scroller += (after.At(x, y) & 0xffffff) == 0xd9d9d9 ? 1 : 0;
        }
    }
    EXPECT_LT(scroller, 200) << "a scroller covers the page's right column";
    RunPosted();
    const std::string setting = GainSetting(StateChunk(editor));
    ASSERT_FALSE(setting.empty());
    EXPECT_NE(setting.find("<number>1</number>"), std::string::npos) << setting;
}

// After the main menu, the keys reach the knob that had the focus again: a click on the
// background to open the menu does not take the focus from it.
TEST_F(LiveMenusTest, AfterTheMenuTheArrowKeysReachTheKnobAgain)
{
    const CKnobPlace& feedback = kKnobs[3];
    const CPicture unfocused = Grab();
    x.Click(window, feedback.x, feedback.y);
    x.MoveTo(window, kBackgroundX, kBackgroundY);
    ASSERT_TRUE(RunUntil([&] { return KnobPixelsChanged(unfocused, Grab(), feedback) > 20; }))
        << "Feedback shows no focus after the click";
    bool closed = false;
    ASSERT_TRUE(RunUser(
        [&]
        {
            x.Click(window, kBackgroundX, kBackgroundY, 3);
            if (WaitForOthers(1).empty())
            {
                return;
            }
            x.Key(kSymEscape);
            closed = WaitForNoOthers();
        }));
    ASSERT_TRUE(closed) << "the menu did not open and close";
    const double start = Normalized(feedback.id);
    x.Key(kSymUp);
    EXPECT_GT(RunUntilMoved(feedback.id, start), start) << "Up no longer reaches the knob";
}
