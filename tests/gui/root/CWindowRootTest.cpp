/*
 * Checks the window root with a real NSWindow and without one. The test window overrides what the
 * root needs and ties itself to a native window through an owner link, the way back from a native
 * window to its object. Native windows come from a class built at run time that has room for this
 * link and logs changes of its alpha value. Client heights differ from frame heights by the 22
 * points of the title bar.
 */
#include "tests/gui/native/CTestWidget.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/TCommand.h"
#include "gui/CWindowRoot.h"
#include "gui/Private/NativeWindowOperations.h"

#include <CoreGraphics/CGWindowLevel.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Orvex;
using GUITest::CocoaTest;
using GUITest::CountMessages;
using GUITest::CTestWidget;
using GUITest::Messages;

namespace
{

class CTestWindow : public GUI::CWindowRoot
{
public:
    ~CTestWindow() override
    {
        if (window != nullptr)
        {
            // The native window outlives this object in the fixture's list, so its link back must
            // not go on pointing here.
            GUI::Private::SetNativeWindowOwner(window, nullptr);
        }
    }

    // Stores the pointer and sets the link back. An earlier native window would keep its link, so
    // attach only once per object.
    void Attach(NSWindow* native)
    {
        window = native;
        GUI::Private::SetNativeWindowOwner(window, this);
    }

    GUI::IWidget* GetContentWidget() override { return contentWidget.Get(); }
    // As the window binding does it: the window listens to its content widget's size.
    void SetContentWidget(GUI::IWidget* widget, int ownership) override
    {
        // The old widget is unhooked while the pointer to it is still held; after Set it can no
        // longer be reached from here.
        if (contentWidget.Get() != nullptr)
        {
            contentWidget->GetSizeChangedEventProvider().RemoveListener(&contentSizeListener);
        }
        contentWidget.Set(widget, ownership);
        if (widget != nullptr)
        {
            widget->GetSizeChangedEventProvider().AddListener(&contentSizeListener);
        }
    }
    System::ITimerProvider& GetTimerProvider() override { return timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    void ProcessNativeEvent(GUI::INativeEvent&) override {}

private:
    GUITest::CNoTimers timers;
    GUITest::CNoInvoker invoker;
};

void RecordSetAlphaValue(id self, SEL cmd, CGFloat alpha)
{
    Messages().push_back("setAlphaValue:");
    // Passes the call on, with the method search starting at NSWindow. Without this the alpha
    // would be logged but never set, and the checks on alphaValue would fail.
    objc_super target{self, NSWindow::classObject()};
    objc_msgSendSuper<void(CGFloat)>(&target, cmd, alpha);
}

// A window class as the toolkit makes them: with the owner variable, recording its alpha.
Class FrameworkWindowClass()
{
    // Built once per process, because the runtime refuses a second class of the same name.
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSWindow::classObject(), "GUITest_FrameworkWindow", 0);
        class_addMethod(made, OBJC_SEL("setAlphaValue:"), objc_imp(&RecordSetAlphaValue),
                        objc_imp_types(&RecordSetAlphaValue));
        // Variables can only be added before the class is registered. The 3 is the alignment as a
        // power of two: 1 << 3 = 8 bytes, enough for a pointer.
        class_addIvar(made, GUI::Private::kWindowOwnerVariable, sizeof(void*), 3, "^v");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

class CWindowRootTest : public CocoaTest
{
protected:
    // A titled window whose frame is 300 x 200 (client area 300 x 178) at (100, 400).
    NSWindow* MakeFrameworkWindow()
    {
        // class_createInstance takes the place of alloc, since the class has no compiled interface
        // to call it on.
        NSWindow* made = static_cast<NSWindow*>(class_createInstance(FrameworkWindowClass(), 0))
                             ->initWithContentRect_styleMask_backing_defer(
                                 NSMakeRect(100, 400, 300, 178), NSTitledWindowMask,
                                 NSBackingStoreBuffered, YES);
        // Closing must not release the window, because the fixture's list still points to it.
        made->setReleasedWhenClosed(NO);
        windows.push_back(made);
        return made;
    }
};

// Returns how often the provider notifies while the action runs. The listener is hooked up for
// just that time, so changes before and after do not count.
int Notifications(Core::IEventProvider& provider, const std::function<void()>& action)
{
    struct CCounter
    {
        void Count() { ++count; }
        int count = 0;
    } counter;
    Core::TCommand<CCounter> command(&counter, &CCounter::Count);
    provider.AddListener(&command);
    action();
    provider.RemoveListener(&command);
    return counter.count;
}

TEST_F(CWindowRootTest, WithoutANativeWindowTheStoredFieldsServe)
{
    CTestWindow window;
    // Unlike the position and the title, a size is not kept without a native window: it reads back
    // as (0, 0).
    window.SetSize(Core::C2DPoint(320, 240));
    EXPECT_TRUE(window.GetSize().IsEqual(Core::C2DPoint(0, 0)));
    EXPECT_EQ(window.GetClientSize().width, 0);
    EXPECT_EQ(window.GetClientRect().width, 0);
    window.SetFocus(true);
    EXPECT_FALSE(window.HasFocus());
    window.SetPosition(Core::C2DPoint(10, 20));
    window.MoveBy(Core::C2DPoint(1, 2));
    EXPECT_TRUE(window.GetPosition().IsEqual(Core::C2DPoint(11, 22)));
    window.SetTitle("Editor");
    EXPECT_STREQ(window.GetTitle(), "Editor");
    // A null title becomes an empty string, so GetTitle can still be read as text.
    window.SetTitle(nullptr);
    EXPECT_STREQ(window.GetTitle(), "");
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.HasSystemObject());
    EXPECT_EQ(window.GetNativeWindow(), nullptr);
    EXPECT_EQ(window.GetSystemWindow(), nullptr);
    window.DestroySystemObject();
    window.ShowTopmost();
    window.BringToFront();

    EXPECT_EQ(Notifications(window.GetVisibleChangedEventProvider(),
                            [&]()
                            {
                                // The visible flag starts out set, although IsShown is false
                                // without a native window. So this call changes nothing, the next
                                // one notifies, and the last repeats it.
                                window.SetVisible(true);
                                window.SetVisible(false);
                                window.SetVisible(false);
                            }),
              1);
    EXPECT_EQ(Notifications(window.GetEnableChangedEventProvider(),
                            [&]()
                            {
                                window.SetEnabled(false);
                                window.SetEnabled(false);
                            }),
              1);
    EXPECT_FALSE(window.IsEnabled());
}

TEST_F(CWindowRootTest, OpacityIsClampedAndSetOnTheNativeWindowOnce)
{
    CTestWindow window;
    NSWindow* native = MakeFrameworkWindow();
    window.Attach(native);
    // Moves away from full opacity first, so that the clamped 2.0 below is a real change. The log
    // is cleared afterwards to leave this call out.
    window.SetOpacity(0.5f);
    Messages().clear();
    EXPECT_EQ(Notifications(window.GetOpacityChangedEventProvider(),
                            [&]()
                            {
                                window.SetOpacity(2.0f);
                                window.SetOpacity(2.0f);
                            }),
              1);
    EXPECT_EQ(window.GetOpacity(), 1.0f);
    EXPECT_EQ(CountMessages("setAlphaValue:"), 1);
    EXPECT_FLOAT_EQ(native->alphaValue(), 1.0f);
    EXPECT_FALSE(window.IsTransparent());
    window.SetOpacity(-1.0f);
    EXPECT_EQ(window.GetOpacity(), 0.0f);
    EXPECT_TRUE(window.IsTransparent());
    // NaN must end as fully opaque, here a change from 0.0 that also reaches the native window.
    window.SetOpacity(std::nanf(""));
    EXPECT_EQ(window.GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(native->alphaValue(), 1.0f);
}

TEST_F(CWindowRootTest, TheClientAreaFollowsTheContentWidget)
{
    CTestWindow window;
    NSWindow* native = MakeFrameworkWindow();
    window.Attach(native);
    // The frame starts at y = 400 and is 200 high, so the top edge is at 600.
    const float top = native->frame().origin.y + native->frame().size.height;
    EXPECT_TRUE(window.GetSize().IsEqual(Core::C2DPoint(300, 200)));
    EXPECT_EQ(window.GetClientSize().height, 178);

    CTestWidget content;
    window.SetContentWidget(&content, 0);
    // The new frame is 400 wide and 250 + 22 = 272 high. Cocoa frames grow upwards from the bottom
    // left, so y must drop from 400 to 328 to keep the top at 600.
    content.SetSize(Core::C2DPoint(400, 250));
    content.NotifySizeChanged();
    EXPECT_TRUE(window.GetSize().IsEqual(Core::C2DPoint(400, 272)));
    EXPECT_FLOAT_EQ(native->frame().origin.y + native->frame().size.height, top);
    // The content is declared after the window and so goes first; the window has to stop listening
    // while the widget still exists.
    window.SetContentWidget(nullptr, 0);
}

TEST_F(CWindowRootTest, ABorrowedContentWidgetOutlivesTheWindowUnheard)
{
    CTestWidget content;
    {
        CTestWindow window;
        window.Attach(MakeFrameworkWindow());
        // The 0 means borrowed: the window goes at the end of this block with the content still
        // set, and has to take its listener off without deleting the widget.
        window.SetContentWidget(&content, 0);
    }
    content.SetSize(Core::C2DPoint(50, 50));
    content.NotifySizeChanged(); // no listener left behind
    EXPECT_TRUE(content.GetSize().IsEqual(Core::C2DPoint(50, 50)));
}

TEST_F(CWindowRootTest, AnOwnedContentWidgetIsDeletedWithTheWindow)
{
    bool deleted = false;
    struct CFlag
    {
        void Set() { *flag = true; }
        bool* flag;
    } flag{&deleted};
    Core::TCommand<CFlag> command(&flag, &CFlag::Set);
    CTestWidget* content = new CTestWidget;
    content->GetDestroyEventProvider().AddListener(&command);
    {
        CTestWindow window;
        // The 1 hands the widget over, so the test never deletes it; the destroy notification
        // shows that the window did.
        window.SetContentWidget(content, 1);
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
}

TEST_F(CWindowRootTest, NativeStateGoesThroughTheWindowOperations)
{
    CTestWindow window;
    NSWindow* native = MakeFrameworkWindow();
    window.Attach(native);
    EXPECT_EQ(GUI::CWindowRoot::FromSystemHandle(native), static_cast<GUI::IWindow*>(&window));
    EXPECT_TRUE(window.HasSystemObject());

    window.SetTitle("Phaser");
    EXPECT_STREQ(native->title()->UTF8String(), "Phaser");
    // Renamed without the window object knowing, so GetTitle must read the native title and not a
    // stored copy.
    native->setTitle(NSString::stringWithUTF8String("Renamed"));
    EXPECT_STREQ(window.GetTitle(), "Renamed");

    window.SetPosition(Core::C2DPoint(30, 40));
    EXPECT_TRUE(window.GetPosition().IsEqual(Core::C2DPoint(30, 40)));
    window.MoveBy(Core::C2DPoint(5, 5));
    EXPECT_TRUE(window.GetPosition().IsEqual(Core::C2DPoint(35, 45)));
    window.SetSize(Core::C2DPoint(320, 240));
    EXPECT_TRUE(window.GetSize().IsEqual(Core::C2DPoint(320, 240)));
    // Resizing keeps the top left corner, so the position is still (30 + 5, 40 + 5).
    EXPECT_TRUE(window.GetPosition().IsEqual(Core::C2DPoint(35, 45)));
    const Core::C2DRectangle client = window.GetClientRect();
    EXPECT_EQ(client.width, 320);
    // 240 less the 22 of the title bar.
    EXPECT_EQ(client.height, 218);

    // The flag is already set on a new window, so it is cleared first; otherwise SetVisible(true)
    // would do nothing and the window would stay off screen.
    window.SetVisible(false);
    window.SetVisible(true);
    EXPECT_TRUE(window.IsShown());
    window.SetFocus(true);
    EXPECT_TRUE(window.HasFocus());
    window.ShowTopmost();
    EXPECT_EQ(native->level(), CGWindowLevelForKey(static_cast<CGWindowLevelKey>(13)));
    window.SetVisible(false);
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.HasFocus());

    NSWindow* parent = MakeWindow(NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
    parent->addChildWindow_ordered(native, NSWindowAbove);
    // For a child window the system window is its native parent.
    EXPECT_EQ(window.GetSystemWindow(), parent);
    // Has to hide the native window and detach it from its parent too, or the parent would keep it
    // as a child.
    window.DestroySystemObject();
    EXPECT_FALSE(native->isVisible());
    EXPECT_EQ(native->parentWindow(), nullptr);
}

TEST_F(CWindowRootTest, LosingTheFocusLeavesNoWindowKey)
{
    CTestWindow window;
    NSWindow* native = MakeFrameworkWindow();
    window.Attach(native);
    native->orderFront(nullptr); // the stored flag is already set: SetVisible(true) does nothing
    window.SetFocus(true);
    ASSERT_TRUE(window.HasFocus());
    // Giving up the focus must not hide the window: it stays shown but is no longer key.
    window.SetFocus(false);
    EXPECT_FALSE(window.HasFocus());
    EXPECT_TRUE(window.IsShown());
}

} // namespace
