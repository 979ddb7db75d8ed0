/*
 * Checks the layout cell that sizes and places a light widget, and the helpers that turn widget
 * coordinates into host coordinates. A cell receives an area, settles its size from the preferred
 * size or the widget's content, and then moves and resizes the widget to match. Visibility
 * combines the widget's own flag with that of the parent cells. The geometry tests walk from a
 * widget up through its light ancestors, adding positions and clipping on the way.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "gui/CLightWidgetLayoutCell.h"
#include "gui/LightWidgetGeometry.h"
#include "layout/CLayoutOptions.h"
#include "layout/ELayoutType.h"

#include <gtest/gtest.h>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;
using Orvex::Layout::CGroupLayoutCell;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::kColumnLayout;
using Orvex::Layout::kRowLayout;

TEST(CLightWidgetLayoutCellTest, CellTakesTheWidgetsContentSizeAtTheFirstLayout)
{
    CLog log;
    CTestLightWidget widget("w", &log, 30, 20);
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    EXPECT_FALSE(cell.IsFitWidth());
    EXPECT_FALSE(cell.IsFitHeight());
    widget.graphics.SetSize(C2DPoint(40, 25)); // grows before the first layout
    // The area has no width or height, yet the cell becomes 40 x 25: it reads the content size
    // now, not at construction, when it was 30 x 20, and does not shrink below it.
    cell.SetArea(C2DRectangle(7, 8, 0, 0));
    EXPECT_EQ(Text(cell.GetSize()), "(40,25)");
    EXPECT_EQ(Text(widget.GetPosition()), "(7,8)");
    EXPECT_EQ(Text(cell.GetPosition()), "(7,8)");

    // Taken once: a later change of the content is not followed.
    widget.graphics.SetSize(C2DPoint(5, 5));
    // The cell keeps the size it took and pushes it back onto the widget, so the 5 x 5 content
    // grows to 40 x 25 again.
    cell.Relayout();
    EXPECT_EQ(Text(cell.GetSize()), "(40,25)");
    EXPECT_EQ(Text(widget.GetSize()), "(40,25)");
}

TEST(CLightWidgetLayoutCellTest, PreferredSizeGivenBeforeTheFirstLayoutWins)
{
    CLog log;
    CTestLightWidget widget("w", &log, 30, 20);
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    // Setting a size beforehand keeps the first layout from taking the content's 30 x 20.
    cell.SetPreferredSize(C2DSize(80, 30));
    cell.SetArea(C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(Text(cell.GetSize()), "(80,30)");
    // Arranging sizes the widget's content graphics to the cell.
    EXPECT_EQ(Text(widget.GetSize()), "(80,30)");
}

TEST(CLightWidgetLayoutCellTest, ChildCellsArePlacedInTheWidgetsOwnCoordinates)
{
    CLog log;
    CTestLightWidget parent("parent", &log, 100, 50);
    CTestLightWidget* child = new CTestLightWidget("child", &log, 10, 10);
    parent.AddChild(child, 1);
    CLightWidgetLayoutCell cell(&parent, 5, 6, 0, kColumnLayout);
    CLayoutOptions topLeft;
    topLeft.SetHAlign(0);
    topLeft.SetVAlign(0);
    cell.AddCell(new CLightWidgetLayoutCell(child, 0, 0, 0, kRowLayout), topLeft, 1);
    cell.SetArea(C2DRectangle(200, 300, 0, 0));
    EXPECT_EQ(Text(parent.GetPosition()), "(200,300)");
    // The parent widget's origin is the child's zero point, so only the cell's 5 and 6 count.
    // Adding the area's origin as well would give (205,306) and shift the child twice.
    EXPECT_EQ(Text(child->GetPosition()), "(5,6)");
    EXPECT_EQ(Text(cell.GetPosition()), "(200,300)");
}

TEST(CLightWidgetLayoutCellTest, WidgetIsShownOnlyWhenItsFlagAndAllParentCellsAllowIt)
{
    CLog log;
    CTestLightWidget widget("w", &log, 10, 10);
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    CLightWidgetLayoutCell* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, kRowLayout);
    group.AddCell(cell, CLayoutOptions(), 1);
    EXPECT_TRUE(cell->IsWidgetVisible());

    group.SetVisible(false);
    group.SetArea(C2DRectangle(0, 0, 0, 0));
    cell->Arrange(C2DRectangle(0, 0, 10, 10)); // a hidden group arranges no child itself
    EXPECT_FALSE(widget.IsVisible());
    // The widget's own flag is on, but the hidden group still wins.
    cell->SetWidgetVisible(true);
    EXPECT_FALSE(widget.IsVisible());

    group.SetVisible(true);
    // Showing the group is followed by an arrange, which carries the combined visibility to the
    // widget.
    cell->Arrange(C2DRectangle(0, 0, 10, 10));
    EXPECT_TRUE(widget.IsVisible());

    // Unlike the group's change above, this is checked without an arrange: the cell hides its
    // widget at once, and a later arrange must not bring it back.
    cell->SetWidgetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_FALSE(cell->IsWidgetVisible());
    cell->Arrange(C2DRectangle(0, 0, 10, 10));
    EXPECT_FALSE(widget.IsVisible());
}

TEST(CLightWidgetLayoutCellTest, CellStartsWithTheWidgetsOwnVisibility)
{
    CLog log;
    CTestLightWidget widget("w", &log, 10, 10);
    // Hidden before the cell exists, so the cell has to read the flag from the widget; starting
    // from true would show the widget at the first layout.
    widget.SetVisible(false);
    CLightWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    EXPECT_FALSE(cell.IsWidgetVisible());
    cell.SetArea(C2DRectangle(0, 0, 0, 0));
    EXPECT_FALSE(widget.IsVisible());
}

TEST(LightWidgetGeometryTest, VisibleRectangleIsClippedByEveryLightAncestor)
{
    CLog log;
    CTestLightWidget root("root", &log, 200, 200);
    CTestLightWidget* parent = new CTestLightWidget("parent", &log, 15, 15);
    CTestLightWidget* widget = new CTestLightWidget("widget", &log, 20, 20);
    parent->SetPosition(C2DPoint(10, 10));
    widget->SetPosition(C2DPoint(5, 5));
    root.AddChild(parent, 1);
    parent->AddChild(widget, 1);
    // The widget starts at 10 + 5 = 15 in the host. The parent ends at 10 + 15 = 25, which leaves
    // 10 of the widget's 20 in each direction.
    EXPECT_EQ(Text(GetVisibleRectInHost(*widget)), "(15,15,10,10)");

    parent->SetPosition(C2DPoint(190, 10));
    // Now the root clips as well: the widget starts at 195 and the root ends at 200, so the width
    // is 5, while the parent still limits the height to 10.
    EXPECT_EQ(Text(GetVisibleRectInHost(*widget)), "(195,15,5,10)");
    parent->SetPosition(C2DPoint(300, 10));
    const C2DRectangle outside = GetVisibleRectInHost(*widget);
    // Wholly outside the root, the width is exactly 0 and not negative.
    EXPECT_EQ(outside.width, 0);
}

TEST(LightWidgetGeometryTest, ScreenPositionNeedsAHost)
{
    CLog log;
    CTestLightWidget root("root", &log, 100, 100);
    CTestLightWidget* widget = new CTestLightWidget("widget", &log, 10, 10);
    widget->SetPosition(C2DPoint(3, 4));
    root.AddChild(widget, 1);
    C2DPoint point(1, 1);
    ClientToScreen(*widget, point);
    // Without a host the point is left as it was, not even moved by the widget's (3,4), and the
    // screen position reads (0,0).
    EXPECT_EQ(Text(point), "(1,1)");
    EXPECT_EQ(Text(widget->GetScreenPosition()), "(0,0)");

    // A host without a view converts nothing further: the point is in host coordinates.
    CFakeHost host;
    CFakeInputManager input;
    // The host and input manager are declared after the root and are destroyed before it, so a
    // root must not call them while it is being destroyed.
    root.SetHost(&host, &input);
    root.SetPosition(C2DPoint(10, 20));
    ClientToScreen(*widget, point);
    // The point (1,1) plus the widget's (3,4) plus the root's (10,20). The root's own position
    // counts here.
    EXPECT_EQ(Text(point), "(14,25)");
    EXPECT_EQ(Text(widget->GetScreenPosition()), "(13,24)");
}
