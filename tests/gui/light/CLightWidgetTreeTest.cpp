/*
 * Checks the light widget as a node of a tree: its defaults, its children, its ownership and the
 * redraws that its changes cause. A parent keeps an ordered list of children in which the last one
 * is drawn on top, and notes for each whether it owns it. Only the root is given a host and an
 * input manager; the other widgets find theirs through it. Changes to a shown widget send
 * rectangles up to the host, where the fake records them as text, so most tests clear that record
 * just before the step they look at.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "core/Containers/I2WaysIterator.h"
#include "gui/ICursor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;
using Orvex::Containers::I2WaysIterator;

namespace
{

// A hosted root of 100 x 100 with the fake host and input manager.
struct CTree
{
    // The fixture's other members are declared before the root, so they outlive it and the
    // children it destroys.
    CTree() : root("root", &log, 100, 100) { root.SetHost(&host, &input); }

    // Collects the children in drawing order, from back to front. The caller owns the iterator
    // that CreateChildIterator makes, so it is held in a unique_ptr.
    std::vector<ILightWidget*> Children(ILightWidget& parent)
    {
        std::vector<ILightWidget*> result;
        std::unique_ptr<I2WaysIterator<ILightWidget>> it(parent.CreateChildIterator());
        for (it->First(); !it->IsDone(); it->Next())
            result.push_back(it->GetCurrent());
        return result;
    }

    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root;
};

} // namespace

TEST(CLightWidgetTreeTest, NewWidgetHasTheDocumentedDefaults)
{
    CLog log;
    CTestLightWidget widget("w", &log, 20, 10);
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_TRUE(widget.IsMouseSensitive());
    EXPECT_EQ(Text(widget.GetPosition()), "(0,0)");
    EXPECT_EQ(widget.GetOpacity(), 1.0f);
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::Normal);
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_EQ(widget.GetHostWidget(), nullptr);
    EXPECT_EQ(widget.GetInputManager(), nullptr);
    EXPECT_FALSE(widget.IsBufferedDrawing());
    // The visible flag is on, but without a host the widget is not shown.
    EXPECT_FALSE(widget.IsShown());
    EXPECT_EQ(Text(widget.GetSize()), "(20,10)");
    ASSERT_NE(widget.GetCursor(), nullptr);
    EXPECT_NE(widget.GetCursor()->GetSystemHandle(), nullptr);
    EXPECT_EQ(widget.GetConstContentGraphics(), &widget.graphics);
}

TEST(CLightWidgetTreeTest, NonRootTakesHostAndInputManagerFromItsRoot)
{
    CTree tree;
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 10, 10);
    CTestLightWidget* grandchild = new CTestLightWidget("grandchild", &tree.log, 5, 5);
    tree.root.AddChild(child, 1);
    child->AddChild(grandchild, 1);
    EXPECT_EQ(grandchild->GetHostWidget(), &tree.host);
    EXPECT_EQ(grandchild->GetInputManager(), &tree.input);
    EXPECT_TRUE(grandchild->IsShown());
    // The fake is changed behind the widgets' backs. The new answer shows that the host is asked
    // on each call and its state is not stored in the tree.
    tree.host.shown = false;
    EXPECT_FALSE(grandchild->IsShown());
}

TEST(CLightWidgetTreeTest, ShownIgnoresTheVisibilityOfLightAncestors)
{
    CTree tree;
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 10, 10);
    tree.root.AddChild(child, 1);
    tree.root.SetVisible(false);
    // Only the widget's own flag and the host count. A hidden ancestor is noticed later, when an
    // invalidated rectangle climbs through it.
    EXPECT_TRUE(child->IsShown());
    child->SetVisible(false);
    EXPECT_FALSE(child->IsShown());
}

TEST(CLightWidgetTreeTest, AddChildAppendsInDrawingOrderAndInvalidatesTheChildArea)
{
    CTree tree;
    CTestLightWidget* a = new CTestLightWidget("a", &tree.log, 10, 10);
    CTestLightWidget* b = new CTestLightWidget("b", &tree.log, 10, 10);
    b->SetPosition(C2DPoint(30, 40));
    tree.root.AddChild(a, 1);
    tree.root.AddChild(b, 1);
    EXPECT_EQ(tree.Children(tree.root), (std::vector<ILightWidget*>{a, b}));
    EXPECT_EQ(b->GetParent(), &tree.root);
    // The record was not cleared first, so it also shows that giving the root its host invalidated
    // nothing. Each child adds its own rectangle, b at its position (30,40).
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(0,0,10,10)", "(30,40,10,10)"}));
}

TEST(CLightWidgetTreeTest, AddingAListedChildAgainOnlyChangesItsOwnership)
{
    CTree tree;
    bool destroyed = false;
    CTestLightWidget* a = new CTestLightWidget("a", &tree.log, 10, 10);
    CTestLightWidget b("b", &tree.log, 10, 10);
    a->destroyed = &destroyed;
    tree.root.AddChild(a, 1);
    tree.root.AddChild(&b, 0);
    tree.host.invalidated.clear();

    // The second call only swaps the ownership flag from 1 to 0. The child keeps its place before
    // b and nothing is redrawn.
    tree.root.AddChild(a, 0);
    EXPECT_EQ(tree.Children(tree.root), (std::vector<ILightWidget*>{a, &b}));
    EXPECT_TRUE(tree.host.invalidated.empty());
    // 0 says the parent no longer owned the child, so the test has to delete it.
    EXPECT_EQ(tree.root.RemoveChild(a), 0);
    EXPECT_FALSE(destroyed);
    delete a;
    EXPECT_TRUE(destroyed);
    // b is a local that is destroyed before the tree, so it leaves the root's list first.
    tree.root.RemoveChild(&b);
}

TEST(CLightWidgetTreeTest, AddingAChildOfAnotherParentMovesItToTheEnd)
{
    CTree tree;
    CTestLightWidget* first = new CTestLightWidget("first", &tree.log, 50, 50);
    CTestLightWidget* second = new CTestLightWidget("second", &tree.log, 50, 50);
    second->SetPosition(C2DPoint(50, 50));
    tree.root.AddChild(first, 1);
    tree.root.AddChild(second, 1);
    CTestLightWidget* moved = new CTestLightWidget("moved", &tree.log, 10, 10);
    CTestLightWidget* other = new CTestLightWidget("other", &tree.log, 10, 10);
    moved->SetPosition(C2DPoint(5, 5));
    first->AddChild(moved, 1);
    first->AddChild(other, 1);
    tree.host.invalidated.clear();

    // No RemoveChild is needed beforehand: adding takes the widget out of its former parent. A
    // widget is thus in one child list at a time.
    second->AddChild(moved, 1);
    EXPECT_EQ(moved->GetParent(), second);
    EXPECT_EQ(tree.Children(*first), (std::vector<ILightWidget*>{other}));
    // Both parents sit in the root, the second at (50,50), so the same local position (5,5)
    // reaches the host as (5,5) before the move and as (55,55) after it.
    EXPECT_EQ(tree.Children(*second), (std::vector<ILightWidget*>{moved}));
    // The area it left in the first parent, then its new area in the second.
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(5,5,10,10)", "(55,55,10,10)"}));
}

TEST(CLightWidgetTreeTest, RemoveChildAnswersTheOwnershipAndLeavesTheChildAlive)
{
    CTree tree;
    bool destroyed = false;
    CTestLightWidget* owned = new CTestLightWidget("owned", &tree.log, 10, 10);
    owned->destroyed = &destroyed;
    tree.root.AddChild(owned, 1);
    CTestLightWidget stranger("stranger", &tree.log, 10, 10);
    tree.host.invalidated.clear();

    // A widget that is not a child also answers 0, the same as a borrowed one, so the result says
    // only whether the caller has to delete it.
    EXPECT_EQ(tree.root.RemoveChild(&stranger), 0);
    EXPECT_TRUE(tree.host.invalidated.empty());
    // 1 hands the ownership to the caller. The widget is still alive and is deleted at the end of
    // the test.
    EXPECT_EQ(tree.root.RemoveChild(owned), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(owned->GetParent(), nullptr);
    EXPECT_EQ(owned->GetHostWidget(), nullptr);
    EXPECT_TRUE(tree.Children(tree.root).empty());
    // The area the child covered has to be redrawn, so its rectangle reaches the host although the
    // child is already out of the tree when the call returns.
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(0,0,10,10)"}));
    delete owned;
}

TEST(CLightWidgetTreeTest, RemoveAllChildrenDestroysOwnedAndReleasesBorrowedChildren)
{
    CTree tree;
    bool destroyed = false;
    CTestLightWidget* owned = new CTestLightWidget("owned", &tree.log, 10, 10);
    owned->destroyed = &destroyed;
    CTestLightWidget borrowed("borrowed", &tree.log, 20, 20);
    borrowed.SetPosition(C2DPoint(40, 0));
    tree.root.AddChild(owned, 1);
    tree.root.AddChild(&borrowed, 0);
    tree.host.invalidated.clear();

    // One call treats the two kinds differently: the owned child is deleted, the borrowed one
    // merely loses its parent. Both areas are invalidated, in list order.
    tree.root.RemoveAllChildren();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(borrowed.GetParent(), nullptr);
    EXPECT_TRUE(tree.Children(tree.root).empty());
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(0,0,10,10)", "(40,0,20,20)"}));
}

TEST(CLightWidgetTreeTest, DestroyingAParentLetsItsBorrowedChildGo)
{
    CLog log;
    CTestLightWidget borrowed("borrowed", &log, 10, 10);
    {
        CTestLightWidget parent("parent", &log, 50, 50);
        parent.AddChild(&borrowed, 0);
        // The owned child stands beside the borrowed one so that the parent's destructor meets
        // both kinds.
        parent.AddChild(new CTestLightWidget("owned", &log, 5, 5), 1);
    }
    // The parent is gone here, so a parent pointer left in the child would point to a destroyed
    // object.
    EXPECT_EQ(borrowed.GetParent(), nullptr);
}

TEST(CLightWidgetTreeTest, BringToFrontMovesToTheEndKeepingOwnership)
{
    CTree tree;
    CTestLightWidget* a = new CTestLightWidget("a", &tree.log, 10, 10);
    CTestLightWidget b("b", &tree.log, 10, 10);
    CTestLightWidget* c = new CTestLightWidget("c", &tree.log, 10, 10);
    tree.root.AddChild(a, 1);
    tree.root.AddChild(&b, 0);
    tree.root.AddChild(c, 1);

    // The list starts as a, b, c. Moving b gives a, c, b, and moving a after that gives c, b, a:
    // the others keep their order.
    b.BringToFront();
    EXPECT_EQ(tree.Children(tree.root), (std::vector<ILightWidget*>{a, c, &b}));
    a->BringToFront();
    EXPECT_EQ(tree.Children(tree.root), (std::vector<ILightWidget*>{c, &b, a}));
    // The ownership travels with the child: b is still borrowed and answers 0, a is still owned
    // and answers 1.
    EXPECT_EQ(tree.root.RemoveChild(&b), 0);
    EXPECT_EQ(tree.root.RemoveChild(a), 1);
    delete a;
    tree.root.BringToFront(); // a root has no parent: nothing happens
}

TEST(CLightWidgetTreeTest, SetHostTakesTheWidgetOutOfItsParent)
{
    CTree tree;
    CTestLightWidget child("child", &tree.log, 10, 10);
    tree.root.AddChild(&child, 0);
    CFakeHost otherHost;
    CFakeInputManager otherInput;
    // A widget with a host of its own is a root, so SetHost first has to take it out of its
    // parent; it cannot be both a child and a root. The second host and input manager are
    // destroyed before the child, which therefore must not call them as it goes.
    child.SetHost(&otherHost, &otherInput);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(tree.Children(tree.root).empty());
    EXPECT_EQ(child.GetHostWidget(), &otherHost);
    EXPECT_EQ(child.GetInputManager(), &otherInput);
}

TEST(CLightWidgetTreeTest, ChildIteratorWalksBothWays)
{
    CTree tree;
    CTestLightWidget* a = new CTestLightWidget("a", &tree.log, 10, 10);
    CTestLightWidget* b = new CTestLightWidget("b", &tree.log, 10, 10);
    tree.root.AddChild(a, 1);
    tree.root.AddChild(b, 1);
    std::unique_ptr<I2WaysIterator<ILightWidget>> it(tree.root.CreateChildIterator());
    it->Last();
    EXPECT_EQ(it->GetCurrent(), b);
    it->Previous();
    EXPECT_EQ(it->GetCurrent(), a);
    // Stepping back from the first child ends the walk, just as stepping on from the last one
    // does.
    it->Previous();
    EXPECT_TRUE(it->IsDone());
}

TEST(CLightWidgetTreeTest, PositionInSystemParentSumsTheLightAncestors)
{
    CTree tree;
    tree.root.SetPosition(C2DPoint(1, 2));
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 50, 50);
    CTestLightWidget* grandchild = new CTestLightWidget("grandchild", &tree.log, 5, 5);
    child->SetPosition(C2DPoint(10, 20));
    grandchild->SetPosition(C2DPoint(3, 4));
    tree.root.AddChild(child, 1);
    child->AddChild(grandchild, 1);
    // The root's own position is part of the sum: 1 + 10 + 3 = 14 and 2 + 20 + 4 = 26.
    EXPECT_EQ(Text(grandchild->GetPositionInSystemParent()), "(14,26)");
}

TEST(CLightWidgetTreeTest, SetterOfTheCurrentValueDoesNothing)
{
    CTree tree;
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 10, 10);
    child->SetPosition(C2DPoint(5, 5));
    tree.root.AddChild(child, 1);
    CCounter visibleChanged(child->GetVisibleChangedEventProvider());
    CCounter enableChanged(child->GetEnableChangedEventProvider());
    CCounter opacityChanged(child->GetOpacityChangedEventProvider());
    tree.host.invalidated.clear();

    child->SetVisible(true);
    child->SetEnabled(true);
    child->SetOpacity(1.0f);
    // NaN differs from each value, itself included, so a plain test for inequality would take it
    // as a change. It has to be turned away separately, and the opacity stays 1.
    child->SetOpacity(std::numeric_limits<float>::quiet_NaN());
    child->SetPosition(C2DPoint(5, 5));
    // A move by nothing ends at the current position and so counts as no change.
    child->MoveBy(C2DPoint(0, 0));
    EXPECT_TRUE(tree.host.invalidated.empty());
    EXPECT_EQ(visibleChanged.count, 0);
    EXPECT_EQ(enableChanged.count, 0);
    EXPECT_EQ(opacityChanged.count, 0);
    EXPECT_EQ(child->GetOpacity(), 1.0f);
}

TEST(CLightWidgetTreeTest, MovingAShownWidgetInvalidatesItsOldAndNewArea)
{
    CTree tree;
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 10, 10);
    tree.root.AddChild(child, 1);
    tree.host.invalidated.clear();
    child->MoveBy(C2DPoint(20, 30));
    EXPECT_EQ(Text(child->GetPosition()), "(20,30)");
    // The old area has to be redrawn to uncover what lay beneath, the new one to draw the widget:
    // (0,0) first, then (0,0) + (20,30).
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(0,0,10,10)", "(20,30,10,10)"}));

    tree.host.shown = false;
    tree.host.invalidated.clear();
    // While the host is not shown the position still changes, but there is nothing to redraw.
    child->SetPosition(C2DPoint(1, 1));
    EXPECT_EQ(Text(child->GetPosition()), "(1,1)");
    EXPECT_TRUE(tree.host.invalidated.empty());
}

TEST(CLightWidgetTreeTest, HidingInvalidatesBeforeAndShowingAfterTheFlagChanges)
{
    CTree tree;
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 10, 10);
    tree.root.AddChild(child, 1);
    CCounter visibleChanged(child->GetVisibleChangedEventProvider());
    tree.host.invalidated.clear();

    // Invalidate does nothing for a widget that is not shown, so hiding has to invalidate while
    // the flag is still on. Showing has to wait until the flag is on again. In the wrong order
    // either rectangle would be missing.
    child->SetVisible(false);
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(0,0,10,10)"}));
    EXPECT_EQ(visibleChanged.count, 1);
    child->SetVisible(true);
    EXPECT_EQ(tree.host.invalidated, (std::vector<std::string>{"(0,0,10,10)", "(0,0,10,10)"}));
    EXPECT_EQ(visibleChanged.count, 2);
}

TEST(CLightWidgetTreeTest, OpacityIsStoredUnclampedAndCountsForTransparency)
{
    CTree tree;
    CCounter opacityChanged(tree.root.GetOpacityChangedEventProvider());
    // The value is kept as given, even above 1. Opacity makes a widget transparent only below 1,
    // so 2 counts as opaque and 0.999 as transparent.
    tree.root.SetOpacity(2.0f);
    EXPECT_EQ(tree.root.GetOpacity(), 2.0f);
    EXPECT_FALSE(tree.root.IsTransparent());
    tree.root.SetOpacity(0.999f);
    EXPECT_TRUE(tree.root.IsTransparent());
    EXPECT_EQ(opacityChanged.count, 2);
    // One rectangle for each of the two changes so far.
    EXPECT_EQ(tree.host.invalidated.size(), 2u);
    tree.root.SetOpacity(1.0f);
    // With the opacity back at 1, the transparency now comes from the content graphics alone.
    tree.root.graphics.transparent = true;
    EXPECT_TRUE(tree.root.IsTransparent());
}

TEST(CLightWidgetTreeTest, HitTestAsksOnlyTheContentGraphics)
{
    CTree tree;
    CTestLightWidget* child = new CTestLightWidget("child", &tree.log, 10, 10);
    child->SetPosition(C2DPoint(50, 50));
    tree.root.AddChild(child, 1);
    // The root's own content now rejects points, so a hit can only come from the child, which
    // covers 50 to 60 in both directions.
    tree.root.graphics.hitAll = false;
    EXPECT_FALSE(tree.root.HitTest(C2DPoint(55, 55)));
    // The recursive graphics asks the children too, visible or not.
    child->SetVisible(false);
    EXPECT_TRUE(tree.root.GetRecursiveGraphics()->HitTest(C2DPoint(55, 55)));
    // 45 lies left of the child, so neither the root's content nor the child accepts the point.
    EXPECT_FALSE(tree.root.GetRecursiveGraphics()->HitTest(C2DPoint(45, 55)));
}

TEST(CLightWidgetTreeTest, CursorIsAClonedCopyAndNullClearsIt)
{
    CTree tree;
    // This points at the cursor the widget itself owns. Passing it back to SetCursor means the
    // clone must be made before the old cursor is released; afterwards the pointer may be stale
    // and is not used again.
    const ICursor* arrow = tree.root.GetCursor();
    ASSERT_NE(arrow, nullptr);
    // Given its own cursor, the widget keeps a working clone of it.
    tree.root.SetCursor(arrow);
    ASSERT_NE(tree.root.GetCursor(), nullptr);
    EXPECT_NE(tree.root.GetCursor()->GetSystemHandle(), nullptr);
    CTestLightWidget other("other", &tree.log, 1, 1);
    other.SetCursor(tree.root.GetCursor());
    EXPECT_EQ(other.GetCursor()->GetSystemHandle(), tree.root.GetCursor()->GetSystemHandle());
    // Two cursor objects with one native handle: each widget can drop its cursor without affecting
    // the other.
    EXPECT_NE(other.GetCursor(), tree.root.GetCursor());
    tree.root.SetCursor(nullptr);
    EXPECT_EQ(tree.root.GetCursor(), nullptr);
}

TEST(CLightWidgetTreeTest, SizeIsTheContentGraphicsSize)
{
    CLog log;
    CTestLightWidget widget("w", &log, 20, 10);
    CCounter sizeChanged(widget.GetSizeChangedEventProvider());
    // The widget stores no size of its own. Setting it passes through to the content graphics, and
    // the recursive graphics reads the same value.
    widget.SetSize(C2DPoint(30, 40));
    EXPECT_EQ(Text(widget.graphics.GetSize()), "(30,40)");
    EXPECT_EQ(Text(widget.GetRecursiveGraphics()->GetSize()), "(30,40)");
    widget.GetRecursiveGraphics()->SetSize(C2DPoint(7, 8));
    EXPECT_EQ(Text(widget.GetSize()), "(7,8)");
    // The resize through the recursive graphics raises the event as well, so listeners hear of
    // both ways to change the size.
    EXPECT_EQ(sizeChanged.count, 2);
}
