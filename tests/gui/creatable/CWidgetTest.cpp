/*
 * Drives a widget through its native NSView and checks both directions: stored widget state
 * turning up in the view, and Objective-C messages to the view coming back as notifications.
 * CreateRecorded attaches the fixture's recorders, makes the view and empties the log, so a test
 * then sees just what its own steps cause. Both recorders write into the one log, which lets the
 * tests compare the order across lifecycle, mouse and keyboard notifications. Send delivers a
 * message straight to the view, and Count tells how often an event provider fires while an action
 * runs.
 */
#include "tests/gui/creatable/CreatableTestSupport.h"
#include "tests/gui/light/LightWidgetFakes.h"

#include "core/Core/TCommand.h"
#include "graphics/IBitmap.h"
#include "gui/CFrameWindow.h"
#include "gui/CWidgetAdapter.h"
#include "gui/RuntimeClasses.h"

#include <string>

using namespace Orvex;
using GUITest::CNames;
using GUITest::CocoaTest;
using GUITest::CRecordingHandler;
using GUITest::CRecordingTargets;
using GUITest::CTestWidget;

namespace
{

class CWidgetTest : public CocoaTest
{
protected:
    NSView* Content() { return window->contentView(); }
    GUI::IWidget* ContentWidget() { return GUI::FindOrMakeWidgetAdapter(Content()); }

    // A 50 x 40 widget at (10, 20) of the 300 x 200 content view, with recorders.
    void CreateRecorded(CTestWidget& widget)
    {
        widget.handler = &handler;
        widget.targets = &targets;
        widget.SetPosition(Core::C2DPoint(10, 20));
        widget.SetSize(Core::C2DPoint(50, 40));
        ASSERT_TRUE(widget.CreateInWidget(ContentWidget()));
        // Creation itself logs OnCreate, OnSize and OnMove; without the clearing they would head
        // the names that the tests compare.
        log.clear();
    }

    void Send(NSView* view, const char* selector, NSEvent* event)
    {
        // The message goes to the view by selector name, so neither the window's hit test nor its
        // choice of first responder takes part.
        objc_msgSend<void(id)>(view, sel_registerName(selector), reinterpret_cast<id>(event));
    }

    // The log without OnMovedToWindow, which comes whenever the view enters or leaves a window.
    CNames Log() const
    {
        CNames kept;
        for (const std::string& name : log)
        {
            if (name != "OnMovedToWindow")
            {
                kept.push_back(name);
            }
        }
        return kept;
    }

    // The recorders hold references to log, so it is declared before them: it is constructed
    // before they are and destroyed after them.
    CNames log;
    CRecordingHandler handler{log};
    CRecordingTargets targets{log};
};

// Listens for just as long as the action runs and answers the number of notifications. The action
// may destroy the native view, but the provider itself has to survive it, because the listener is
// removed afterwards.
int Count(Core::IEventProvider& provider, const std::function<void()>& action)
{
    struct CCounter
    {
        void Count() { ++count; }
        int count = 0;
    } counter;
    Core::TCommand<CCounter> command(&counter, &CCounter::Count);
    provider.AddListener(&command);
    action();
    // command is a local object, so it must be off the provider's list before this function
    // returns.
    provider.RemoveListener(&command);
    return counter.count;
}

TEST_F(CWidgetTest, AViewIsMadeAtTheStoredRectangleWithTheStoredState)
{
    CTestWidget widget;
    widget.handler = &handler;
    widget.SetPosition(Core::C2DPoint(10, 20));
    widget.SetSize(Core::C2DPoint(50, 40));
    // Opacity and visibility are set while there is no view, so what the view shows later has to
    // come from the widget's stored state.
    widget.SetOpacity(0.5f);
    widget.SetVisible(false);
    int sizeEvents = 0;
    sizeEvents = Count(widget.GetSizeChangedEventProvider(),
                       [&]() { ASSERT_TRUE(widget.CreateInWidget(ContentWidget())); });
    NSView* view = widget.GetSystemHandle();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), Content());
    // Unflipped 200-high content: the top-left (10, 20) of a 40-high view is y = 199 - 20 - 39.
    EXPECT_FLOAT_EQ(view->frame().origin.x, 10);
    EXPECT_FLOAT_EQ(view->frame().origin.y, 140);
    EXPECT_FLOAT_EQ(view->frame().size.width, 50);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FLOAT_EQ(view->alphaValue(), 0.5f);
    EXPECT_EQ(view->retainCount(), 1u) << "only the superview holds the view";
    const std::string expected =
        GUI::MakeRuntimeClassName("CWidget", NSView::classObject()).GetString();
    EXPECT_EQ(class_getName(object_getClass(view)), expected);
    EXPECT_EQ(GUI::Private::GetWidgetOfNativeView(view), static_cast<GUI::IWidget*>(&widget));
    EXPECT_EQ(Log(), (CNames{"OnCreate", "OnSize", "OnMove"}));
    EXPECT_EQ(sizeEvents, 1);
    EXPECT_EQ(widget.GetPosition().x, 10);
    EXPECT_EQ(widget.GetPosition().y, 20);

    // Created again: the old view goes first.
    log.clear();
    // The widget still has its first view here. The new creation begins with OnDestroy for that
    // one, and the content view ends up with one subview, not two.
    ASSERT_TRUE(widget.CreateInWidget(ContentWidget()));
    EXPECT_EQ(Log().front(), "OnDestroy");
    EXPECT_EQ(Content()->subviews()->count(), 1u);
}

TEST_F(CWidgetTest, ARefusedOrParentlessCreationLeavesNoView)
{
    CTestWidget widget;
    widget.handler = &handler;
    // The recorder's OnCreate answers with this flag. The refused creation is taken back:
    // OnDestroy follows OnCreate, and the content view is left without subviews.
    handler.accept = false;
    EXPECT_FALSE(widget.CreateInWidget(ContentWidget()));
    EXPECT_FALSE(widget.HasSystemObject());
    EXPECT_EQ(Log(), (CNames{"OnCreate", "OnDestroy"}));
    EXPECT_EQ(Content()->subviews()->count(), 0u);

    log.clear();
    // Accepting again makes sure that the two failures below come from the parent and not from the
    // handler.
    handler.accept = true;
    CTestWidget noView;
    EXPECT_FALSE(widget.CreateInWidget(&noView)) << "a parent without view";
    EXPECT_FALSE(widget.CreateInWidget(nullptr));
    EXPECT_FALSE(widget.HasSystemObject());
    EXPECT_TRUE(log.empty()) << "the view is let go before anything is sent";
}

TEST_F(CWidgetTest, ACreationInALightWidgetAddsItsPositionInTheHost)
{
    GUI::Tests::CTestLightWidget light("light", nullptr, 30, 30);
    CTestWidget widget;
    widget.SetPosition(Core::C2DPoint(5, 5));
    widget.SetSize(Core::C2DPoint(20, 10));
    EXPECT_FALSE(widget.CreateInLightWidget(&light)) << "no host";
    EXPECT_FALSE(widget.CreateInLightWidget(nullptr));

    light.SetHost(ContentWidget(), nullptr);
    light.SetPosition(Core::C2DPoint(10, 20));
    ASSERT_TRUE(widget.CreateInLightWidget(&light));
    // The widget's own offset is added to the light widget's position: 10 + 5 = 15 across and 20 +
    // 5 = 25 down.
    EXPECT_EQ(widget.GetPosition().x, 15);
    EXPECT_EQ(widget.GetPosition().y, 25);
    light.SetHost(nullptr, nullptr);
}

TEST_F(CWidgetTest, ACreationInAWindowMakesTheViewItsBorrowedContent)
{
    // Declared before the frame and so destroyed after it: the window goes first even when an
    // ASSERT ends the test early.
    CTestWidget widget;
    GUI::CFrameWindow frame;
    frame.SetSize(Core::C2DPoint(200, 122));
    widget.SetSize(Core::C2DPoint(120, 80));
    EXPECT_FALSE(widget.CreateInWindow(frame)) << "no native window yet";
    ASSERT_TRUE(frame.Create(nullptr));
    ASSERT_TRUE(widget.CreateInWindow(frame));
    EXPECT_EQ(frame.GetNativeWindow()->contentView(), widget.GetSystemHandle());
    EXPECT_EQ(frame.GetContentWidget(), static_cast<GUI::IWidget*>(&widget));
    // The window takes the size of its content: the 200 wide frame ends with the widget's 120 x 80
    // as its client area, and not the other way round.
    EXPECT_EQ(frame.GetClientSize().width, 120);
    EXPECT_EQ(frame.GetClientSize().height, 80);
    // The borrowed widget outlives the window (it is deleted by this test only).
    frame.DestroySystemObject();
    EXPECT_FALSE(frame.HasSystemObject());
    EXPECT_EQ(widget.GetSize().x, 120);
}

TEST_F(CWidgetTest, PressesAndReleasesGiveClicksAndDoubleClicksOnce)
{
    CTestWidget widget;
    CreateRecorded(widget);
    NSView* view = widget.GetSystemHandle();
    // Across, 20 less the widget's x of 10 gives 10. Down, 199 - 170 = 29 from the top of the
    // 200-high content, less the widget's y of 20, gives 9.
    const NSPoint at = NSMakePoint(20, 170); // (10, 9) of the widget
    using GUITest::ClickEvent;

    // A double click, then a third click.
    Send(view, "mouseDown:", ClickEvent(NSLeftMouseDown, at, window, 1));
    EXPECT_TRUE(targets.lastLeftDown);
    EXPECT_EQ(targets.lastPosition.x, 10);
    EXPECT_EQ(targets.lastPosition.y, 9);
    Send(view, "mouseUp:", ClickEvent(NSLeftMouseUp, at, window, 1));
    Send(view, "mouseDown:", ClickEvent(NSLeftMouseDown, at, window, 2));
    Send(view, "mouseUp:", ClickEvent(NSLeftMouseUp, at, window, 2));
    Send(view, "mouseDown:", ClickEvent(NSLeftMouseDown, at, window, 3));
    Send(view, "mouseUp:", ClickEvent(NSLeftMouseUp, at, window, 3));
    // Three presses give one OnLeftButtonDown, as the ones with click count 2 and 3 report none,
    // while the three releases give three OnLeftButtonUp. The third release adds neither a click
    // nor a second double click.
    EXPECT_EQ(log, (CNames{"OnLeftButtonDown", "OnLeftButtonUp", "OnLeftClick", "OnLeftButtonUp",
                           "OnLeftDoubleClick", "OnLeftButtonUp"}));

    // A release whose press happened elsewhere.
    log.clear();
    Send(view, "mouseUp:", ClickEvent(NSLeftMouseUp, at, window, 1));
    // A click needs a press that this view has seen, so the lone release is reported without
    // OnLeftClick.
    EXPECT_EQ(log, (CNames{"OnLeftButtonUp"}));

    // The right press reports the right button as it was before.
    log.clear();
    Send(view, "rightMouseDown:", ClickEvent(NSRightMouseDown, at, window, 1));
    EXPECT_FALSE(targets.lastRightDown);
    Send(view, "rightMouseDragged:", ClickEvent(NSRightMouseDragged, at, window, 1));
    EXPECT_TRUE(targets.lastRightDown);
    Send(view, "rightMouseUp:", ClickEvent(NSRightMouseUp, at, window, 1));
    EXPECT_EQ(log, (CNames{"OnRightButtonDown", "OnMouseDrag", "OnRightButtonUp", "OnRightClick"}));

    log.clear();
    Send(view, "scrollWheel:", OrvexScrollWheelEvent(at, 0, window->windowNumber(), 0, -3.7f));
    Send(view, "otherMouseDown:", ClickEvent(NSOtherMouseDown, at, window, 1));
    // The delta is cut toward zero, -3.7 to -3, and the press of the other button logs nothing.
    EXPECT_EQ(log, (CNames{"OnMouseWheel -3"}));
}

TEST_F(CWidgetTest, OnlyShiftAndOptionChangesBecomeKeys)
{
    CTestWidget widget;
    CreateRecorded(widget);
    NSView* view = widget.GetSystemHandle();
    // An NSFlagsChanged event tells which modifiers are down now, not which key moved, so the
    // widget has to compare with the flags before. The steps therefore build on one another and
    // cannot be reordered: shift gives key 5, option added gives 6, control and command added give
    // nothing, and dropping shift and option together gives the releases 6 and 5.
    const struct
    {
        NSUInteger flags;
        CNames expected;
    } steps[] = {
        {NSShiftKeyMask, {"OnKeyDown 5"}},
        {NSShiftKeyMask | NSAlternateKeyMask, {"OnKeyDown 6"}},
        {NSShiftKeyMask | NSAlternateKeyMask | NSControlKeyMask | NSCommandKeyMask, {}},
        {NSControlKeyMask, {"OnKeyUp 6", "OnKeyUp 5"}},
    };
    for (const auto& step : steps)
    {
        log.clear();
        Send(view, "flagsChanged:", GUITest::KeyEvent(NSFlagsChanged, "", "", step.flags));
        EXPECT_EQ(log, step.expected) << step.flags;
    }
    log.clear();
    targets.wantsKeys = false;
    Send(view, "flagsChanged:", GUITest::KeyEvent(NSFlagsChanged, "", "", NSShiftKeyMask));
    Send(view, "keyDown:", GUITest::KeyEvent(NSKeyDown, "a", "a"));
    EXPECT_TRUE(log.empty());
    targets.wantsKeys = true;
    Send(view, "keyDown:", GUITest::KeyEvent(NSKeyDown, "\x1b", "\x1b"));
    EXPECT_EQ(log, (CNames{"OnKeyDown 4"}));
}

TEST_F(CWidgetTest, TheHitTestFollowsTheWidgetsShape)
{
    GUI::Tests::CTestGraphics graphics("content", nullptr, 50, 40);
    CTestWidget widget;
    widget.graphics = &graphics;
    CreateRecorded(widget);
    NSView* view = widget.GetSystemHandle();
    const NSPoint inside = NSMakePoint(20, 170); // content view coordinates
    EXPECT_EQ(Content()->hitTest(inside), view);

    // The graphics now report a miss. The opaque widget still takes the hit; the shape counts once
    // the opacity is down to 0.5.
    graphics.hitAll = false;
    EXPECT_EQ(Content()->hitTest(inside), view) << "opaque: the whole rectangle";
    widget.SetOpacity(0.5f);
    EXPECT_EQ(Content()->hitTest(inside), Content()) << "transparent and missed: through";
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("isOpaque")), NO);
    graphics.hitAll = true;
    EXPECT_EQ(Content()->hitTest(inside), view);
    // Insensitivity outweighs the shape: the graphics hit again, yet the point falls through to
    // the content view.
    widget.SetMouseSensitive(false);
    EXPECT_EQ(Content()->hitTest(inside), Content());
}

TEST_F(CWidgetTest, ContentGraphicsPaintTheUpdateRegionDirectlyOrThroughTheBackBuffer)
{
    GUI::Tests::CLog drawLog;
    GUI::Tests::CTestGraphics graphics("content", &drawLog, 10, 10);
    graphics.filled = true;
    CTestWidget widget;
    widget.graphics = &graphics;
    widget.SetSize(Core::C2DPoint(10, 10)); // gives the graphics the size before the view
    ASSERT_TRUE(widget.CreateInWidget(ContentWidget()));

    // Reads one pixel of the window's backing store: rows are stride bytes apart and a pixel takes
    // 4 bytes. The bytes 2, 1 and 0 are joined in that order.
    auto pixelAt = [&](size_t x, size_t y)
    {
        void* data = nullptr;
        size_t width = 0, height = 0, stride = 0;
        EXPECT_TRUE(OrvexWindowGetBackingStore(window, &data, &width, &height, &stride));
        const unsigned char* pixel = static_cast<unsigned char*>(data) + y * stride + x * 4;
        return std::to_string(pixel[2]) + "," + std::to_string(pixel[1]) + "," +
               std::to_string(pixel[0]);
    };
    // Mode 2 comes last because the checks after the loop need the back buffer that it leaves;
    // going back to mode 1 then drops it.
    for (int mode : {1, 2})
    {
        SCOPED_TRACE(mode);
        widget.SetBufferingMode(mode);
        drawLog.clear();
        widget.InvalidateAll();
        window->display();
        ASSERT_EQ(drawLog.size(), 1u);
        EXPECT_EQ(drawLog[0].substr(drawLog[0].find("region")), "region (0,0,10,10)");
        // The widget sits at the top-left corner of the window's content.
        EXPECT_EQ(pixelAt(0, 0), "255,0,0");
        EXPECT_EQ(pixelAt(9, 9), "255,0,0");
        EXPECT_EQ(pixelAt(12, 12), "238,238,238") << "outside: the window's background";
    }
    ASSERT_NE(widget.BackBuffer(), nullptr);
    EXPECT_EQ(widget.BackBuffer()->GetSize().width, 10);
    widget.SetBufferingMode(1);
    EXPECT_EQ(widget.BackBuffer(), nullptr);
    widget.SetSize(Core::C2DPoint(0, 10));
    EXPECT_EQ(widget.TakeBackBuffer(), nullptr) << "an empty size has no back buffer";
}

TEST_F(CWidgetTest, ReplacedTargetsTakeTheFocusTheEmbeddedOnesAskTheView)
{
    CTestWidget widget;
    CreateRecorded(widget);
    NSView* view = widget.GetSystemHandle();
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("acceptsFirstResponder")), YES);
    EXPECT_EQ(objc_msgSend<BOOL(id)>(view, OBJC_SEL("acceptsFirstMouse:"), nullptr), YES);
    EXPECT_EQ(Count(widget.GetFocusChangedEventProvider(),
                    [&]() { EXPECT_TRUE(window->makeFirstResponder(view)); }),
              1);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_TRUE(window->makeFirstResponder(nullptr));
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(log, (CNames{"OnFocusGained", "OnFocusLost"}));

    // CTestWidget now falls back to the targets of CWidget, and the view's answer changes from YES
    // to NO without a new creation.
    widget.targets = nullptr;
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("acceptsFirstResponder")), NO)
        << "NSView's answer";
}

TEST_F(CWidgetTest, FrameEnableAndDestroyReachTheEventsHandler)
{
    CTestWidget widget;
    CreateRecorded(widget);
    NSView* view = widget.GetSystemHandle();
    widget.SetSize(Core::C2DPoint(60, 40));
    // Only the width changes, from 50 to 60, and still both notifications come, the size first.
    EXPECT_EQ(log, (CNames{"OnSize", "OnMove"}));
    log.clear();
    objc_msgSend<void(BOOL)>(view, OBJC_SEL("setEnabled:"), NO);
    EXPECT_EQ(log, (CNames{"OnEnable"}));
    EXPECT_FALSE(widget.IsEnabled());
    log.clear();
    EXPECT_EQ(Count(widget.GetSystemObjectDestroyedEventProvider(),
                    [&]() { widget.DestroySystemObject(); }),
              1);
    // Log() is used here and not log, as a view leaving its window also gives OnMovedToWindow.
    EXPECT_EQ(Log(), (CNames{"OnDestroy"}));
    EXPECT_FALSE(widget.HasSystemObject());
}

TEST_F(CWidgetTest, AViewLetGoAnswersWithoutOwner)
{
    NSView* kept = nullptr;
    {
        CTestWidget widget;
        CreateRecorded(widget);
        kept = widget.GetSystemHandle();
        // The extra retain keeps the view alive past its widget, which is destroyed at the end of
        // this block.
        kept->retain();
    }
    // The same question got YES while the widget and its targets were alive.
    EXPECT_EQ(objc_msgSend<BOOL(id)>(kept, OBJC_SEL("acceptsFirstMouse:"), nullptr), NO);
    EXPECT_EQ(objc_msgSend<BOOL()>(kept, OBJC_SEL("isOpaque")), NO) << "NSView's answer";
    kept->viewDidMoveToWindow();
    kept->display();
    kept->release();
}

} // namespace
