/*
 * Tests the settings dialog as a whole: which tabs it gets, its size, how it closes and what it
 * remembers. CWorkingCopies owns the objects being edited and the dialog receives their addresses,
 * so the copies are declared first and outlive it. A modal run is steered from inside: the fixture
 * registers RespondToModal, which passes the window to the action a test has stored. ShowModal
 * then returns whatever that action led to.
 */
#include "audio/plugin/gui/settings/CPluginSettingsDialog.h"

#include "SettingsPaneFixture.h"
#include "audio/plugin/CAutomationSettings.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDICCSettings.h"
#include "core/Serialization/CMemDataObject.h"
#include "datamodel/CCaptureText.h"

#include <AppKit/NSTabView.h>

#include <functional>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

// A function-local static, handed out by reference, lets the plain responder function reach a
// test's lambda. It outlives a single test, so TearDown empties it.
std::function<void(NSWindow*)>& ModalAction()
{
    static std::function<void(NSWindow*)> action;
    return action;
}

// With no action stored the window is left untouched.
void RespondToModal(NSWindow* window, void*)
{
    if (ModalAction())
        ModalAction()(window);
}

// Builds a key press addressed to the given window by its number, with the Escape character as its
// text.
NSEvent* EscapeEvent(NSWindow* window)
{
    return NSEvent::
        keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
            NSKeyDown, NSMakePoint(0, 0), 0, 0, window->windowNumber(), nullptr,
            NSString::stringWithUTF8String("\x1b"), NSString::stringWithUTF8String("\x1b"), NO, 53);
}

// The working objects of one opening, as the editor makes them.
struct CWorkingCopies
{
    // Each count sizes both the parameters and their mappings, so the row counts match; automation
    // has a count of its own.
    CWorkingCopies(int inputs, int outputs, int automations)
        : inputParams(inputs), outputParams(outputs), input(inputs), output(outputs),
          automation(automations)
    {
    }
    CTestParams inputParams;
    CTestParams outputParams;
    CMIDICCSettings input;
    CMIDICCSettings output;
    CAutomationSettings automation;
    CMIDICCMessage lastMessage;
    DataModel::CCaptureText skinPath{"skin.xml"};
    Core::TValue<double> rate{50.0};
    Core::TValue<bool> useGlobalSkin{false};
};

// Adds the modal responder and the dialog factory to the pane fixture.
class PluginSettingsDialogTest : public SettingsPaneTest
{
protected:
    void SetUp() override
    {
        SettingsPaneTest::SetUp();
        OrvexDisplaySetModalResponder(&RespondToModal, nullptr);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp. The stored action may hold references to locals of the
        // finished test, so it is dropped here before another test could run it.
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        ModalAction() = nullptr;
        SettingsPaneTest::TearDown();
    }

    // Builds the dialog in one of its two forms: the global one gets the refresh rate and no skin
    // switch, the other the reverse. The window is created hidden inside the host. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    std::unique_ptr<CPluginSettingsDialog> MakeDialog(CWorkingCopies& copies, bool global)
    {
        std::unique_ptr<CPluginSettingsDialog> dialog(new CPluginSettingsDialog(
            &copies.lastMessage, &copies.skinPath, &copies.inputParams, &copies.input,
            &copies.outputParams, &copies.output, &copies.automation,
            global ? &copies.rate : nullptr, global ? nullptr : &copies.useGlobalSkin, nullptr,
            nullptr, nullptr));
        dialog->SetVisible(false);
        EXPECT_TRUE(dialog->CreateInWidget(host.GetContentWidget()));
        return dialog;
    }

    // Asks the native tab view, so it counts the tabs really added and not what the dialog
    // believes it has.
    static NSInteger TabCount(CPluginSettingsDialog& dialog)
    {
        return static_cast<NSTabView*>(static_cast<id>(dialog.GetTabWidget().GetSystemHandle()))
            ->numberOfTabViewItems();
    }
};

TEST_F(PluginSettingsDialogTest, TabsFollowTheMappingCollections)
{
    // General is there in all cases; inputs add one tab, and outputs add two, their own and
    // automation. So 2/3/3 gives 1 + 1 + 2 = 4 and 2/0/3 gives 2, while 0/0/5 gives 1: automation
    // settings without outputs add no tab.
    const struct
    {
        int inputs, outputs, automations;
        NSInteger tabs;
    } cases[] = {{2, 3, 3, 4}, {0, 3, 3, 3}, {2, 0, 3, 2}, {0, 0, 5, 1}};
    for (const auto& c : cases)
    {
        CWorkingCopies copies(c.inputs, c.outputs, c.automations);
        std::unique_ptr<CPluginSettingsDialog> dialog = MakeDialog(copies, true);
        EXPECT_EQ(TabCount(*dialog), c.tabs) << c.inputs << " " << c.outputs;
        EXPECT_EQ(dialog->GetTabWidget().GetSelectedTab(), 0) << "General comes first";
        // Both MIDI panes exist and know their direction even when their tab is missing.
        EXPECT_TRUE(dialog->GetMIDIOutputPane().IsOutput());
        EXPECT_FALSE(dialog->GetMIDIInputPane().IsOutput());
    }
}

TEST_F(PluginSettingsDialogTest, ADialogNeverCreatedConnectsNothingAndGoesQuietly)
{
    CWorkingCopies copies(1, 1, 1);
    // Constructed directly, without CreateInWidget, so the calls below and the destructor run
    // without a window.
    CPluginSettingsDialog dialog(&copies.lastMessage, &copies.skinPath, &copies.inputParams,
                                 &copies.input, &copies.outputParams, &copies.output,
                                 &copies.automation, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(dialog.ShowModal()) << "no window: the modal run returns at once";
    Serialization::CMemDataObject state;
    EXPECT_TRUE(dialog.Serialize(state));
    EXPECT_TRUE(dialog.GetMIDIInputPane().GetRows().empty());
}

TEST_F(PluginSettingsDialogTest, TheWindowIsAsLargeAsItsLayout)
{
    CWorkingCopies copies(1, 1, 1);
    std::unique_ptr<CPluginSettingsDialog> dialog = MakeDialog(copies, false);
    // The tab widget (a page in the tab view's frame) in a margin of 4, the button row below it;
    // every page as large as the largest page's content (at most 665 x 510), which fills it.
    const Core::C2DPoint tab = dialog->GetTabWidget().GetSize();
    EXPECT_EQ(dialog->GetClientSize().width, 4 + tab.x + 4);
    // Apart from the tab widget, the height is 4 + 4 + 29 + 4 = 41, where 29 is the button row of
    // 25 with 2 above and below.
    EXPECT_EQ(dialog->GetClientSize().height, 4 + tab.y + 4 + (2 + 25 + 2) + 4);
    for (GUI::Widgets::CScrollablePane* page :
         {static_cast<GUI::Widgets::CScrollablePane*>(&dialog->GetMIDIInputPane()),
          static_cast<GUI::Widgets::CScrollablePane*>(&dialog->GetMIDIOutputPane())})
    {
        // The tab view gives each page the size it was fitted to.
        const Core::C2DPoint area = dialog->GetTabWidget().GetPageArea();
        EXPECT_EQ(page->GetSize().x, area.x);
        EXPECT_EQ(page->GetSize().y, area.y);
        EXPECT_LE(page->GetSize().x, 665);
        EXPECT_LE(page->GetSize().y, 510);
        ASSERT_NE(page->GetContentWidget(), nullptr);
        // The content may be larger than the page, which then scrolls, but never smaller, so no
        // part of the page is left uncovered.
        EXPECT_GE(page->GetContentWidget()->GetSize().x, page->GetSize().x);
        EXPECT_GE(page->GetContentWidget()->GetSize().y, page->GetSize().y);
    }
    EXPECT_LT(tab.y, 540) << "a page of one row keeps the full height";
    EXPECT_EQ(dialog->GetNativeWindow()->styleMask(),
              NSUInteger(NSTitledWindowMask | NSClosableWindowMask));
    EXPECT_EQ(dialog->GetNativeWindow()->parentWindow(), host.GetNativeWindow());
}

TEST_F(PluginSettingsDialogTest, OnlyOkAnswersTrue)
{
    const struct
    {
        const char* how;
        // Called from within the modal run. Escape is posted to the end of the event queue instead
        // of calling a handler, so it takes the same way as a real key press.
        std::function<void(CPluginSettingsDialog&, NSWindow*)> close;
        bool result;
    } cases[] = {
        {"Ok", [](CPluginSettingsDialog& d, NSWindow*) { d.GetOkButton().Click(); }, true},
        {"Cancel", [](CPluginSettingsDialog& d, NSWindow*) { d.GetCancelButton().Click(); }, false},
        {"Escape",
         [](CPluginSettingsDialog&, NSWindow* w) { NSApp->postEvent_atStart(EscapeEvent(w), NO); },
         false},
        {"close box", [](CPluginSettingsDialog&, NSWindow* w) { w->close(); }, false},
    };
    for (const auto& c : cases)
    {
        // Each way of closing needs a new dialog, because the window is gone once ShowModal
        // returns.
        CWorkingCopies copies(1, 1, 1);
        std::unique_ptr<CPluginSettingsDialog> dialog = MakeDialog(copies, false);
        dialog->SetVisible(true);
        ModalAction() = [&](NSWindow* window) { c.close(*dialog, window); };
        EXPECT_EQ(dialog->ShowModal(), c.result) << c.how;
        EXPECT_FALSE(dialog->IsRunningModally()) << c.how;
        EXPECT_FALSE(dialog->HasSystemObject()) << c.how;
    }
}

TEST_F(PluginSettingsDialogTest, TheStateRemembersTheSelectedTab)
{
    Serialization::CMemDataObject state;
    {
        // The first dialog is destroyed at the end of this block, so the tab can reach the second
        // one through the saved state alone.
        CWorkingCopies copies(1, 1, 1);
        std::unique_ptr<CPluginSettingsDialog> dialog = MakeDialog(copies, false);
        dialog->GetTabWidget().SelectTab(2);
        EXPECT_TRUE(dialog->Serialize(state));
    }
    // Starting from -1, a value that was not read cannot pass for version 0 or for a tab.
    int version = -1;
    int tab = -1;
    EXPECT_TRUE(state.ReadInt("v", version));
    EXPECT_TRUE(state.ReadInt("tab", tab));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(tab, 2);

    CWorkingCopies copies(1, 1, 1);
    std::unique_ptr<CPluginSettingsDialog> reopened = MakeDialog(copies, false);
    EXPECT_TRUE(reopened->DeSerialize(state));
    EXPECT_EQ(reopened->GetTabWidget().GetSelectedTab(), 2);

    // Only "General" here: tab 3 selects nothing.
    Serialization::CMemDataObject far;
    // A tab number that does not exist is no error: the state is accepted and the selection stays
    // on tab 0.
    far.WriteInt("v", 0);
    far.WriteInt("tab", 3);
    CWorkingCopies none(0, 0, 0);
    std::unique_ptr<CPluginSettingsDialog> small = MakeDialog(none, true);
    EXPECT_TRUE(small->DeSerialize(far));
    EXPECT_EQ(TabCount(*small), 1);
    EXPECT_EQ(small->GetTabWidget().GetSelectedTab(), 0);

    Serialization::CMemDataObject empty;
    // A state without the expected entries is refused.
    EXPECT_FALSE(small->DeSerialize(empty));
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests
