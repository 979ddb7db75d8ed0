/*
 * Checks on a live main run loop that a loaded skin's timers and cross-thread requests are carried
 * out on the main thread. Commands are handed to the model's timer provider or thread invoker, and
 * the test then turns the run loop until their shared counter shows that they ran. The fake
 * builder's script takes the place of a skin file and sets the refresh priority or the invoker's
 * period during the load.
 */
#include "SkinEngine/CGUISkinWindow.h"
#include "tests/SkinEngine/window/SkinWindowFakes.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/ICommand.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"
#include "gui/CWidgetAdapter.h"
#include "tests/support/WaitFor.h"

#include <CoreFoundation/CFRunLoop.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Orvex;
using namespace Orvex::SkinEngine;
using Orvex::SkinEngine::Tests::CFakeSkinUIBuilder;

namespace
{

// Reports through references to the test's own atomics, so these must outlive every run of the
// command. The optional flag records whether the latest run was on the main run loop.
class CCountingCommand : public Core::ICommand
{
public:
    explicit CCountingCommand(std::atomic<int>& runs, std::atomic<bool>* onMain = nullptr)
        : runs(runs), onMain(onMain)
    {
    }
    void Execute() override
    {
        ++runs;
        if (onMain != nullptr)
        {
            *onMain = CFRunLoopGetCurrent() == CFRunLoopGetMain();
        }
    }

private:
    std::atomic<int>& runs;
    std::atomic<bool>* onMain;
};

// Runs the main run loop until done answers true (or a hang guard's time passed).
bool RunUntil(const std::function<bool()>& done)
{
    // Each turn lasts at most 5 ms, so done is asked again soon even when nothing arrives.
    return OrvexTest::WaitFor(done, OrvexTest::kPatience,
                              [] { CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.005, true); });
}

class CGUISkinWindowTimersTest : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        GUITest::CocoaTest::SetUp();
        parent = GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
        skinWindow = new CGUISkinWindow();
    }
    void TearDown() override
    {
        delete skinWindow;
        // Gives the run loop one turn without waiting, after the window is gone and before the
        // base class cleans up.
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
        GUITest::CocoaTest::TearDown();
    }

    ISkinModel& Model() { return skinWindow->GetGUISkinData().GetModel(); }

    CFakeSkinUIBuilder builder;
    GUI::IWidget* parent = nullptr;
    CGUISkinWindow* skinWindow = nullptr;
};

TEST_F(CGUISkinWindowTimersTest, ModelTimersFireOnTheWindowsThreadForEveryPriority)
{
    for (int priority : {0, 1, 2})
    {
        // Captured by value, because the builder keeps the script after this loop pass has ended.
        builder.script = [priority](ISkinWindow& skin, CoreUtilities::CMemMessageLog&)
        {
            skin.SetRefreshPriority(priority);
            return true;
        };
        ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true)) << priority;
        std::atomic<int> runs{0};
        std::atomic<bool> onMain{false};
        Core::ICommand* timer = new CCountingCommand(runs, &onMain);
        Model().GetTimerProvider()->AddTimer(10, timer);
        // Waiting for two runs shows that the timer repeats and does not fire just once.
        EXPECT_TRUE(RunUntil([&] { return runs >= 2; })) << "priority " << priority;
        EXPECT_TRUE(onMain) << "priority " << priority;
        // The timer refers to runs and onMain, which end with this loop pass, so it has to be
        // removed first.
        Model().GetTimerProvider()->RemoveTimer(timer, true);
        // Unloads the skin, so that the next priority starts with a fresh load.
        skinWindow->DestroySystemObject();
    }
    EXPECT_EQ(skinWindow->GetGUISkinData().GetRefreshPriority(), 2)
        << "kept after the skin is unloaded";
}

TEST_F(CGUISkinWindowTimersTest, RequestsFromOtherThreadsRunAtTheModelInvokersTick)
{
    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    std::atomic<int> runs{0};
    std::atomic<bool> onMain{false};
    std::thread other(
        [&]
        { Model().GetThreadInvoker()->InvokeAsync(new CCountingCommand(runs, &onMain), true); });
    other.join();
    // The run loop has not turned since the request was queued, so this check does not depend on
    // timing.
    EXPECT_EQ(runs, 0) << "queued, not run in place";
    EXPECT_TRUE(RunUntil([&] { return runs == 1; }));
    EXPECT_TRUE(onMain);

    // Unloading discards what is still queued.
    Model().GetThreadInvoker()->InvokeAsync(new CCountingCommand(runs), true);
    skinWindow->UnloadSkin();
    // Up to 20 turns of 5 ms make about 100 ms, two of the invoker's default 50 ms periods, in
    // which a surviving command could show itself.
    for (int i = 0; i < 20; ++i)
    {
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.005, true);
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(CGUISkinWindowTimersTest, TheSkinSetsTheModelInvokersPeriodThroughModelThread)
{
    builder.script = [](ISkinWindow& skin, CoreUtilities::CMemMessageLog&)
    {
        Runtime::IDynamicObject* object =
            skin.GetSkinData()->GetSkinModel().GetObjects().Find("model_thread");
        Core::IRefreshTime* refresh =
            object != nullptr ? static_cast<Core::IRefreshTime*>(object->GetMember(
                                    Runtime::TTypeInfo<Core::IRefreshTime>::GetStaticId()))
                              : nullptr;
        // Answering false fails the load, so a missing object or facet shows up at OpenSkin below.
        if (refresh == nullptr)
        {
            return false;
        }
        refresh->SetRefreshTime(20);
        return true;
    };
    ASSERT_TRUE(skinWindow->OpenSkin(parent, "/skins/a.xml", true));
    Runtime::IDynamicObject* object = Model().GetObjects().Find("model_thread");
    ASSERT_NE(object, nullptr);
    // The 20 set during the parse must still stand after the load, in place of the default 50.
    EXPECT_EQ(static_cast<Core::IRefreshTime*>(
                  object->GetMember(Runtime::TTypeInfo<Core::IRefreshTime>::GetStaticId()))
                  ->GetRefreshTime(),
              20);
}

} // namespace
