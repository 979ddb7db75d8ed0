#include "tests/gui/light/LightWidgetFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;

namespace
{

// root (100 x 100, hosted) > parent at (10, 10), 50 x 50 > child at (5, 5), 10 x 10; every level
// logs its redraw-area rectangles and the host logs what reaches it.
struct CChain
{
    CChain()
        : root("root", &log, 100, 100), parent(new CTestLightWidget("parent", &log, 50, 50)),
          child(new CTestLightWidget("child", &log, 10, 10))
    {
        root.SetHost(&host, &input);
        parent->SetPosition(C2DPoint(10, 10));
        child->SetPosition(C2DPoint(5, 5));
        root.AddChild(parent, 1);
        parent->AddChild(child, 1);
        host.invalidated.clear();
        recorders.emplace_back(new CRectRecorder(root.GetRedrawAreaEventProvider(), "root", &log));
        recorders.emplace_back(
            new CRectRecorder(parent->GetRedrawAreaEventProvider(), "parent", &log));
        recorders.emplace_back(
            new CRectRecorder(child->GetRedrawAreaEventProvider(), "child", &log));
    }

    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root;
    CTestLightWidget* parent;
    CTestLightWidget* child;
    std::vector<std::unique_ptr<CRectRecorder>> recorders;
};

} // namespace

TEST(CLightWidgetInvalidateTest, RectangleClimbsTheTreeInEachParentsCoordinates)
{
    CChain chain;
    CCounter invalidated(chain.child->GetInvalidatedEventProvider());
    CCounter rootInvalidated(chain.root.GetInvalidatedEventProvider());
    chain.child->Invalidate(C2DRectangle(1, 2, 3, 4));
    // Each level announces its own rectangle after the levels above it.
    EXPECT_EQ(chain.log, (CLog{"root (16,17,3,4)", "parent (6,7,3,4)", "child (1,2,3,4)"}));
    EXPECT_EQ(chain.host.invalidated, (std::vector<std::string>{"(16,17,3,4)"}));
    EXPECT_EQ(invalidated.count, 1);
    EXPECT_EQ(rootInvalidated.count, 1);
}

TEST(CLightWidgetInvalidateTest, RootHandsItsRectangleToTheHostWithoutItsPosition)
{
    CChain chain;
    chain.root.SetPosition(C2DPoint(7, 7));
    chain.host.invalidated.clear();
    chain.root.Invalidate(C2DRectangle(1, 1, 2, 2));
    EXPECT_EQ(chain.host.invalidated, (std::vector<std::string>{"(1,1,2,2)"}));
}

TEST(CLightWidgetInvalidateTest, EmptyRectangleDoesNothing)
{
    CChain chain;
    CCounter invalidated(chain.child->GetInvalidatedEventProvider());
    chain.child->Invalidate(C2DRectangle(1, 1, 0, 5));
    chain.child->Invalidate(C2DRectangle(1, 1, 5, 0));
    EXPECT_TRUE(chain.log.empty());
    EXPECT_TRUE(chain.host.invalidated.empty());
    EXPECT_EQ(invalidated.count, 0);
}

TEST(CLightWidgetInvalidateTest, RectangleIsClippedToTheParentsContentSize)
{
    CChain chain;
    chain.child->SetPosition(C2DPoint(45, -5));
    chain.host.invalidated.clear();
    chain.log.clear();
    chain.child->InvalidateAll();
    EXPECT_EQ(chain.log, (CLog{"root (55,10,5,5)", "parent (45,0,5,5)", "child (0,0,10,10)"}));
}

TEST(CLightWidgetInvalidateTest, HiddenParentStopsTheClimb)
{
    CChain chain;
    chain.parent->SetVisible(false);
    chain.host.invalidated.clear();
    chain.log.clear();
    chain.child->InvalidateAll();
    EXPECT_TRUE(chain.host.invalidated.empty());
    EXPECT_EQ(chain.log, (CLog{"child (0,0,10,10)"}));
}

TEST(CLightWidgetInvalidateTest, UnshownWidgetDoesNotInvalidate)
{
    CChain chain;
    chain.host.shown = false;
    chain.child->InvalidateAll();
    EXPECT_TRUE(chain.log.empty());
}

TEST(CLightWidgetInvalidateTest, OpaqueVisibleSiblingsAboveTrimTheRectangle)
{
    struct Case
    {
        const char* what;
        bool siblingAbove;
        bool transparent;
        bool visible;
        const char* reachesParent;
    };
    // The sibling spans the child's whole width and covers its top 4 rows.
    const Case cases[] = {
        {"opaque above", true, false, true, "parent (5,9,10,6)"},
        {"transparent above", true, true, true, "parent (5,5,10,10)"},
        {"hidden above", true, false, false, "parent (5,5,10,10)"},
        {"opaque below", false, false, true, "parent (5,5,10,10)"},
    };
    for (const Case& c : cases)
    {
        CChain chain;
        CTestLightWidget* sibling = new CTestLightWidget("sibling", &chain.log, 20, 4);
        sibling->graphics.transparent = c.transparent;
        sibling->SetVisible(c.visible);
        sibling->SetPosition(C2DPoint(0, 5));
        chain.parent->AddChild(sibling, 1);
        if (!c.siblingAbove)
            chain.child->BringToFront();
        chain.log.clear();
        chain.child->InvalidateAll();
        ASSERT_EQ(chain.log.size(), 3u) << c.what;
        EXPECT_EQ(chain.log[1], c.reachesParent) << c.what;
    }
}

TEST(CLightWidgetInvalidateTest, RectangleCoveredByAnOpaqueSiblingReachesNoHost)
{
    CChain chain;
    CTestLightWidget* cover = new CTestLightWidget("cover", &chain.log, 10, 20);
    cover->SetPosition(C2DPoint(5, 5));
    chain.parent->AddChild(cover, 1);
    chain.host.invalidated.clear();
    chain.log.clear();
    chain.child->InvalidateAll();
    // Trimmed to a negative height, the parent hands it on; the root's clip makes it empty.
    EXPECT_EQ(chain.log, (CLog{"parent (5,25,10,-10)", "child (0,0,10,10)"}));
    EXPECT_TRUE(chain.host.invalidated.empty());
}

TEST(CLightWidgetInvalidateTest, ContentGraphicsRedrawAndResizeInvalidateTheWidget)
{
    CChain chain;
    chain.log.clear();
    chain.child->graphics.AskRedraw(C2DRectangle(2, 2, 3, 3));
    EXPECT_EQ(chain.log.back(), "child (2,2,3,3)");
    chain.child->graphics.SetSize(C2DPoint(20, 30));
    EXPECT_EQ(chain.log.back(), "child (0,0,20,30)");
}

namespace
{

// Counts the steps taken over its children by every walk of them.
class CCountingIterator : public Orvex::Containers::I2WaysIterator<ILightWidget>
{
public:
    CCountingIterator(Orvex::Containers::I2WaysIterator<ILightWidget>* inner, long& steps)
        : inner(inner), steps(steps)
    {
    }
    ~CCountingIterator() override { delete inner; }
    bool IsDone() const override { return inner->IsDone(); }
    void Reset() override { inner->Reset(); }
    void First() override { inner->First(); }
    void Last() override { inner->Last(); }
    void Next() override
    {
        ++steps;
        inner->Next();
    }
    void Previous() override
    {
        ++steps;
        inner->Previous();
    }
    ILightWidget* GetCurrent() const override { return inner->GetCurrent(); }

private:
    Orvex::Containers::I2WaysIterator<ILightWidget>* inner;
    long& steps;
};

class CCountingParent : public CTestLightWidget
{
public:
    CCountingParent() : CTestLightWidget("parent", nullptr, 4000, 4000) {}
    Orvex::Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() override
    {
        return new CCountingIterator(CTestLightWidget::CreateChildIterator(), steps);
    }
    long steps = 0;
};

// The walks over the siblings of a skin of n widgets: each is added, placed, then moved again
// (as a layout pass does, first to last) and invalidated.
long SiblingStepsFor(int n)
{
    CFakeHost host;
    CFakeInputManager input;
    CCountingParent parent;
    parent.SetHost(&host, &input);
    std::vector<CTestLightWidget*> children;
    for (int i = 0; i < n; ++i)
    {
        CTestLightWidget* child = new CTestLightWidget("text", nullptr, 10, 10);
        parent.AddChild(child, 1);
        child->SetPosition(C2DPoint((i % 99) * 10, (i / 99) * 10));
        children.push_back(child);
    }
    for (CTestLightWidget* child : children)
    {
        const C2DPoint at = child->GetPosition();
        child->SetPosition(C2DPoint(at.x + 1, at.y));
        child->InvalidateAll();
    }
    return parent.steps;
}

} // namespace

// A skin may hold thousands of widgets under one parent: the work of adding, placing and
// invalidating them grows with their number, not with its square.
TEST(CLightWidgetInvalidateTest, ManySiblingsCostWorkInProportionToTheirNumber)
{
    const long small = SiblingStepsFor(2500);
    const long large = SiblingStepsFor(20000);
    // Eight times the widgets: about eight times the steps (the square would be 64 times).
    EXPECT_LE(large, 10 * small) << small << " steps for 2,500, " << large << " for 20,000";
    EXPECT_LE(large, 20000L * 200) << "more than a bounded walk for each widget";
}

// Under a few siblings the opaque ones above a widget still keep their area out of its redraw.
TEST(CLightWidgetInvalidateTest, AnOpaqueSiblingAboveStillHidesItsAreaWithManyBelow)
{
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root("root", &log, 100, 100);
    root.SetHost(&host, &input);
    for (int i = 0; i < 300; ++i)
    {
        root.AddChild(new CTestLightWidget("below", nullptr, 5, 5), 1);
    }
    CTestLightWidget* child = new CTestLightWidget("child", nullptr, 20, 10);
    CTestLightWidget* cover = new CTestLightWidget("cover", nullptr, 10, 10);
    root.AddChild(child, 1);
    root.AddChild(cover, 1);
    host.invalidated.clear();
    child->InvalidateAll();
    // The left half lies under the opaque cover: only the right half is redrawn.
    EXPECT_EQ(host.invalidated, (std::vector<std::string>{"(10,0,10,10)"}));
}
