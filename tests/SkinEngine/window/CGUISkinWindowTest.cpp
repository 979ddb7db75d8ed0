/*
 * Drives a CGUISkinWindow inside a real Cocoa window while a fake builder runs a script in place
 * of parsing a skin file. The main fixture installs an alert recorder and a default script; a test
 * then calls OpenSkin and checks the parameter "gain", the builder's journal, the recorded alerts
 * and the listener counts. Saved state goes in through DeSerialize and comes back through
 * Serialize, which shows what a window keeps while no skin is loaded. Relayed state changes arrive
 * only when a test pumps the run loop. A second, smaller fixture has no builder and covers that
 * failure.
 */
#include "SkinEngine/CGUISkinWindow.h"
#include "SkinEngine/SkinWindowCaptureValueWrapperInstances.h"
#include "tests/SkinEngine/window/SkinWindowFakes.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "SkinEngine/FindDynamicObject.h"
#include "core/Core/TCommand.h"
#include "core/Serialization/CMemDataObject.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "graphics/C2DGraphicsBase.h"
#include "gui/CWidgetAdapter.h"

#include <CoreFoundation/CFRunLoop.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::SkinEngine;
using Orvex::SkinEngine::Tests::CFakeSkinUIBuilder;

namespace
{

// Target for TCommand listeners: each notification adds one, so a test can tell a missing event
// from a doubled one. The count is a plain int and suits events notified on the test's own thread.
struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};

// Holds copies of an alert's strings, so a test can read them after the alert itself is gone.
struct ShownAlert
{
    std::string title;
    std::string text;
};

// Stands in for the user. The context must be the same vector type that was passed to
// OrvexDisplaySetAlertResponder, since it is cast back unchecked. Answering with the first button
// lets the code that raised the alert carry on without waiting.
NSInteger RecordAlert(NSAlert* alert, void* context)
{
    static_cast<std::vector<ShownAlert>*>(context)->push_back(
        {alert->messageText()->UTF8String(), alert->informativeText()->UTF8String()});
    return NSAlertFirstButtonReturn;
}

// Handles what is already queued on the current run loop and returns how many sources ran. With a
// timeout of 0 a pass does not wait, and the true flag ends it after one source, so the loop stops
// at the first pass that handled none.
int PumpRunLoop()
{
    int handled = 0;
    while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
    {
        ++handled;
    }
    return handled;
}

// A skin whose model holds one persistent parameter "gain" (default 0.5).
bool PersistentGainSkin(ISkinWindow& window, CoreUtilities::CMemMessageLog&)
{
    ISkinModel& model = window.GetSkinData()->GetSkinModel();
    DataModel::Objects::CCaptureParam* gain = new DataModel::Objects::CCaptureParam();
    // The tests store gains between 0.1 and 0.9, which fit under this maximum.
    gain->GetInfo().SetMax(1.0f);
    gain->GetInfo().SetDefault(0.5f);
    gain->SetValue(0.5f);
    // The parameter has to be in the model before it can be made persistent by the same name. A
    // false from either call becomes the parse's answer and fails the load.
    return model.AddParam("gain", gain, 1, 1) && model.MakePersistent("gain", false);
}

// A background that notes its destruction.
class CBackground : public Graphics::C2DGraphicsBase
{
public:
    // The counter is held by reference and written by the destructor, so it must outlive the
    // background.
    explicit CBackground(int& deleted) : deleted(deleted) {}
    ~CBackground() override { ++deleted; }
    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return false; }
    int& deleted;
};

// The builder member registers itself when the fixture is constructed and unregisters when it is
// destroyed, so it is in place throughout SetUp, the test and TearDown.
class CGUISkinWindowTest : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        GUITest::CocoaTest::SetUp();
        OrvexDisplaySetAlertResponder(&RecordAlert, &alerts);
        parent = GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
        // The factory refers to this member and does not copy it, so a script assigned later in a
        // test takes effect at the next parse.
        builder.script = &PersistentGainSkin;
        skinWindow = new CGUISkinWindow();
    }
    void TearDown() override
    {
        // A test that deletes the window itself sets the pointer to null, which makes this a
        // no-op.
        delete skinWindow;
        // Drains what the window left queued, so that it cannot run in the middle of a later test.
        PumpRunLoop();
        // The responder points at this fixture's alerts and has to be taken out before they are
        // destroyed.
        OrvexDisplaySetAlertResponder(nullptr, nullptr);
        GUITest::CocoaTest::TearDown();
    }

    // Looks the parameter up afresh on each call and gives null when no skin is loaded. Do not
    // keep the pointer across an unload or a reload, because the model's objects go with the skin.
    TParamObject* Gain()
    {
        return FindDynamicObject<TParamObject>(skinWindow->GetGUISkinData().GetModel().GetObjects(),
                                               "gain", false);
    }

    // A stored window state holding gain = value.
    static void WriteState(Serialization::CMemDataObject& stream, float value)
    {
        CSkinModel::CState state;
        state.AddParamState("gain", value);
        // Version 2 nests the state under "state"; version 1 puts the same items at the top level.
        stream.WriteInt("version", 2);
        stream.WriteObject("state", state);
    }

    // Reads the stored gain by writing the window out and parsing the result. The answer -1 lies
    // outside the values the tests use and stands for an empty state. Only the first entry is
    // read, which is enough because the scripts make a single parameter persistent.
    static float StoredGain(const CGUISkinWindow& skin)
    {
        Serialization::CMemDataObject stream;
        EXPECT_TRUE(skin.Serialize(stream));
        CSkinModel::CState state;
        EXPECT_TRUE(stream.ReadObject("state", state));
        return state.GetParamStates().empty() ? -1.0f : state.GetParamStates()[0].GetValue();
    }

    CFakeSkinUIBuilder builder;
    std::vector<ShownAlert> alerts;
    GUI::IWidget* parent = nullptr;
    // Owned by the fixture; a test that deletes it must also set it to null.
    CGUISkinWindow* skinWindow = nullptr;
};

TEST_F(CGUISkinWindowTest, OpeningLoadsTheSkinAndAppliesTheSavedState)
{
    Serialization::CMemDataObject saved;
    WriteState(saved, 0.7f);
    EXPECT_TRUE(skinWindow->DeSerialize(saved)) << "a state read while nothing is loaded waits";
    CCounter loadedChanges;
    Core::TCommand<CCounter> listener(&loadedChanges, &CCounter::Count);
    skinWindow->GetSkinLoadedChangedEventProvider().AddListener(&listener);

    EXPECT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));

    EXPECT_TRUE(skinWindow->IsSkinLoaded());
    EXPECT_EQ(loadedChanges.count, 1);
    EXPECT_EQ(builder.journal, (std::vector<std::string>{"parse /skins/a.xml", "reset"}));
    ASSERT_NE(Gain(), nullptr);
    // The script left the parameter at 0.5, so 0.7 shows that the saved state is applied after the
    // parse.
    EXPECT_FLOAT_EQ(Gain()->GetValue(), 0.7f);
    // The script never adds this object, so finding it shows that the window registers it for the
    // skin.
    Runtime::IDynamicObject* modelThread =
        skinWindow->GetGUISkinData().GetModel().GetObjects().Find("model_thread");
    ASSERT_NE(modelThread, nullptr);
    Core::IRefreshTime* refresh = GetFacetMember<Core::IRefreshTime>(*modelThread);
    ASSERT_NE(refresh, nullptr);
    // The period in milliseconds when the skin sets none of its own.
    EXPECT_EQ(refresh->GetRefreshTime(), 50);
    EXPECT_EQ(skinWindow->GetSize().x, 20) << "an empty window gets a size";
    EXPECT_EQ(skinWindow->GetSize().y, 20);
    EXPECT_TRUE(alerts.empty());
    // The listener lives on this test's stack while the window lives until TearDown, so it must be
    // removed here.
    skinWindow->GetSkinLoadedChangedEventProvider().RemoveListener(&listener);
}

TEST_F(CGUISkinWindowTest, ErrorsFailTheLoadAndAreReportedWhileWarningsAloneLoad)
{
    builder.script = [](ISkinWindow& window, CoreUtilities::CMemMessageLog& log)
    {
        PersistentGainSkin(window, log);
        // The first argument is the severity: 0 is reported as an error, 1 as a warning. The
        // script still answers true, so the logged error alone has to fail the load.
        log.AddMessage(0, "PARAM: broken", 0);
        return true;
    };
    Serialization::CMemDataObject saved;
    WriteState(saved, 0.7f);
    skinWindow->DeSerialize(saved);

    EXPECT_FALSE(skinWindow->OpenSkin(parent, "/skins/bad.xml", true));
    EXPECT_FALSE(skinWindow->IsSkinLoaded());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Skin Parsing Error");
    EXPECT_NE(alerts[0].text.find("PARAM: broken"), std::string::npos);
    EXPECT_EQ(builder.journal.back(), "reset") << "the builder is reset after a failure too";
    EXPECT_FLOAT_EQ(StoredGain(*skinWindow), 0.7f) << "the failed skin kept the saved state";

    builder.script = [](ISkinWindow& window, CoreUtilities::CMemMessageLog& log)
    {
        log.AddMessage(1, "odd attribute", 0);
        return PersistentGainSkin(window, log);
    };
    // Dropped so that the size check below counts the second load's alerts only.
    alerts.clear();
    EXPECT_TRUE(skinWindow->OpenSkin(parent, "/skins/warn.xml", true));
    EXPECT_TRUE(skinWindow->IsSkinLoaded());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Skin Parsing Warning");
    EXPECT_FLOAT_EQ(Gain()->GetValue(), 0.7f);
}

TEST_F(CGUISkinWindowTest, AParseAnsweringFalseFailsWithoutAReportWhenReportsAreOff)
{
    // Nothing is logged, so the false answer is the only sign of failure.
    builder.script = [](ISkinWindow&, CoreUtilities::CMemMessageLog&) { return false; };
    skinWindow->SetShowParseReport(false);
    EXPECT_FALSE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    EXPECT_FALSE(skinWindow->IsSkinLoaded());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(CGUISkinWindowTest, DestroyingTheViewSavesTheStateAndUnloadsAndTheSkinLoadsAgain)
{
    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    // This value is never serialized by the test, so finding 0.9 further down proves that the
    // unload itself collected it from the live model.
    Gain()->SetValue(0.9f);
    CCounter loadedChanges;
    Core::TCommand<CCounter> listener(&loadedChanges, &CCounter::Count);
    skinWindow->GetSkinLoadedChangedEventProvider().AddListener(&listener);

    skinWindow->DestroySystemObject();
    EXPECT_FALSE(skinWindow->IsSkinLoaded());
    EXPECT_EQ(loadedChanges.count, 1);
    EXPECT_EQ(Gain(), nullptr);
    EXPECT_FLOAT_EQ(StoredGain(*skinWindow), 0.9f);

    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true))
        << "model_thread is registered again without a clash";
    EXPECT_FLOAT_EQ(Gain()->GetValue(), 0.9f);
    // One notice came from the unload and one from the second load.
    EXPECT_EQ(loadedChanges.count, 2);
    skinWindow->GetSkinLoadedChangedEventProvider().RemoveListener(&listener);
}

TEST_F(CGUISkinWindowTest, StateDocumentsOfBothLayouts)
{
    // Version 1: the older layout, the state's items at the window's level.
    Serialization::CMemDataObject older;
    CSkinModel::CState state;
    state.AddParamState("gain", 0.3f);
    // Writes the items straight into the document, without a "state" object around them.
    state.Serialize(older);
    older.WriteInt("version", 1);
    EXPECT_TRUE(skinWindow->DeSerialize(older));
    EXPECT_FLOAT_EQ(StoredGain(*skinWindow), 0.3f);

    // No version at all reads the older layout too, and answers false.
    older.RemoveItem("version");
    EXPECT_FALSE(skinWindow->DeSerialize(older));

    // Version 2 without "state": the stored state is emptied.
    Serialization::CMemDataObject missing;
    missing.WriteInt("version", 2);
    EXPECT_TRUE(skinWindow->DeSerialize(missing));
    // -1 is StoredGain's mark for an empty state: the 0.3 read before must not survive.
    EXPECT_FLOAT_EQ(StoredGain(*skinWindow), -1.0f);

    Serialization::CMemDataObject written;
    WriteState(written, 0.6f);
    skinWindow->DeSerialize(written);
    Serialization::CMemDataObject copy;
    EXPECT_TRUE(skinWindow->Serialize(copy));
    // Starts at a value that the check below rejects, so an untouched variable cannot pass.
    int version = 0;
    EXPECT_TRUE(copy.ReadInt("version", version));
    EXPECT_EQ(version, 2);
    EXPECT_FLOAT_EQ(StoredGain(*skinWindow), 0.6f);
}

TEST_F(CGUISkinWindowTest, OpacityGoesToTheNativeWindowAndIsAnnouncedOnlyWhenItChanges)
{
    CCounter changes;
    Core::TCommand<CCounter> listener(&changes, &CCounter::Count);
    skinWindow->GetWindowOpacityChangedEventProvider().AddListener(&listener);
    // The value is kept and can be read back, but without a native window there is no change to
    // announce.
    skinWindow->SetWindowOpacity(0.25f);
    EXPECT_EQ(changes.count, 0) << "no native window yet";
    EXPECT_FLOAT_EQ(skinWindow->GetWindowOpacity(), 0.25f);

    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    EXPECT_FLOAT_EQ(skinWindow->GetWindowOpacity(), 1.0f) << "each load starts opaque";

    skinWindow->SetWindowOpacity(0.0f);
    // 0.139216 is 35.5 / 255, so opacity 0 still leaves the window faintly visible. Callers read
    // back their own 0 and not this platform value.
    EXPECT_NEAR(window->alphaValue(), 0.139216f, 1e-5f);
    EXPECT_EQ(changes.count, 1);
    // Setting the same value again must not notify, so the count stays at 1.
    skinWindow->SetWindowOpacity(0.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(skinWindow->GetWindowOpacity(), 0.0f);

    skinWindow->SetWindowOpacity(1.0f);
    EXPECT_EQ(changes.count, 2);
    // The top end of the scale lies above 1 (255.5 / 255): the platform gets 1.
    EXPECT_EQ(window->alphaValue(), 1.0f);
    // On a straight scale from 35.5 to 255.5, 0.999 gives about 255.28 / 255, still slightly above
    // 1, so the limit matters below the very end of the range too.
    skinWindow->SetWindowOpacity(0.999f);
    EXPECT_LE(window->alphaValue(), 1.0f);
    skinWindow->GetWindowOpacityChangedEventProvider().RemoveListener(&listener);
}

TEST_F(CGUISkinWindowTest, PersistentChangesAreAnnouncedOnTheWindowsThreadOncePerChange)
{
    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    // Clears whatever the load queued, so that the counter sees only the changes made below.
    PumpRunLoop();
    CCounter changes;
    Core::TCommand<CCounter> listener(&changes, &CCounter::Count);
    skinWindow->GetSkinStateChangedEventProvider().AddListener(&listener);

    Gain()->SetValue(0.1f);
    Gain()->SetValue(0.2f);
    EXPECT_EQ(changes.count, 0) << "relayed, not notified in place";
    PumpRunLoop();
    // The two changes are not merged: each queued its own relay, and both run in this pump.
    EXPECT_EQ(changes.count, 2);

    // A relay still queued when the window goes does nothing.
    Gain()->SetValue(0.3f);
    skinWindow->GetSkinStateChangedEventProvider().RemoveListener(&listener);
    delete skinWindow;
    skinWindow = nullptr;
    // The listener is already removed, so what this pump exercises is a relay that runs after its
    // window was deleted.
    PumpRunLoop();
    EXPECT_EQ(changes.count, 2);
}

TEST_F(CGUISkinWindowTest, PreParseAnswersTheExposureOnlyWithoutErrors)
{
    // Compares addresses: the answer is the model's own exposure and not a copy.
    EXPECT_EQ(skinWindow->PreParseSkin("/skins/a.xml"),
              &skinWindow->GetGUISkinData().GetModel().GetExposure());
    builder.preParseResult = false;
    EXPECT_EQ(skinWindow->PreParseSkin("/skins/a.xml"), nullptr);
    // Unlike OpenSkin, a pre-parse leaves no "reset" in the journal.
    EXPECT_EQ(builder.journal,
              (std::vector<std::string>{"preparse /skins/a.xml", "preparse /skins/a.xml"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(CGUISkinWindowTest, WindowWrappersReadAndWriteTheWindow)
{
    // Both wrappers are made from a reference to the window and end with this scope, before
    // TearDown deletes it.
    std::unique_ptr<CSkinWindowOpacityCaptureValueWrapper> opacity(
        CreateWindowOpacityWrapper(*skinWindow));
    std::unique_ptr<CSkinWindowLoadedCaptureValueWrapper> loaded(
        CreateWindowLoadedWrapper(*skinWindow));
    EXPECT_STREQ(opacity->GetInfo().GetName(), "Window Opacity");
    EXPECT_STREQ(loaded->GetInfo().GetName(), "Window Loaded");
    EXPECT_STREQ(kWindowOpacityIdentifier, "window.opacity");
    EXPECT_STREQ(kWindowLoadedIdentifier, "window.loaded");

    CCounter loadedChanges;
    Core::TCommand<CCounter> listener(&loadedChanges, &CCounter::Count);
    loaded->GetValueChangedEventProvider().AddListener(&listener);
    EXPECT_EQ(loaded->GetValue(), 0.0f);
    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    EXPECT_EQ(loaded->GetValue(), 1.0f);
    EXPECT_EQ(loadedChanges.count, 1);

    // Goes through the same scale as SetWindowOpacity, so 0 again gives 35.5 / 255 on the native
    // window.
    opacity->SetValue(0.0f);
    EXPECT_NEAR(window->alphaValue(), 0.139216f, 1e-5f);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.0f);
    loaded->GetValueChangedEventProvider().RemoveListener(&listener);
    loaded->Disconnect();
}

TEST_F(CGUISkinWindowTest, TheBackgroundIsOwnedSizedToTheWindowAndReplaced)
{
    int deleted = 0;
    // The size is set first, because the background is expected to take it over at the moment it
    // is set.
    skinWindow->SetSize(Core::C2DPoint(120, 80));
    CBackground* first = new CBackground(deleted);
    skinWindow->SetBackground(first);
    EXPECT_EQ(first->GetSize().x, 120);
    EXPECT_EQ(first->GetSize().y, 80);
    skinWindow->SetBackground(new CBackground(deleted));
    // Only the replaced background is gone; the second one follows when the window is deleted.
    EXPECT_EQ(deleted, 1);
    delete skinWindow;
    skinWindow = nullptr;
    EXPECT_EQ(deleted, 2);
}

// Has no CFakeSkinUIBuilder member, so no builder is registered while its test runs. The alert
// recorder works as in the main fixture.
class CGUISkinWindowWithoutBuilderTest : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        GUITest::CocoaTest::SetUp();
        OrvexDisplaySetAlertResponder(&RecordAlert, &alerts);
    }
    void TearDown() override
    {
        OrvexDisplaySetAlertResponder(nullptr, nullptr);
        GUITest::CocoaTest::TearDown();
    }
    std::vector<ShownAlert> alerts;
};

TEST_F(CGUISkinWindowWithoutBuilderTest, SkinsFailToParseAndSaySo)
{
    // Checks the premise: a builder left registered by another test would make the expectations
    // below meaningless.
    ASSERT_EQ(GetSkinUIBuilder(), nullptr);
    CGUISkinWindow skin;
    GUI::IWidget* parent =
        GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
    EXPECT_EQ(skin.PreParseSkin("/skins/a.xml"), nullptr);
    EXPECT_FALSE(skin.OpenSkin(parent, "/skins/a.xml", true));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Skin Parsing Error");
    EXPECT_NE(alerts[1].text.find("Fatal error: skin parsing failed"), std::string::npos);
}

} // namespace
