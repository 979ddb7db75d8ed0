/*
 * Checks that a layout cell bound to a widget carries the layout's results over to that widget:
 * its position, its size and whether it is shown. A fake widget with settable client rectangle,
 * parent and native view stands in for a real control, so no window is needed. The tests build a
 * cell around it, add children, run a layout with SetArea or Relayout, and compare what the cell
 * and the widget report. Cells borrow their widgets, so the widgets are declared first and outlive
 * the cells.
 */
#include "tests/gui/native/CTestWidget.h"

#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamInfo.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/WidgetLayoutCellCaptureValueWrapperInstances.h"
#include "layout/CLayoutOptions.h"
#include "layout/ELayoutType.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvex::GUI;
using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;
using Orvex::Core::C2DSize;
using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::Layout::CGroupLayoutCell;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::kColumnLayout;
using Orvex::Layout::kRowLayout;

namespace
{

// Positions and sizes both go through this, so a failed comparison prints readable pairs such as
// "(120,40)".
std::string Text(const C2DPoint& point)
{
    return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

// A widget without view whose client rectangle, parent and native-view presence are set by the
// test; it records every position and size it is given.
class CFakeWidget : public GUITest::CTestWidget
{
public:
    CFakeWidget(int width, int height) : client(0, 0, width, height)
    {
        // Calls the base directly. The client rectangle already has the full size, and the
        // override below would add the change in size to it again.
        CTestWidget::SetSize(C2DPoint(width, height));
    }

    C2DRectangle GetClientRect() const override { return client; }
    C2DSize GetClientSize() const override { return C2DSize(client.width, client.height); }
    IWidget* GetParent() const override { return parent; }
    NSView* GetSystemHandle() const override { return fakeView; }
    void SetPosition(const C2DPoint& position) override
    {
        positions.push_back(Text(position));
        CTestWidget::SetPosition(position);
    }
    // The change has to be worked out before the base stores the new size, or the difference would
    // be zero. With a size of 120 and a client width of 116, setting 202 adds 82 and gives a
    // client width of 198, so the border stays 4.
    void SetSize(const C2DPoint& size) override
    {
        // The client area keeps its border.
        client.width += size.x - GetSize().x;
        client.height += size.y - GetSize().y;
        CTestWidget::SetSize(size);
    }

    C2DRectangle client;
    IWidget* parent = nullptr;
    NSView* fakeView = nullptr;
    std::vector<std::string> positions;
};

// A light-widget-like origin: only its position in the native parent is read.
class COrigin : public GUITest::CTestWidget
{
public:
    C2DPoint GetPositionInSystemParent() const override { return C2DPoint(100, 200); }
};

// A leaf cell of a fixed size.
CGroupLayoutCell* Leaf(int width, int height)
{
    CGroupLayoutCell* leaf = new CGroupLayoutCell(width, height, 0, 0, 0, kRowLayout);
    // Keeps the size given above. This cell has no children, so there is no content to take a size
    // from.
    leaf->SetFitContent(false);
    return leaf;
}

TEST(CWidgetLayoutCellTest, CellKeepsTheWidgetsSizeWhateverItsChildrenNeed)
{
    CFakeWidget widget(120, 40);
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    EXPECT_FALSE(cell.IsFitWidth());
    EXPECT_FALSE(cell.IsFitHeight());
    cell.AddCell(Leaf(300, 90), CLayoutOptions(), 1);
    // The area's width and height are zero and the widget still keeps 120 by 40, so here the area
    // decides only the position.
    cell.SetArea(C2DRectangle(5, 6, 0, 0));
    EXPECT_EQ(Text(cell.GetSize()), "(120,40)");
    EXPECT_EQ(Text(widget.GetSize()), "(120,40)");
    EXPECT_EQ(Text(widget.GetPosition()), "(5,6)");
    EXPECT_EQ(Text(cell.GetPosition()), "(5,6)");
    EXPECT_EQ(cell.GetContentCell().GetChildCount(), 1) << "children go into the content cell";
    EXPECT_EQ(cell.GetChildCount(), 1) << "the cell's only child is the content cell";
}

TEST(CWidgetLayoutCellTest, FitToContentAddsTheWidgetsBorderAroundTheContent)
{
    CFakeWidget widget(120, 40);
    // Leaves a border of 2 on every side: 2 at the left and top, 120 - 116 - 2 at the right and 40
    // - 36 - 2 at the bottom.
    widget.client = C2DRectangle(2, 2, 116, 36);
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    cell.AddCell(Leaf(198, 30), CLayoutOptions(), 1);
    cell.SetFitWidth(true);
    cell.SetArea(C2DRectangle(0, 0, 0, 0));
    // The content needs 2 + 198 = 200 from the widget's left edge; the border adds
    // 120 - 116 - 2 = 2 on the right.
    EXPECT_EQ(Text(cell.GetSize()), "(202,40)");
    EXPECT_EQ(Text(widget.GetSize()), "(202,40)");
    // The first layout widened the client area from 116 to 198. The right border is therefore
    // still 202 - 198 - 2 = 2, and a second pass arrives at the same 202.
    cell.Relayout();
    EXPECT_EQ(Text(cell.GetSize()), "(202,40)") << "the border is added once";

    // Width and height fit separately: up to here the height stayed at the widget's 40 although
    // the content needs less.
    cell.SetFitHeight(true);
    cell.Relayout();
    EXPECT_EQ(Text(cell.GetSize()), "(202,34)") << "2 + 30, and 40 - 36 - 2 below";
}

TEST(CWidgetLayoutCellTest, ChildrenAreLaidOutInsideTheClientArea)
{
    CFakeWidget widget(120, 40);
    widget.client = C2DRectangle(3, 4, 110, 30);
    CWidgetLayoutCell cell(&widget, 5, 6, 0, kColumnLayout);
    CFakeWidget child(10, 10);
    // The parent's client origin is taken off the child's position. In the widget the child lies
    // at (3 + 5, 4 + 6) = (8,10), and without (3,4) that leaves (5,6).
    child.parent = &widget;
    CLayoutOptions topLeft;
    // Pins the 10 by 10 child to the corner, so that its position shows the content's margins of 5
    // and 6 and nothing else.
    topLeft.SetHAlign(0);
    topLeft.SetVAlign(0);
    cell.AddCell(new CWidgetLayoutCell(&child, 0, 0, 0, kRowLayout), topLeft, 1);
    cell.SetArea(C2DRectangle(50, 60, 0, 0));
    EXPECT_EQ(Text(widget.GetPosition()), "(50,60)");
    EXPECT_EQ(Text(cell.GetContentCell().GetSize()), "(110,30)") << "the client size";
    EXPECT_EQ(Text(cell.GetContentCell().GetPosition()), "(3,4)");
    // At the content's margins, in the parent's client coordinates.
    EXPECT_EQ(Text(child.GetPosition()), "(5,6)");
}

TEST(CWidgetLayoutCellTest, PositionIsInTheParentsClientAreaAndFollowsThePlacementOrigin)
{
    CFakeWidget parent(300, 200);
    // The client area starts 20 below the parent's top, so the cell's y of 50 becomes 50 - 20 = 30
    // for the widget.
    parent.client = C2DRectangle(0, 20, 300, 180);
    CFakeWidget widget(30, 30);
    widget.parent = &parent;
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    cell.SetArea(C2DRectangle(10, 50, 0, 0));
    EXPECT_EQ(Text(widget.GetPosition()), "(10,30)");

    // The origin counts only for a widget with a native view.
    COrigin origin;
    cell.SetPlacementOrigin(&origin);
    cell.Relayout();
    EXPECT_EQ(Text(widget.GetPosition()), "(10,30)");
    widget.fakeView = reinterpret_cast<NSView*>(&origin); // never sent a message
    cell.Relayout();
    // The origin is added to the position in the parent's client area: 10 + 100 and 30 + 200. The
    // cell's own position stays in layout coordinates.
    EXPECT_EQ(Text(widget.GetPosition()), "(110,230)");
    EXPECT_EQ(Text(cell.GetPosition()), "(10,50)");
    // The pointer refers to origin, which is destroyed before the cell and the widget, so it is
    // dropped first.
    widget.fakeView = nullptr;
}

TEST(CWidgetLayoutCellTest, PreferredSizeGivenBeforeTheFirstLayoutWins)
{
    CFakeWidget widget(120, 40);
    CWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
    cell.SetPreferredSize(C2DSize(80, 30));
    cell.SetArea(C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(Text(cell.GetSize()), "(80,30)");
    EXPECT_EQ(Text(widget.GetSize()), "(80,30)");

    // Without it, the widget's size at the first layout, taken once.
    CFakeWidget other(120, 40);
    CWidgetLayoutCell otherCell(&other, 0, 0, 0, kRowLayout);
    // Resized between construction and the first layout: the result of (60,20) shows that the cell
    // reads the size at the layout, not in its constructor.
    other.SetSize(C2DPoint(60, 20));
    otherCell.SetArea(C2DRectangle(0, 0, 0, 0));
    EXPECT_EQ(Text(otherCell.GetSize()), "(60,20)");
    // A size set from outside after the first layout does not last; the next layout puts (60,20)
    // back.
    other.SetSize(C2DPoint(5, 5));
    otherCell.Relayout();
    EXPECT_EQ(Text(other.GetSize()), "(60,20)");
}

TEST(CWidgetLayoutCellTest, WidgetIsShownOnlyWhenItsFlagAndAllParentCellsAllowIt)
{
    CFakeWidget widget(10, 10);
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    CWidgetLayoutCell* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, kRowLayout);
    group.AddCell(cell, CLayoutOptions(), 1);
    EXPECT_TRUE(cell->IsWidgetVisible());

    cell->SetWidgetVisible(false);
    EXPECT_FALSE(widget.IsVisible()) << "hidden at once";
    group.SetVisible(false);
    // The flag and the actual visibility are separate. The flag turns on at once, while the widget
    // stays hidden until the group allows it.
    cell->SetWidgetVisible(true);
    EXPECT_TRUE(cell->IsWidgetVisible());
    EXPECT_FALSE(widget.IsVisible()) << "the parent cell is hidden";
    group.SetVisible(true);
    // The widget is looked at only after a layout, so this does not show that SetVisible alone
    // brings it back.
    group.SetArea(C2DRectangle(0, 0, 0, 0));
    EXPECT_TRUE(widget.IsVisible());

    // A widget hidden at construction starts with the flag off.
    CFakeWidget hidden(10, 10);
    hidden.SetVisible(false);
    CWidgetLayoutCell hiddenCell(&hidden, 0, 0, 0, kRowLayout);
    EXPECT_FALSE(hiddenCell.IsWidgetVisible());
}

TEST(CWidgetLayoutCellTest, DeletedChildLeavesTheContentAndBorrowedWidgetsStay)
{
    CFakeWidget widget(100, 100);
    CFakeWidget childWidget(10, 10);
    {
        CWidgetLayoutCell cell(&widget, 0, 0, 0, kRowLayout);
        CWidgetLayoutCell* child = new CWidgetLayoutCell(&childWidget, 0, 0, 0, kRowLayout);
        cell.AddCell(child, CLayoutOptions(), 1);
        cell.AddCell(Leaf(5, 5), CLayoutOptions(), 1);
        // The child was added through the outer cell but lives in the content cell, so the
        // deletion has to reach it there. The pointer must not be used afterwards.
        cell.DeleteCell(child);
        EXPECT_EQ(cell.GetContentCell().GetChildCount(), 1);
        cell.ReleaseChildCells();
        EXPECT_EQ(cell.GetContentCell().GetChildCount(), 0);
        // Gives the cell a child again, so that leaving the block destroys a cell that still has
        // one.
        cell.AddCell(new CWidgetLayoutCell(&childWidget, 0, 0, 0, kRowLayout), CLayoutOptions(), 1);
    }
    // Deleting the cells left both widgets alive.
    EXPECT_EQ(Text(childWidget.GetSize()), "(10,10)");
    EXPECT_EQ(Text(widget.GetSize()), "(100,100)");
}

TEST(CWidgetLayoutCellTest, VisibilityIsABooleanParameterShownAsHideOrShow)
{
    CFakeWidget widget(10, 10);
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    CWidgetLayoutCell* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, kRowLayout);
    group.AddCell(cell, CLayoutOptions(), 1);
    CWidgetLayoutCellVisibleCaptureValueWrapper visible(
        cell, &CWidgetLayoutCell::IsWidgetVisible, &CWidgetLayoutCell::SetWidgetVisible, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    CParamInfo description;
    description.SetType(0);
    description.SetName(kWidgetCellVisibleIdentifier);
    description.SetMax(1.0f);
    // Taken from the cell's current state, which is visible, so the default is 1.
    description.SetDefault(visible.GetValue());
    description.SetValueToText(new CEnumToText(kWidgetCellVisibleTexts, 0), 1);
    visible.GetInfo().CopyFrom(description);

    EXPECT_STREQ(visible.GetInfo().GetName(), "visible");
    // The value selects the text: 0 gives the first, "Hide", and 1 the second, "Show".
    for (float value : {0.0f, 1.0f})
    {
        // ValueToText hands back an array through this pointer, and the caller frees it with
        // delete[].
        char* text = nullptr;
        visible.GetInfo().GetValueToText()->ValueToText(value, text);
        EXPECT_STREQ(text, value == 0.0f ? "Hide" : "Show");
        delete[] text;
    }
    EXPECT_EQ(visible.GetValue(), 1.0f);
    // Goes through SetWidgetVisible, so the widget is hidden without a layout.
    visible.SetValue(0.0f);
    EXPECT_FALSE(cell->IsWidgetVisible());
    EXPECT_FALSE(widget.IsVisible());
    visible.SetValue(1.0f);
    EXPECT_TRUE(widget.IsVisible());
}

} // namespace
