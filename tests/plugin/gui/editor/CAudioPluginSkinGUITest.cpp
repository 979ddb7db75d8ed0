/*
 * Drives the skin editor object of a plug-in through opening, closing, saving and restoring its
 * state, edits and mouse clicks, and checks what it announces. The fixture supplies an editor not
 * yet connected; a test first changes the default skin or the connections if it needs to, then
 * calls Connect and, in most cases, Open. Skin loads and unloads are counted from the start, so a
 * test can tell a reload from no reload by the total. Size and refresh notifications are posted to
 * the run loop, so tests pump it before they expect a count to rise.
 */
#include "tests/plugin/gui/editor/EditorTestSupport.h"

#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/ISkinUI.h"
#include "audio/plugin/CMIDIController.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "core/Core/IConstCapture.h"
#include "core/Core/TValue.h"
#include "core/Serialization/CMemDataObject.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/TestThread.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::EditorTests;
using Orvex::Audio::Plugin::Tests::CCountingListener;

namespace
{

// A capture source driven by the test: a gesture in the skin.
class CFakeCapture : public Core::IConstCapture
{
public:
    bool IsCaptured() const override { return captured; }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return begin; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return end; }
    void Begin()
    {
        // The flag changes before the event goes out, so a listener that asks IsCaptured from its
        // callback gets the new answer. End keeps the same order.
        captured = true;
        begin.Notify();
    }
    void End()
    {
        captured = false;
        end.Notify();
    }

private:
    bool captured = false;
    Core::CEventProvider begin;
    Core::CEventProvider end;
};

// Runs the run loop, its timers included, until the condition holds (or a hang guard's time).
bool RunUntil(const std::function<bool()>& condition)
{
    // Each polling step runs the loop for up to 10 ms and does not return early after a handled
    // source, so timers that fall due in that span can fire. PumpRunLoop passes a time of zero and
    // stops at the first pass that handles no source.
    return OrvexTest::WaitFor(condition, OrvexTest::kPatience,
                              [] { CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, false); });
}

// Host-side parameters made by the test.
class CParams : public IPluginParams
{
public:
    int GetCount() const override { return static_cast<int>(params.size()); }
    const DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>&
    GetAt(int index) const override
    {
        // The index is not checked; it must lie from 0 to GetCount() - 1.
        return *params[index];
    }
    DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>&
    GetMutableAt(int index) override
    {
        return *params[index];
    }
    // Held by pointer so that references handed out by GetAt stay valid when the vector grows.
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
};

// Adds to the editor fixture a loadable default skin and a counter of load changes. The skin file
// is written before the test body runs, so a test that wants another default skin overwrites it
// before opening.
class EditorObject : public CEditorFixture
{
protected:
    void SetUp() override
    {
        // The base creates the editor and the data folder, which the next two lines use.
        CEditorFixture::SetUp();
        WriteDataSkin("default.xml", GoodSkin());
        editor->GetSkinWindow().GetSkinLoadedChangedEventProvider().AddListener(&loads);
    }
    void TearDown() override
    {
        // Must come before the base TearDown, which deletes the editor and with it the event
        // provider. It also means that editor may not be null when a test ends.
        editor->GetSkinWindow().GetSkinLoadedChangedEventProvider().RemoveListener(&loads);
        CEditorFixture::TearDown();
    }

    NSView* EditorView() { return static_cast<NSView*>(editor->GetSystemHandle()); }

    // The editor's state in a memory stream.
    static void Save(const CAudioPluginSkinGUI& from, Serialization::CMemDataObject& stream)
    {
        // EXPECT rather than ASSERT: a failed save is reported, but the calling test goes on with
        // whatever the stream holds.
        EXPECT_TRUE(from.Serialize(stream));
    }

    // A state choosing a skin of the instance's own.
    static void OwnSkinState(Serialization::CMemDataObject& stream, const std::string& path)
    {
        // The flag must be written along with the path: a state with a path alone leaves the
        // choice as it was, as AStateWithoutTheFlagKeepsTheChoice shows.
        stream.WriteBool("useDefault", false);
        stream.WriteString("skinFile", path.c_str());
    }

    // Skin loaded-changed notifications: one at each load, one at each unload.
    CCountingListener loads;
};

TEST_F(EditorObject, OpensInTheHostViewAndClosesAgain)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    ASSERT_NE(EditorView(), nullptr);
    EXPECT_EQ(EditorView()->superview(), window->contentView());
    EXPECT_TRUE(SkinLoaded());
    EXPECT_TRUE(EditorAlerts().empty());
    EXPECT_EQ(editor->GetSkinFile().GetString(), FactorySkin());
    const Core::C2DPoint size = editor->GetSize();
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
    // The isolation widget has to match the size the editor reports to the host, on both axes.
    EXPECT_EQ(editor->GetIsolationWidget().GetSize().x, size.x);
    EXPECT_EQ(editor->GetIsolationWidget().GetSize().y, size.y);

    editor->Close();
    EXPECT_EQ(editor->GetSystemHandle(), nullptr);
    EXPECT_FALSE(editor->GetSkinWindow().HasSystemObject());
    EXPECT_FALSE(SkinLoaded());

    // Open again after closing: the skin loads anew.
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_TRUE(SkinLoaded());
    // Load at the first opening, unload at the close, load at the second opening: 1 + 1 + 1 = 3.
    EXPECT_EQ(loads.count, 3);
}

TEST_F(EditorObject, TheSkinSeesThePluginVariables)
{
    // Replaces the default skin written by SetUp. The variable in the name attribute should come
    // out as the product name of the fixture's connections.
    WriteDataSkin("default.xml", GoodSkin("name=\"$PLUGIN_NAME$\""));
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Test Phaser");
}

TEST_F(EditorObject, OpeningWithoutAHostViewFails)
{
    Connect();
    EXPECT_FALSE(editor->Open(nullptr));
    EXPECT_EQ(editor->GetSystemHandle(), nullptr);
    // Not even a load followed by an unload may happen, as that would count 2.
    EXPECT_EQ(loads.count, 0);
}

TEST_F(EditorObject, OpeningInAnotherViewMovesTheEditorWithoutReloading)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    NSView* first = EditorView();
    NSWindow* other = MakeWindow(NSMakeRect(0, 0, 400, 300), NSTitledWindowMask);
    ASSERT_TRUE(editor->Open(other->contentView()));
    // The same view object must be moved, not a new one made in the other window.
    EXPECT_EQ(EditorView(), first);
    EXPECT_EQ(EditorView()->superview(), other->contentView());
    // A reload would add an unload and a load and give 3.
    EXPECT_EQ(loads.count, 1);
    EXPECT_TRUE(SkinLoaded());
}

TEST_F(EditorObject, ConnectingOrDisconnectingClosesAnOpenEditor)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    // Passes the very same connections object again; setting connections closes the editor even
    // when nothing about them differs.
    Connect();
    EXPECT_EQ(editor->GetSystemHandle(), nullptr);
    EXPECT_FALSE(SkinLoaded());

    ASSERT_TRUE(editor->Open(Host()));
    editor->SetGUIConnections(nullptr);
    EXPECT_EQ(editor->GetSystemHandle(), nullptr);
    EXPECT_FALSE(SkinLoaded());
    EXPECT_EQ(editor->GetConnections().GetDefaultSettings(), nullptr);
}

TEST_F(EditorObject, TheGlobalSkinIsStoredAsAFlagOnly)
{
    Connect();
    Serialization::CMemDataObject stream;
    Save(*editor, stream);
    bool useDefault = false;
    EXPECT_TRUE(stream.ReadBool("useDefault", useDefault));
    EXPECT_TRUE(useDefault);
    char* path = nullptr;
    // The read must fail and leaves path null, so there is nothing to delete here.
    EXPECT_FALSE(stream.ReadString("skinFile", path));
    int version = 0;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_EQ(version, 2);
}

TEST_F(EditorObject, OwnSkinPathsAreStoredRelativeToTheDataFolderWhenInsideIt)
{
    const std::string inside = WriteModuleSkin("own.xml", GoodSkin());
    const std::string outside = WriteScratch("outside.xml", GoodSkin());
    struct Case
    {
        std::string chosen;
        std::string stored;
    };
    // The first case chooses the absolute path of a skin below the module's data folder and
    // expects "Skins/<test name>/own.xml" to be stored. The second lies in the scratch folder,
    // outside it, and is stored unchanged.
    const Case cases[] = {{moduleDataFolder + "/" + inside, inside}, {outside, outside}};
    Connect();
    for (const Case& entry : cases)
    {
        Serialization::CMemDataObject given;
        OwnSkinState(given, entry.chosen);
        ASSERT_TRUE(editor->DeSerialize(given));
        EXPECT_FALSE(editor->IsUsingDefaultSkin());
        EXPECT_EQ(editor->GetSkinFile().GetString(), entry.chosen);

        Serialization::CMemDataObject written;
        Save(*editor, written);
        char* path = nullptr;
        ASSERT_TRUE(written.ReadString("skinFile", path));
        EXPECT_EQ(std::string(path), entry.stored);
        // ReadString hands over an array that the caller must delete.
        delete[] path;

        // Another editor reads it back as the absolute path.
        CAudioPluginSkinGUI reader;
        reader.SetGUIConnections(&connections);
        ASSERT_TRUE(reader.DeSerialize(written));
        EXPECT_FALSE(reader.IsUsingDefaultSkin());
        EXPECT_EQ(reader.GetSkinFile().GetString(), entry.chosen);
        reader.SetGUIConnections(nullptr);
    }
}

TEST_F(EditorObject, AStateWithoutTheFlagKeepsTheChoice)
{
    Connect();
    Serialization::CMemDataObject given;
    // The file does not exist, which does not matter: without the flag the path is passed over,
    // yet reading still succeeds.
    given.WriteString("skinFile", "/elsewhere/skin.xml");
    ASSERT_TRUE(editor->DeSerialize(given));
    EXPECT_TRUE(editor->IsUsingDefaultSkin());
    EXPECT_EQ(editor->GetSkinFile().GetString(), FactorySkin());
}

TEST_F(EditorObject, AStateReadWhileClosedLoadsOnlyAtTheNextOpen)
{
    const std::string own = WriteScratch("own.xml", GoodSkin("name=\"Own\""));
    Connect();
    Serialization::CMemDataObject given;
    OwnSkinState(given, own);
    ASSERT_TRUE(editor->DeSerialize(given));
    EXPECT_EQ(loads.count, 0);

    ASSERT_TRUE(editor->Open(Host()));
    // Exactly one load: the default skin is not loaded first and then replaced.
    EXPECT_EQ(loads.count, 1);
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Own");
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
}

TEST_F(EditorObject, AStateWithAnotherSkinReloadsAnOpenEditor)
{
    const std::string own = WriteScratch("own.xml", GoodSkin("name=\"Own\""));
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    ASSERT_EQ(loads.count, 1);

    // The same choice again reloads nothing.
    Serialization::CMemDataObject same;
    same.WriteBool("useDefault", true);
    ASSERT_TRUE(editor->DeSerialize(same));
    EXPECT_EQ(loads.count, 1);

    Serialization::CMemDataObject given;
    OwnSkinState(given, own);
    ASSERT_TRUE(editor->DeSerialize(given));
    // One load from opening, then an unload of the old skin and a load of the new one.
    EXPECT_EQ(loads.count, 3);
    EXPECT_TRUE(SkinLoaded());
    EXPECT_STREQ(editor->GetSkinWindow().GetSkinName(), "Own");
}

TEST_F(EditorObject, SizeChangesAreAnnouncedAfterTheyHappened)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    // Handles whatever opening has posted, so that the listener added next counts the SetSize call
    // alone.
    PumpRunLoop();
    CCountingListener resized;
    editor->GetSizeChangedEventProvider().AddListener(&resized);
    editor->GetSkinWindow().SetSize(Core::C2DPoint(200, 150));
    EXPECT_EQ(editor->GetIsolationWidget().GetSize().x, 200);
    EXPECT_EQ(editor->GetIsolationWidget().GetSize().y, 150);
    // The widget already has its new size while the announcement still waits in the run loop. A
    // listener can therefore read the final size when it is called.
    EXPECT_EQ(resized.count, 0);
    PumpRunLoop();
    EXPECT_EQ(resized.count, 1);
    EXPECT_EQ(editor->GetSize().x, 200);
    editor->GetSizeChangedEventProvider().RemoveListener(&resized);
}

TEST_F(EditorObject, APostedSizeNotificationOutlivedByItsEditorDoesNothing)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    // Posts a notification that is deliberately left waiting when the editor is deleted; the pump
    // below then delivers it with no editor left.
    editor->GetSkinWindow().SetSize(Core::C2DPoint(210, 150));
    delete editor;
    editor = nullptr;
    PumpRunLoop();
    // TearDown needs an editor to work on, and the plug-in state holds its own pointer, which must
    // be moved to the new object as well.
    editor = new CAudioPluginSkinGUI();
    state.editor = editor;
}

TEST_F(EditorObject, RefreshesAnnounceStateChangesOnlyWhileOpen)
{
    Connect();
    CCountingListener changed;
    editor->GetStateChangedEventProvider().AddListener(&changed);
    editor->GetSkinWindow().GetRefreshCommand()->Execute();
    PumpRunLoop();
    EXPECT_EQ(changed.count, 0);

    ASSERT_TRUE(editor->Open(Host()));
    PumpRunLoop();
    // Opening may announce changes of its own; they are pumped out and dropped from the count.
    changed.count = 0;
    editor->GetSkinWindow().GetRefreshCommand()->Execute();
    EXPECT_EQ(changed.count, 0);
    PumpRunLoop();
    EXPECT_EQ(changed.count, 1);
    editor->NotifyStateChanged();
    // Unlike the refresh command, NotifyStateChanged reaches the listener at once, without the run
    // loop.
    EXPECT_EQ(changed.count, 2);
    editor->GetStateChangedEventProvider().RemoveListener(&changed);
}

TEST_F(EditorObject, VisibilityAndBoundsGoToTheEditorView)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    // Open leaves the editor hidden; the host has to show it.
    EXPECT_FALSE(editor->GetIsolationWidget().IsVisible());
    editor->SetVisible(true);
    EXPECT_TRUE(editor->GetIsolationWidget().IsVisible());
    // Position and size, not two corners: x 5, y 6, width 100, height 90.
    editor->SetBounds(Core::C2DRectangle(5, 6, 100, 90));
    EXPECT_EQ(editor->GetIsolationWidget().GetPosition().x, 5);
    EXPECT_EQ(editor->GetIsolationWidget().GetPosition().y, 6);
    EXPECT_EQ(editor->GetSize().x, 100);
    EXPECT_EQ(editor->GetSize().y, 90);
    editor->Repaint();
    EXPECT_STREQ(editor->GetInfoText(), "");
    EXPECT_FLOAT_EQ(editor->GetOpacity(), 1.0f);
}

TEST_F(EditorObject, OpeningRecordsTheStateInTheCurrentHistoryStep)
{
    Connect();
    history.SaveState();
    history.saved = 0;
    // The step saved above holds 0. Opening should rewrite that step with 4, without a SaveState
    // call and without adding a second step.
    state.value = 4;
    ASSERT_TRUE(editor->Open(Host()));
    EXPECT_EQ(history.saved, 0);
    EXPECT_EQ(history.GetCount(), 1);
    // The one step holds the value at opening.
    state.value = 9;
    history.SaveState();
    history.Undo();
    // Undo goes from the step holding 9 back to the first one. A result of 0 would mean that
    // opening had not updated it.
    EXPECT_EQ(state.value, 4);
}

TEST_F(EditorObject, StateAskedOnAnotherThreadIsTransferredOnTheWindowThread)
{
    const std::string own = WriteScratch("own.xml", GoodSkin());
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    Serialization::CMemDataObject given;
    OwnSkinState(given, own);
    Serialization::CMemDataObject written;
    OrvexTest::CTestThread worker("the state transfers on the window thread ended",
                                  [&]
                                  {
                                      editor->DeSerialize(given);
                                      editor->Serialize(written);
                                  });
    // The worker is held up in both calls until this thread runs the transfers, so joining must
    // keep pumping the run loop; a plain join would never end.
    worker.Join(
        []
        {
            PumpRunLoop();
            std::this_thread::yield();
        });
    EXPECT_FALSE(editor->IsUsingDefaultSkin());
    EXPECT_TRUE(SkinLoaded());
    char* path = nullptr;
    ASSERT_TRUE(written.ReadString("skinFile", path));
    EXPECT_EQ(std::string(path), own);
    delete[] path;
}

TEST_F(EditorObject, TheEditorClosesWhileAStateTransferWaitsForTheWindowThread)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    Serialization::CMemDataObject written;
    // Written by the worker and polled by this thread, hence atomic; 0 means the worker has not
    // started. The id is set just before Serialize, so a blocked worker is taken to be waiting in
    // the transfer.
    std::atomic<pid_t> workerId(0);
    OrvexTest::CTestThread worker("the transfer ended",
                                  [&]
                                  {
                                      workerId = OrvexTest::ThreadId();
                                      editor->Serialize(written);
                                  });
    // Once the transfer waits for this thread, close: the closing must not wait for the
    // transfer, which only this thread can run.
    EXPECT_TRUE(
        OrvexTest::WaitFor([&] { return workerId != 0 && OrvexTest::IsBlocked(workerId); }));
    editor->Close();
    worker.Join(
        []
        {
            PumpRunLoop();
            std::this_thread::yield();
        });
    EXPECT_EQ(editor->GetSystemHandle(), nullptr);
    bool useDefault = false;
    // The transfer still runs after the close and writes a full state, here seen by its flag.
    EXPECT_TRUE(written.ReadBool("useDefault", useDefault));
}

TEST_F(EditorObject, ASkinGetsOnlyTheEditorActionsItRefersTo)
{
    const char* const names[] = {"OpenMenu",    "DisplayAbout", "OpenManual",
                                 "OpenWebsite", "Undo",         "Redo",
                                 "LoadPreset",  "SavePreset",   "ResetPresetMIDISettings"};
    const std::string referring =
        WriteScratch("actions.xml", "<SKIN light_mode=\"false\" width=\"120\" height=\"80\">"
                                    "<INVISIBLE_ACTION_BUTTON action_id=\"DisplayAbout\" "
                                    "width=\"10\" height=\"10\"/><INVISIBLE_ACTION_BUTTON "
                                    "action_id=\"Undo\" width=\"10\" height=\"10\"/></SKIN>");
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    for (const char* name : names)
    {
        // The default skin refers to no action, so none of the nine may be present.
        EXPECT_EQ(editor->GetSkinWindow().GetGUISkinData().GetModel().GetObjects().Find(name),
                  nullptr)
            << name;
    }

    Serialization::CMemDataObject given;
    OwnSkinState(given, referring);
    ASSERT_TRUE(editor->DeSerialize(given));
    ASSERT_TRUE(SkinLoaded());
    for (const char* name : names)
    {
        // Two of the nine names are used by the buttons of this skin; the other seven must stay
        // absent.
        const bool referred = std::string(name) == "DisplayAbout" || std::string(name) == "Undo";
        EXPECT_EQ(editor->GetSkinWindow().GetGUISkinData().GetModel().GetObjects().Find(name) !=
                      nullptr,
                  referred)
            << name;
    }
}

TEST_F(EditorObject, AnEditMarkedAsChangedSavesOneHistoryStateWhenItEnds)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    history.saved = 0;
    // Taken after opening, since the reference belongs to the skin that is loaded now.
    SkinEngine::ISkinUI& skin = *editor->GetSkinWindow().GetSkinData();
    CFakeCapture gesture;
    skin.AddCaptureSource(&gesture);
    // An edit without a change mark saves nothing.
    gesture.Begin();
    gesture.End();
    EXPECT_EQ(history.saved, 0);
    gesture.Begin();
    editor->GetSkinWindow().GetChangeMarkingCommand()->Execute();
    EXPECT_EQ(history.saved, 0);
    gesture.End();
    EXPECT_EQ(history.saved, 1);
    gesture.Begin();
    gesture.End();
    // The mark was used up by the save before, so a further edit without one adds nothing.
    EXPECT_EQ(history.saved, 1);
    // The gesture is a local and the skin outlives it, so it must be taken out before the test
    // returns.
    skin.RemoveCaptureSource(&gesture);
}

TEST_F(EditorObject, AMappingChangedDuringAnEditInTheSkinMakesTheMappingsTheInstancesOwn)
{
    CParams inputs;
    inputs.params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
    inputs.params.back()->GetInfo().SetName("Gain");
    CParams outputs;
    CMIDIController midi(1, 0);
    Core::TValue<bool> inputDefault(true);
    // The connections are completed before Connect hands them to the editor.
    connections.inputParams = &inputs;
    connections.outputParams = &outputs;
    connections.midiController = &midi;
    connections.midiInputDefault = &inputDefault;
    WriteDataSkin("default.xml", "<SKIN><PARAM_TOOLTIP param_id=\"midi.input0.cc\"/></SKIN>");
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    ASSERT_TRUE(SkinLoaded());
    CCountingListener changed;
    editor->GetStateChangedEventProvider().AddListener(&changed);
    PumpRunLoop();
    changed.count = 0;

    IMIDICCSetting& mapping = midi.GetInputCCSettings().GetMutableAt(0);
    mapping.SetControlNumber(5);
    // The skin hears of it at its proxy's next tick.
    EXPECT_TRUE(RunUntil([&] { return changed.count >= 1; })) << "the state never changed";
    // Outside an edit a changed mapping is announced as a state change, but the mappings still
    // count as the defaults.
    EXPECT_TRUE(inputDefault.GetValue());
    EXPECT_EQ(changed.count, 1);

    CFakeCapture gesture;
    SkinEngine::ISkinUI& skin = *editor->GetSkinWindow().GetSkinData();
    skin.AddCaptureSource(&gesture);
    gesture.Begin();
    // The same kind of change, now between Begin and End, must clear the flag while the gesture is
    // still running.
    mapping.SetControlNumber(6);
    EXPECT_TRUE(RunUntil([&] { return !inputDefault.GetValue(); }))
        << "the mappings stayed the defaults";
    gesture.End();
    skin.RemoveCaptureSource(&gesture);
    editor->GetStateChangedEventProvider().RemoveListener(&changed);
    // The parameters, the controller and the flag are locals that vanish before TearDown deletes
    // the editor, so it is closed while they still exist.
    editor->Close();
}

NSEvent* Click(NSEventType type, NSWindow* window, NSUInteger flags = 0)
{
    // The location is in window coordinates, which Cocoa measures from the lower left corner, so y
    // grows upwards.
    return NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(10, 190), flags, 0, window->windowNumber(), nullptr, 0, 1, 1.0f);
}

void Send(NSView* view, const char* selector, NSEvent* event)
{
    // Calls the handler on the view directly by its selector, so the window takes no part in
    // choosing the view that gets the event.
    objc_msgSend<void(id)>(view, sel_registerName(selector), reinterpret_cast<id>(event));
}

TEST_F(EditorObject, ARightOrControlClickOnTheSkinWindowRunsTheContextMenuCommand)
{
    Connect();
    ASSERT_TRUE(editor->Open(Host()));
    CCountingListener menu;
    editor->GetSkinWindow().SetContextMenuCommand(&menu);
    NSView* view = editor->GetSkinWindow().GetSystemHandle();
    Send(view, "rightMouseDown:", Click(NSRightMouseDown, window));
    Send(view, "rightMouseUp:", Click(NSRightMouseUp, window));
    // Pressing and releasing together run the command once, not once each.
    EXPECT_EQ(menu.count, 1);
    Send(view, "mouseDown:", Click(NSLeftMouseDown, window));
    Send(view, "mouseUp:", Click(NSLeftMouseUp, window));
    EXPECT_EQ(menu.count, 1);
    Send(view, "mouseDown:", Click(NSLeftMouseDown, window, NSControlKeyMask));
    Send(view, "mouseUp:", Click(NSLeftMouseUp, window, NSControlKeyMask));
    EXPECT_EQ(menu.count, 2);
    // The command is a local listener, so the window must let go of it before the test returns.
    editor->GetSkinWindow().SetContextMenuCommand(nullptr);
}

} // namespace
