/*
 * Exercises view operations whose points count y downward from the superview's top edge, while raw
 * NSView frames count y upward unless the superview is flipped. A typical test adds real views
 * beneath the fixture window's content view, calls an operation, then compares the raw frame, the
 * value from a matching getter, or the messages logged by a recording view. The content view is a
 * special case: it keeps its origin, and resizing it resizes the window. Null handles and handles
 * of the wrong kind must leave everything as it was.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/Private/NativeViewOperations.h"
#include "tests/gui/native/CTestWidget.h"

using namespace Orvex;
using namespace Orvex::GUI::Private;
using GUITest::CocoaTest;
using GUITest::CountMessages;
using GUITest::Messages;

namespace
{

class NativeViewOperationsTest : public CocoaTest
{
protected:
    // Root for the views under test: 300 x 200 with y growing upward, so expected frames are
    // worked out from a bottom-left origin.
    NSView* Content() { return window->contentView(); }
};

// Reads the raw frame in the superview's coordinates, which checks a setter independently of the
// getter that would undo the same flip.
void ExpectFrame(NSView* view, float x, float y, float w, float h)
{
    const NSRect frame = view->frame();
    EXPECT_FLOAT_EQ(frame.origin.x, x);
    EXPECT_FLOAT_EQ(frame.origin.y, y);
    EXPECT_FLOAT_EQ(frame.size.width, w);
    EXPECT_FLOAT_EQ(frame.size.height, h);
}

TEST_F(NativeViewOperationsTest, FramePositionFlipsAgainstTheSuperviewHeight)
{
    NSView* superview = AddView(Content(), NSMakeRect(0, 0, 300, 200));
    NSView* view = AddView(superview, NSMakeRect(10, 120, 80, 50));
    // The view's top edge is at 120 + 50 = 170, which is 200 - 170 = 30 below the superview's top.
    const Core::C2DPoint position = GetNativeViewFramePosition(view);
    EXPECT_EQ(position.x, 10);
    EXPECT_EQ(position.y, 30);

    // Moves the view away first, so that the frame below can only come from SetNativeViewPosition:
    // 200 - 30 - 50 = 120.
    view->setFrameOrigin(NSMakePoint(0, 0));
    SetNativeViewPosition(view, Core::C2DPoint(10, 30));
    ExpectFrame(view, 10, 120, 80, 50);
}

TEST_F(NativeViewOperationsTest, FlippedSuperviewsAndContentViewsKeepCoordinates)
{
    NSView* flipped = AddView(Content(), NSMakeRect(0, 0, 300, 200), GUITest::FlippedViewClass());
    NSView* view = AddView(flipped, NSMakeRect(10, 120, 80, 50));
    // In a flipped superview y already grows downward, so 120 passes through unchanged; a second
    // flip would give 30.
    EXPECT_TRUE(GetNativeViewFramePosition(view).IsEqual(Core::C2DPoint(10, 120)));
    SetNativeViewPosition(view, Core::C2DPoint(5, 6));
    ExpectFrame(view, 5, 6, 80, 50);

    EXPECT_TRUE(GetNativeViewFramePosition(Content()).IsEqual(Core::C2DPoint(0, 0)));
    // The content view's place belongs to its window, so the request for (40, 40) is ignored and
    // the frame stays at the origin.
    SetNativeViewPosition(Content(), Core::C2DPoint(40, 40));
    ExpectFrame(Content(), 0, 0, 300, 200);
    // The content view does have a Cocoa superview, but GetNativeParentView stops at it and
    // answers null.
    EXPECT_EQ(GetNativeParentView(Content()), nullptr);
    EXPECT_EQ(GetNativeParentView(view), flipped);
}

TEST_F(NativeViewOperationsTest, NullAndWrongHandlesDoNothing)
{
    // Null counts as shown, unlike the other queries here, which answer false, null or zero.
    EXPECT_TRUE(IsNativeViewShown(nullptr));
    EXPECT_FALSE(HitTestNativeView(nullptr, Core::C2DPoint(0, 0)));
    EXPECT_FALSE(HasNativeViewFocus(nullptr));
    EXPECT_EQ(GetNativeViewWindow(nullptr), nullptr);
    const Core::C2DRectangle none = GetNativeViewClientRect(nullptr);
    EXPECT_EQ(none.width + none.height + none.x + none.y, 0);

    // A window is not a view: the view operations leave it alone.
    EXPECT_EQ(GetNativeViewSize(window).width, 0);
    MoveNativeViewBy(window, Core::C2DPoint(5, 5));
    SetNativeViewSize(window, Core::C2DSize(10, 10));
    EXPECT_FLOAT_EQ(window->frame().size.width, 300);
    // A failed conversion must leave the caller's point alone, so it starts with a recognisable
    // non-zero value.
    Core::C2DPoint point(3, 4);
    EXPECT_FALSE(ScreenToViewPoint(window, point));
    EXPECT_TRUE(point.IsEqual(Core::C2DPoint(3, 4)));
}

TEST_F(NativeViewOperationsTest, MoveByZeroLeavesTheViewUntouched)
{
    NSView* view = AddView(Content(), NSMakeRect(10, 20, 30, 40), GUITest::RecordingViewClass());
    // Drops whatever adding the view recorded, so that the counts below cover the moves alone.
    Messages().clear();
    // A zero offset must send no message at all, not even one that sets the same frame again.
    MoveNativeViewBy(view, Core::C2DPoint(0, 0));
    EXPECT_TRUE(Messages().empty());

    MoveNativeViewBy(view, Core::C2DPoint(5, 7));
    // Down by 7 lowers y in an unflipped superview: 20 - 7 = 13, while x goes from 10 to 15.
    ExpectFrame(view, 15, 13, 30, 40);
    EXPECT_EQ(CountMessages("setNeedsDisplay:"), 1);
}

// Moving by a downward offset goes down in a flipped superview too.
TEST_F(NativeViewOperationsTest, MoveByGoesDownInAFlippedSuperview)
{
    NSView* flipped = AddView(Content(), NSMakeRect(0, 0, 300, 200), GUITest::FlippedViewClass());
    NSView* view = AddView(flipped, NSMakeRect(10, 20, 30, 40));
    const Core::C2DPoint before = GetNativeViewFramePosition(view);
    MoveNativeViewBy(view, Core::C2DPoint(5, 7));
    const Core::C2DPoint after = GetNativeViewFramePosition(view);
    // Compares differences between two getter results, so the test holds for the visible direction
    // whatever the raw frame's sign convention is.
    EXPECT_EQ(after.x - before.x, 5);
    EXPECT_EQ(after.y - before.y, 7);
}

// The point is in the view's own coordinates wherever the view sits in its superview.
TEST_F(NativeViewOperationsTest, HitTestTakesThePointInTheViewsOwnCoordinates)
{
    // The offset (100, 50) matters: a point taken in the superview's coordinates would make (0, 0)
    // miss this view.
    NSView* view = AddView(Content(), NSMakeRect(100, 50, 40, 20));
    EXPECT_TRUE(HitTestNativeView(view, Core::C2DPoint(0, 0)));
    // The bottom pixel row flips onto the view's lower edge, which belongs to the view below.
    EXPECT_TRUE(HitTestNativeView(view, Core::C2DPoint(39, 18)));
    // The view is 40 wide, so its x values run from 0 to 39 and 40 is the first one outside.
    EXPECT_FALSE(HitTestNativeView(view, Core::C2DPoint(40, 5)));
    EXPECT_FALSE(HitTestNativeView(view, Core::C2DPoint(-1, 5)));
    // The point (5, 5) lies inside the bounds, so only the hidden state can make the next test
    // fail to hit.
    view->setHidden(YES);
    EXPECT_FALSE(HitTestNativeView(view, Core::C2DPoint(5, 5)));
}

TEST_F(NativeViewOperationsTest, SizesRoundAndClientRectStartsAtTheOrigin)
{
    // The fractions lie on both sides of the rounding rule: 20.4 goes down to 20, and the half in
    // 10.5 goes up to 11. The origin (7, 8) must not show up in the client rectangle.
    NSView* view = AddView(Content(), NSMakeRect(7, 8, 20.4f, 10.5f));
    const Core::C2DSize size = GetNativeViewSize(view);
    EXPECT_EQ(size.width, 20);
    EXPECT_EQ(size.height, 11);
    const Core::C2DRectangle client = GetNativeViewClientRect(view);
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.width, 20);
    EXPECT_EQ(client.height, 11);
}

TEST_F(NativeViewOperationsTest, ResizingAPlainViewKeepsItsSubviewsUnderTheTopEdge)
{
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 100, 100));
    // The child's top edge is at 90, leaving a gap of 10 under the parent's top. At height 150 the
    // same gap needs y = 150 - 10 - 10 = 130; the extra width does not touch x.
    NSView* child = AddView(view, NSMakeRect(10, 80, 10, 10));
    SetNativeViewSize(view, Core::C2DSize(120, 150));
    // A view that does not answer the anchoring question keeps its bottom-left corner.
    ExpectFrame(view, 0, 0, 120, 150);
    ExpectFrame(child, 10, 130, 10, 10);
}

TEST_F(NativeViewOperationsTest, ResizingAFrameworkViewLeavesItsSubviewsToIt)
{
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 100, 100), GUITest::RecordingViewClass());
    GUITest::CTestWidget widget;
    // Attaching a widget is what sets this case apart from the plain view: the child must stay at
    // y = 80 although the parent grows by 50, because placing it is left to the widget's side.
    widget.Attach(view);
    NSView* child = AddView(view, NSMakeRect(10, 80, 10, 10));
    SetNativeViewSize(view, Core::C2DSize(100, 150));
    ExpectFrame(child, 10, 80, 10, 10);
}

TEST_F(NativeViewOperationsTest, ResizingAnAnchoredViewKeepsItsTopLeftCorner)
{
    NSView* view = AddView(Content(), NSMakeRect(10, 100, 50, 50), GUITest::TopAnchoredViewClass());
    const Core::C2DPoint before = GetNativeViewFramePosition(view);
    // The top edge stays at 100 + 50 = 150, so the new height of 80 puts the origin at 150 - 80 =
    // 70.
    SetNativeViewSize(view, Core::C2DSize(60, 80));
    EXPECT_TRUE(GetNativeViewFramePosition(view).IsEqual(before));
    ExpectFrame(view, 10, 70, 60, 80);
}

TEST_F(NativeViewOperationsTest, ResizingTheContentViewResizesTheWindowKeepingItsTop)
{
    const NSRect frame = window->frame();
    // The content view grows from 300 x 200 by 50 each way, and the window frame must grow by the
    // same amounts. With the top edge fixed, the window's origin.y drops by 50.
    SetNativeViewSize(Content(), Core::C2DSize(350, 250));
    const NSRect resized = window->frame();
    EXPECT_FLOAT_EQ(resized.size.width, frame.size.width + 50);
    EXPECT_FLOAT_EQ(resized.size.height, frame.size.height + 50);
    EXPECT_FLOAT_EQ(resized.origin.y + resized.size.height, frame.origin.y + frame.size.height);
}

TEST_F(NativeViewOperationsTest, ReparentingKeepsTheTopLeftPosition)
{
    NSView* first = AddView(Content(), NSMakeRect(0, 0, 300, 100));
    NSView* second = AddView(Content(), NSMakeRect(0, 100, 300, 60));
    // The top edge at 80 under a height of 100 gives position y = 20. In the second parent, 60
    // high, the same position needs a different raw y: 60 - 20 - 20 = 20 instead of 60.
    NSView* view = AddView(first, NSMakeRect(10, 60, 20, 20));
    const Core::C2DPoint position = GetNativeViewFramePosition(view);
    SetNativeViewParent(view, second);
    EXPECT_EQ(view->superview(), second);
    EXPECT_TRUE(GetNativeViewFramePosition(view).IsEqual(position));

    // A null parent is ignored rather than taken as a request to detach; RemoveNativeView does
    // that.
    SetNativeViewParent(view, nullptr);
    EXPECT_EQ(view->superview(), second);
}

TEST_F(NativeViewOperationsTest, StackingOrderFollowsMoveAboveAndBringToFront)
{
    NSView* a = AddView(Content(), NSMakeRect(0, 0, 10, 10));
    NSView* b = AddView(Content(), NSMakeRect(0, 0, 10, 10));
    NSView* c = AddView(Content(), NSMakeRect(0, 0, 10, 10));
    // Subviews are listed from back to front, so a goes from index 0 to the last, giving b, c, a.
    BringNativeViewToFront(a);
    NSArray* subviews = Content()->subviews();
    EXPECT_EQ(subviews->objectAtIndex(2), a);
    // c already lies directly above b, so the order must stay b, c, a. Moving c to the very front
    // instead would put it past a and fail here.
    MoveNativeViewAbove(c, b);
    subviews = Content()->subviews();
    EXPECT_EQ(subviews->objectAtIndex(0), b);
    EXPECT_EQ(subviews->objectAtIndex(1), c);
    EXPECT_EQ(subviews->objectAtIndex(2), a);
}

TEST_F(NativeViewOperationsTest, EnablingTouchesOnlyViewsThatAnswerSetEnabled)
{
    NSView* plain = AddView(Content(), NSMakeRect(0, 0, 10, 10));
    NSView* control = AddView(Content(), NSMakeRect(0, 0, 10, 10), GUITest::RecordingViewClass());
    // A plain NSView has no setEnabled:, and sending it anyway would raise an exception, so this
    // call passes by simply returning.
    EnableNativeView(plain, false);
    EnableNativeView(control, false);
    EXPECT_EQ(CountMessages("setEnabled:NO"), 1);
}

TEST_F(NativeViewOperationsTest, ShownFollowsHiddenAncestors)
{
    NSView* outer = AddView(Content(), NSMakeRect(0, 0, 100, 100));
    NSView* inner = AddView(outer, NSMakeRect(0, 0, 10, 10));
    EXPECT_TRUE(IsNativeViewShown(inner));
    // Only the outer view is hidden and shown again; the inner view's own hidden flag is never
    // touched, so its answer has to come from its ancestors.
    ShowNativeView(outer, false);
    EXPECT_FALSE(IsNativeViewShown(inner));
    ShowNativeView(outer, true);
    EXPECT_TRUE(IsNativeViewShown(inner));
}

TEST_F(NativeViewOperationsTest, FocusMakesTheViewFirstResponderOfTheKeyWindow)
{
    // A plain NSView declines first responder status by default, so the focus test needs a view of
    // another class.
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 10, 10), GUITest::RecordingViewClass());
    // In Cocoa this puts the window on screen without making it key, and the test does not make it
    // key itself.
    window->orderFront(nullptr);
    FocusNativeView(view);
    EXPECT_TRUE(HasNativeViewFocus(view));
    UnfocusNativeView(view);
    EXPECT_FALSE(HasNativeViewFocus(view));
}

// Content area at (100, 100), 300 x 200, on a 900-high screen: its top-left pixel is at screen
// y = 899 - 299 = 600.
TEST_F(NativeViewOperationsTest, ViewPointsConvertToScreenAndBack)
{
    NSView* view = AddView(Content(), NSMakeRect(20, 150, 40, 30));
    Core::C2DPoint point(1, 2);
    // Converts in place: x = 100 + 20 + 1 = 121.
    ViewToScreenPoint(view, point);
    EXPECT_EQ(point.x, 121);
    // The view's top edge is 20 below the content's top (200 - 180).
    EXPECT_EQ(point.y, 600 + 20 + 2);
    EXPECT_TRUE(GetNativeViewScreenPosition(view).IsEqual(Core::C2DPoint(120, 620)));
    ASSERT_TRUE(ScreenToViewPoint(view, point));
    EXPECT_TRUE(point.IsEqual(Core::C2DPoint(1, 2)));

    // This view is in no window, so it has no place on the screen: the conversion must report
    // false and leave the point alone. MakeView hands over a reference, which the test releases
    // itself.
    NSView* loose = GUITest::MakeView(NSMakeRect(0, 0, 10, 10));
    Core::C2DPoint unchanged(5, 5);
    EXPECT_FALSE(ScreenToViewPoint(loose, unchanged));
    EXPECT_TRUE(unchanged.IsEqual(Core::C2DPoint(5, 5)));
    loose->release();
}

TEST_F(NativeViewOperationsTest, InvalidatingARectMarksItFlippedInsideTheView)
{
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 100, 100), GUITest::RecordingViewClass());
    // The rectangle touches the view's top, so in the unflipped view it starts at 100 - 0 - 10 =
    // 90; its size is unchanged.
    InvalidateNativeViewRect(view, Core::C2DRectangle(0, 0, 20, 10));
    const NSRect marked = GUITest::LastRectMarked();
    EXPECT_FLOAT_EQ(marked.origin.x, 0);
    EXPECT_FLOAT_EQ(marked.origin.y, 90);
    EXPECT_FLOAT_EQ(marked.size.width, 20);
    EXPECT_FLOAT_EQ(marked.size.height, 10);
}

TEST_F(NativeViewOperationsTest, OwnerLinksAnswerTheWidgetRoot)
{
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 10, 10), GUITest::RecordingViewClass());
    // Until a widget is attached there is no owner to report, and the plain lookup does not create
    // one.
    EXPECT_EQ(GetWidgetOfNativeView(view), nullptr);
    EXPECT_EQ(GetWidgetOfNativeView(Content()), nullptr);
    GUITest::CTestWidget widget;
    widget.Attach(view);
    EXPECT_EQ(GetWidgetOfNativeView(view), static_cast<GUI::IWidget*>(&widget));
    // With an owner present, the find-or-make variant must return that same widget instead of
    // making another.
    EXPECT_EQ(FindOrMakeWidgetOfNativeView(view), static_cast<GUI::IWidget*>(&widget));
    EXPECT_EQ(FindOrMakeWidgetOfNativeView(nullptr), nullptr);
}

TEST_F(NativeViewOperationsTest, RemovingAViewTakesItOutOfItsSuperview)
{
    NSView* view = GUITest::MakeView(NSMakeRect(0, 0, 10, 10));
    Content()->addSubview(view);
    RemoveNativeView(view);
    EXPECT_EQ(view->superview(), nullptr);
    // Adding the view gave the superview a reference of its own. A count of 1 shows that removal
    // dropped that one and left the reference from MakeView, which is released next.
    EXPECT_EQ(view->retainCount(), 1u);
    view->release();
}

} // namespace
