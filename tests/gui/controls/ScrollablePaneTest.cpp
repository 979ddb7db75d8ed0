/*
 * Checks a scrollable pane: who deletes its content widget, which settings survive until the
 * native scroll view exists, and how the content becomes the scrolled document. The flag passed
 * with the content decides ownership: 1 lets the pane delete it on replacement, 0 only lends it.
 * The ownership test runs without a window; the others create the pane in the fixture's root and
 * inspect its NSScrollView.
 */
#include "tests/gui/controls/ControlsTestSupport.h"

#include "gui/CCustomWidget.h"
#include "gui/Widgets/CScrollablePane.h"

#include <AppKit/NSScrollView.h>

using namespace Orvex;
using GUITest::ControlsTest;

namespace
{

class CTestPane : public GUI::Widgets::CScrollablePane
{
};

// A content widget that counts its deletions.
class CContent : public GUI::CCustomWidget
{
public:
    explicit CContent(int& deleted) : deleted(deleted) {}
    ~CContent() override { ++deleted; }
    // Refers to a counter in the test, so the count can still be read after the widget is gone.
    int& deleted;
};

NSScrollView* ScrollOf(GUI::IWidget& widget)
{
    return objc_as<NSScrollView>(widget.GetSystemHandle());
}

TEST(ScrollablePaneOwnershipTest, OwnedContentIsDeletedWhenReplacedBorrowedContentStays)
{
    int deletedA = 0;
    int deletedB = 0;
    CContent* a = new CContent(deletedA);
    CContent b(deletedB);
    {
        CTestPane pane;
        pane.SetContentWidget(a, 1);
        // Deleting the old content without comparing it first would leave the pane holding a
        // destroyed widget.
        pane.SetContentWidget(a, 1);
        EXPECT_EQ(0, deletedA) << "the current content given again is kept";
        pane.SetContentWidget(&b, 0);
        EXPECT_EQ(1, deletedA);
        EXPECT_EQ(&b, pane.GetContentWidget());
    }
    // The widget b is a local variable, destroyed at the end of the test, so the pane must never
    // delete it.
    EXPECT_EQ(0, deletedB) << "destroying the pane leaves borrowed content alone";
}

TEST_F(ControlsTest, PaneGetsAFlippedClipViewAndItsKeptLineSteps)
{
    CTestPane pane;
    pane.SetSize(Core::C2DPoint(100, 80));
    pane.SetVerticalLineScroll(12);
    pane.SetHorizontalLineScroll(3);
    pane.SetHasVerticalScroller(true); // no native view: not kept
    ASSERT_TRUE(pane.CreateInWidget(&root));
    NSScrollView* scroll = ScrollOf(pane);
    ASSERT_NE(nullptr, scroll);
    EXPECT_TRUE(scroll->contentView()->isFlipped());
    EXPECT_TRUE(scroll->autohidesScrollers());
    // Unlike the line steps, the scroller setting made before creation is lost and has to be given
    // again.
    EXPECT_FALSE(scroll->hasVerticalScroller());
    EXPECT_EQ(12, static_cast<int>(scroll->verticalLineScroll()));
    EXPECT_EQ(3, static_cast<int>(scroll->horizontalLineScroll()));
    pane.SetHasVerticalScroller(true);
    pane.SetHasHorizontalScroller(true);
    EXPECT_TRUE(scroll->hasVerticalScroller());
    EXPECT_TRUE(scroll->hasHorizontalScroller());
    pane.SetVerticalLineScroll(5);
    EXPECT_EQ(5, static_cast<int>(scroll->verticalLineScroll()));
}

TEST_F(ControlsTest, ContentViewBecomesTheDocumentAndScrollsWithTheWheel)
{
    int deleted = 0;
    CTestPane pane;
    pane.SetSize(Core::C2DPoint(100, 80));
    pane.SetVerticalLineScroll(10);
    ASSERT_TRUE(pane.CreateInWidget(&root));
    CContent* content = new CContent(deleted);
    content->SetSize(Core::C2DPoint(100, 300));
    // The content needs its own native view before it is handed over, since that view becomes the
    // scroll view's document.
    ASSERT_TRUE(content->CreateInWidget(&pane));
    pane.SetContentWidget(content, 1);
    NSScrollView* scroll = ScrollOf(pane);
    EXPECT_EQ(content->GetSystemHandle(), scroll->documentView());
    EXPECT_EQ(0, static_cast<int>(scroll->contentView()->documentVisibleRect().origin.y))
        << "the document's top shows first";

    // Two lines down (a downward wheel turn).
    const NSPoint base = scroll->convertPoint_toView(NSMakePoint(50, 40), nullptr);
    window->sendEvent(OrvexScrollWheelEvent(base, 0, window->windowNumber(), 0, -2));
    // Two lines of 10 each give 20. The document is 300 high in a pane of 80, so there is enough
    // room to scroll that far.
    EXPECT_EQ(20, static_cast<int>(scroll->contentView()->documentVisibleRect().origin.y));

    // Setting no content counts as a replacement: the owned widget is deleted and the native
    // document view is cleared.
    pane.SetContentWidget(nullptr, 0);
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(nullptr, scroll->documentView());
}

} // namespace
