/*
 * Exercises the editor's main menu and the actions that skins call by name. A responder stands in
 * for the user: it receives every menu opened, writes down its items and returns the item whose
 * title the test has chosen, which the editor then carries out. Tests change the connections first
 * and then call Connect to hand them over. The open-menu, undo and redo actions are posted, so
 * their effect shows after the run loop has been pumped, whereas calling OpenMenu on the editor
 * shows the menu at once.
 */
#include "audio/plugin/gui/CAudioPluginSkinGUIActions.h"

#include "SkinEngine/FindDynamicObject.h"
#include "audio/plugin/CMIDIController.h"
#include "audio/plugin/IPreset.h"
#include "core/Containers/IVector.h"
#include "core/Core/TValue.h"
#include "datamodel/Objects/IConstAction.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/plugin/gui/editor/EditorTestSupport.h"
#include "tests/support/CFakeOpener.h"

#include <AppKit/NSMenu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::EditorTests;

namespace
{

// A factory preset that sets the fake instance state's value.
class CFakePreset : public IPreset
{
public:
    CFakePreset(const char* name, int value, CFakePluginState& state)
        : name(name), value(value), state(state)
    {
    }
    const char* GetName() override { return name.c_str(); }
    void Apply() override
    {
        // Counted apart from the value, so a test can tell that a preset was applied once and that
        // another was not touched.
        ++applied;
        state.value = value;
    }
    std::string name;
    int value;
    CFakePluginState& state;
    int applied = 0;
};

class CPresetBank : public Containers::IVector<IPreset>
{
public:
    int GetCount() const override { return static_cast<int>(presets.size()); }
    // The index is not checked, so callers must keep it between 0 and GetCount() - 1.
    const IPreset& GetAt(int index) const override { return *presets[index]; }
    IPreset& GetMutableAt(int index) override { return *presets[index]; }
    std::vector<std::unique_ptr<CFakePreset>> presets;
};

// One opening of a menu: its items as texts ("-" a separator, a submenu's title followed by
// " >"), the index of the checked item, and the item chosen (by title, in the menu or in a
// submenu).
struct CMenuRecord
{
    std::string choose;
    // Adds up over all openings until a test resets it, unlike the lists below, which describe the
    // latest opening.
    int calls = 0;
    std::vector<std::string> items;
    std::vector<int> checked;
    std::vector<std::string> subItems;

    static std::string Title(NSMenuItem* item) { return TextOf(item->title()); }

    // A static function, because the responder is a plain function pointer; the context argument
    // brings the record back in. Returning null means that the menu was closed without a choice.
    static NSMenuItem* Respond(NSMenu* menu, NSRect, NSView*, NSMenuItem*, void* context)
    {
        CMenuRecord& record = *static_cast<CMenuRecord*>(context);
        ++record.calls;
        record.items.clear();
        record.checked.clear();
        record.subItems.clear();
        NSMenuItem* chosen = nullptr;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        {
            NSMenuItem* item = menu->itemAtIndex(i);
            if (item->isSeparatorItem())
            {
                // A separator takes a place in the list too, so the positions in checked count
                // separators as well.
                record.items.push_back("-");
                continue;
            }
            if (item->state() != 0)
                record.checked.push_back(static_cast<int>(i));
            if (item->hasSubmenu())
            {
                record.items.push_back(Title(item) + " >");
                NSMenu* sub = item->submenu();
                for (NSInteger j = 0; j < sub->numberOfItems(); ++j)
                {
                    NSMenuItem* inner = sub->itemAtIndex(j);
                    record.subItems.push_back(Title(inner));
                    // Submenus are searched one level deep. If a title occurs more than once, the
                    // last match wins.
                    if (Title(inner) == record.choose)
                        chosen = inner;
                }
                // Skips the title check below, so the entry that opens a submenu can't be chosen
                // itself.
                continue;
            }
            // The mark goes into the recorded text alone. The choice compares the bare title, so
            // "Undo" matches an item listed as "Undo (off)".
            record.items.push_back(Title(item) + (item->isEnabled() ? "" : " (off)"));
            if (Title(item) == record.choose)
                chosen = item;
        }
        return chosen;
    }
};

class EditorActions : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        WriteDataSkin("default.xml", GoodSkin());
        OrvexSetMenuResponder(&CMenuRecord::Respond, &menu);
        // The presets set the values 10 and 11, so the state's value tells which of them was
        // applied last.
        for (int i = 0; i < 2; ++i)
            bank.presets.push_back(
                std::make_unique<CFakePreset>(i == 0 ? "Slow Sweep" : "Fast Sweep", 10 + i, state));
    }
    void TearDown() override
    {
        // The responder is held outside the fixture and points into its menu record, so it has to
        // go before the fixture does.
        OrvexSetMenuResponder(nullptr, nullptr);
        CEditorFixture::TearDown();
    }

    // Opens the editor on a skin of the data folder whose buttons call the actions named.
    static std::string SkinCalling(const std::vector<std::string>& names)
    {
        std::string skin = "<SKIN light_mode=\"false\" width=\"120\" height=\"80\"><ROW>";
        for (const std::string& name : names)
            skin += "<INVISIBLE_ACTION_BUTTON width='10' height='10' action='" + name + "'/>";
        // With no names the row is empty and the skin still loads, which suits tests that just
        // need an open window.
        return skin + "</ROW></SKIN>";
    }

    void OpenWithSkinCalling(const std::vector<std::string>& names)
    {
        // Replaces the skin written by SetUp, and must come before Open, which reads the file.
        WriteDataSkin("default.xml", SkinCalling(names));
        Connect();
        ASSERT_TRUE(editor->Open(Host()));
        ASSERT_TRUE(SkinLoaded()) << (EditorAlerts().empty() ? "" : EditorAlerts()[0].text);
    }

    // Looks in the objects of the opened skin, so it tells what the skin was given and not which
    // actions the editor holds. The result is null for a name that was not registered.
    DataModel::Objects::IConstAction* Registered(const char* name)
    {
        return SkinEngine::FindDynamicObject<DataModel::Objects::IConstAction>(
            editor->GetSkinWindow().GetGUISkinData().GetModel().GetObjects(), name, false);
    }

    CMenuRecord menu;
    CPresetBank bank;
};

TEST_F(EditorActions, SkinsGetTheActionsTheyCallByName)
{
    OpenWithSkinCalling({"OpenMenu", "Undo", "Redo", "SavePreset", "OpenWebsite"});
    CAudioPluginSkinGUIActions& actions = *editor->GetActions();
    // Addresses are compared, so the skin must hold the editor's own action and not another one of
    // the same name.
    EXPECT_EQ(&actions.openMenu, Registered("OpenMenu"));
    EXPECT_EQ(editor->GetUndoAction(), Registered("Undo"));
    EXPECT_EQ(editor->GetRedoAction(), Registered("Redo"));
    EXPECT_EQ(&actions.savePreset, Registered("SavePreset"));
    EXPECT_EQ(&actions.openWebsite, Registered("OpenWebsite"));
    // Not called by the skin: not registered.
    EXPECT_EQ(nullptr, Registered("DisplayAbout"));
    EXPECT_EQ(nullptr, Registered("LoadPreset"));
    EXPECT_STREQ("Save Preset...", actions.savePreset.GetInfo().GetName());
}

TEST_F(EditorActions, ActionsWithoutTheirConnectionAreNotRegistered)
{
    // Cleared ahead of the Connect calls below, so the editor is set up without them.
    connections.historyManager = nullptr;
    connections.pluginState = nullptr;
    // Each of these needs the history or the state: a button calling it has nothing to bind,
    // and the skin does not load.
    for (const char* name : {"Undo", "Redo", "LoadPreset", "SavePreset"})
    {
        SCOPED_TRACE(name);
        // OpenMenu is bound in every round, so a failed load comes from the other name.
        WriteDataSkin("default.xml", SkinCalling({"OpenMenu", name}));
        Connect();
        ASSERT_TRUE(editor->Open(Host()));
        EXPECT_FALSE(SkinLoaded());
        EXPECT_EQ(nullptr, editor->GetUndoAction());
        // Closes the editor, so that the next round opens it afresh with a new skin.
        editor->Close();
    }
    // The actions that need neither are there as before.
    OpenWithSkinCalling({"OpenMenu", "OpenWebsite"});
    EXPECT_NE(nullptr, Registered("OpenMenu"));
    EXPECT_NE(nullptr, Registered("OpenWebsite"));
    EXPECT_EQ(nullptr, Registered("Undo"));
}

TEST_F(EditorActions, MainMenuListsItsItemsInOrder)
{
    // The manual and the Legal folder must exist for their items to appear in the menu.
    Write(std::filesystem::path(dataFolder) / "manual.pdf", "pdf");
    std::filesystem::create_directories(std::filesystem::path(dataFolder) / "Legal");
    // The empty bank takes away the submenu together with the separator after it. Without a
    // history the undo and redo items go but the separators around them stay, hence the two "-" in
    // a row in the second case. The checked index 3 is "Use Global Skin", counted from 0 with the
    // separator at 1; that item is checked and disabled while the default skin is in use.
    struct CCase
    {
        const char* name;
        bool presets;
        bool history;
        bool useDefault;
        std::vector<std::string> items;
        int checked; // -1: none
    } cases[] = {
        {"presets and history",
         true,
         true,
         true,
         {"Factory Presets >", "-", "Set Preset Skin...", "Use Global Skin (off)", "-",
          "Undo (off)", "Redo (off)", "-", "Load Preset...", "Save Preset...", "Preset Settings...",
          "Global Settings...", "-", "User Manual", "Check for Updates", "Get More Skins", "-",
          "Legal Information", "About"},
         3},
        {"empty bank, no history, own skin",
         false,
         false,
         false,
         {"Set Preset Skin...", "Use Global Skin", "-", "-", "Load Preset...", "Save Preset...",
          "Preset Settings...", "Global Settings...", "-", "User Manual", "Check for Updates",
          "Get More Skins", "-", "Legal Information", "About"},
         -1},
    };
    for (const CCase& c : cases)
    {
        CPresetBank empty;
        // The case without presets uses a bank with a count of 0, not a null pointer.
        connections.presets = c.presets ? &bank : &empty;
        connections.historyManager = c.history ? &history : nullptr;
        Connect();
        // Follows Connect, so the case's own setting is the one in force when the menu opens.
        editor->SetUseDefaultSkin(c.useDefault);
        // No title in the menu is empty, so the menu closes without a choice and no item changes
        // the state for the next case.
        menu.choose.clear();
        editor->OpenMenu();
        EXPECT_EQ(1, menu.calls) << c.name;
        menu.calls = 0;
        EXPECT_EQ(c.items, menu.items) << c.name;
        EXPECT_EQ(c.checked < 0 ? std::vector<int>{} : std::vector<int>{c.checked}, menu.checked)
            << c.name;
    }
    // Describes the last case, whose empty bank leaves no submenu to list.
    EXPECT_EQ((std::vector<std::string>{}), menu.subItems);
}

TEST_F(EditorActions, WithoutManualOrLegalFolderTheirItemsAreLeftOut)
{
    connections.presets = &bank;
    Connect();
    editor->OpenMenu();
    ASSERT_EQ(1, menu.calls);
    EXPECT_EQ((std::vector<std::string>{"Slow Sweep", "Fast Sweep"}), menu.subItems);
    // The last five items reach back to the separator before the help items. With the manual and
    // the Legal folder in place the same stretch would be seven items long.
    const std::vector<std::string> tail(menu.items.end() - 5, menu.items.end());
    EXPECT_EQ((std::vector<std::string>{"-", "Check for Updates", "Get More Skins", "-", "About"}),
              tail);
}

TEST_F(EditorActions, ChoosingAFactoryPresetAppliesItAndSavesOneHistoryState)
{
    connections.presets = &bank;
    Connect();
    // Read after Connect, so a state saved while connecting is not counted as the menu's.
    const int saved = history.saved;
    menu.choose = "Fast Sweep";
    editor->OpenMenu();
    EXPECT_EQ(1, bank.presets[1]->applied);
    EXPECT_EQ(0, bank.presets[0]->applied);
    EXPECT_EQ(11, state.value);
    EXPECT_EQ(saved + 1, history.saved);

    // An index beyond the bank, and no bank at all, change nothing.
    editor->ApplyFactoryPreset(2);
    connections.presets = nullptr;
    Connect();
    editor->ApplyFactoryPreset(0);
    EXPECT_EQ(0, bank.presets[0]->applied);
    EXPECT_EQ(saved + 1, history.saved);
}

TEST_F(EditorActions, OpenMenuIsPostedAndShowsOnceForEachExecution)
{
    OpenWithSkinCalling({});
    // Lets work left over from opening finish first, so the pump further down deals with the two
    // posted menus.
    PumpRunLoop();
    editor->GetActions()->openMenu.Execute();
    editor->GetActions()->openMenu.Execute();
    EXPECT_EQ(0, menu.calls);
    PumpRunLoop();
    EXPECT_EQ(2, menu.calls);
}

TEST_F(EditorActions, AMenuPostedByAnEditorThatIsGoneDoesNotOpen)
{
    OpenWithSkinCalling({});
    PumpRunLoop();
    editor->GetActions()->openMenu.Execute();
    // The menu is already posted at this point. Both pointers to the editor are cleared right
    // after, since the object they name is gone.
    delete editor;
    editor = nullptr;
    state.editor = nullptr;
    // Runs what is left in the loop: the posted call must find out that its editor is gone and do
    // nothing.
    PumpRunLoop();
    EXPECT_EQ(0, menu.calls);
}

TEST_F(EditorActions, UndoAndRedoArePostedAndFollowTheHistory)
{
    // Posted work runs on the thread of the open editor's window.
    OpenWithSkinCalling({});
    PumpRunLoop();
    state.value = 1;
    // Writes the value 1 into the current history entry. SaveState then adds an entry with 2, so
    // one undo leads back to 1 and one redo to 2.
    history.UpdateCurrentState();
    state.value = 2;
    history.SaveState();
    DataModel::Objects::IConstAction* undo = editor->GetUndoAction();
    DataModel::Objects::IConstAction* redo = editor->GetRedoAction();
    ASSERT_NE(nullptr, undo);
    ASSERT_NE(nullptr, redo);
    EXPECT_STREQ("Undo", undo->GetInfo().GetName());
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    Audio::Plugin::Tests::CCountingListener redoChanges;
    redo->GetEnableChangedEventProvider().AddListener(&redoChanges);

    undo->Execute();
    // Still 2, because the undo has been posted and has not run yet.
    EXPECT_EQ(2, state.value);
    PumpRunLoop();
    EXPECT_EQ(1, state.value);
    EXPECT_TRUE(redo->IsEnabled());
    // Asks for at least one notification, not an exact number, since a single undo may announce
    // the change more than once.
    EXPECT_LE(1, redoChanges.count);

    // Chosen from the main menu, the undo runs after the menu has closed.
    menu.choose = "Redo";
    editor->OpenMenu();
    // OpenMenu has returned with "Redo" chosen, yet the value is still 1: the choice was posted
    // like any other execution.
    EXPECT_EQ(1, state.value);
    PumpRunLoop();
    EXPECT_EQ(2, state.value);
    // The listener is a local object, and the Connect below takes the redo action away, so it must
    // be removed while both exist.
    redo->GetEnableChangedEventProvider().RemoveListener(&redoChanges);

    // A new connection without history takes the actions away.
    connections.historyManager = nullptr;
    Connect();
    EXPECT_EQ(nullptr, editor->GetUndoAction());
    EXPECT_EQ(nullptr, editor->GetRedoAction());
}

TEST_F(EditorActions, ResetPresetMIDISettingsFollowsTheDefaultsAgain)
{
    Audio::Plugin::CMIDIController controller(2, 1);
    // All three flags start as false, so a flag that is true afterwards was set by the action.
    CGUIConnections::TFlag inputDefault(false), outputDefault(false), automationDefault(false);
    connections.midiController = &controller;
    connections.midiInputDefault = &inputDefault;
    connections.midiOutputDefault = &outputDefault;
    connections.automationOutputDefault = &automationDefault;
    Connect();
    const int saved = history.saved;
    editor->GetActions()->resetPresetMIDISettings.Execute();
    EXPECT_TRUE(inputDefault.GetValue());
    EXPECT_TRUE(outputDefault.GetValue());
    // The reset covers the input and output mappings and leaves the automation flag as it was.
    EXPECT_FALSE(automationDefault.GetValue());
    EXPECT_EQ(saved + 1, history.saved);
}

// The system's opener replaced by one that records what it is given.
class EditorPages : public EditorActions
{
protected:
    std::vector<std::string> Opened(size_t count) { return opener->Opened(count); }
    void SetUp() override
    {
        EditorActions::SetUp();
        opener = std::make_unique<OrvexTest::CFakeOpener>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the opener goes first, then the editor's fixture.
        opener.reset();
        EditorActions::TearDown();
    }
    std::unique_ptr<OrvexTest::CFakeOpener> opener;
};

TEST_F(EditorPages, PagesAndDocumentsOpenWithoutAShell)
{
    // A data folder whose name a shell would act on reaches the opener as one argument.
    const std::string odd = (scratch / "data $(touch pwned); x").string();
    std::filesystem::create_directories(odd + "/Legal");
    // The data folder is switched before Connect, so the manual and the legal folder are looked
    // for under the odd name.
    paths.SetData(odd.c_str());
    Connect();
    CAudioPluginSkinGUIActions& actions = *editor->GetActions();
    actions.openWebsite.Execute();
    Opened(1);
    editor->OpenSkinsWebPage();
    Opened(2);
    // The test writes no manual.pdf into this folder, yet its path is expected below: the action
    // passes the path on without asking whether the file is there.
    actions.openManual.Execute();
    Opened(3);
    actions.legalInformation.Execute();
    EXPECT_EQ((std::vector<std::string>{"https://test.example/?plugin",
                                        "https://test.example/Skins/?plugin", odd + "/manual.pdf",
                                        odd + "/Legal"}),
              Opened(4));
    // A command run by a shell would leave the file in its working folder, so both the scratch
    // folder and the current folder are checked.
    EXPECT_FALSE(std::filesystem::exists(scratch / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    // Without data paths there is nothing to open: the website opened after it is the next.
    connections.dataPaths = nullptr;
    Connect();
    actions.openManual.Execute();
    actions.openWebsite.Execute();
    const std::vector<std::string> opened = Opened(5);
    // Four earlier entries and the website make five. Had the manual action opened something, that
    // would be the fifth entry in place of the website.
    ASSERT_EQ(5u, opened.size());
    EXPECT_EQ("https://test.example/?plugin", opened.back());
}

} // namespace
