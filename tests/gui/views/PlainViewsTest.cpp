/*
 * The tests cover widgets backed by a plain view: an isolation widget that roots a widget tree
 * inside a foreign view, a custom widget created in it, and a tooltip. Creation runs from the
 * outside in: host view, isolation widget, then the child or tooltip, and teardown runs the other
 * way. The checks compare the widgets' own state with the native view hierarchy.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CCustomWidget.h"
#include "gui/CIsolationWidget.h"
#include "gui/Widgets/CTooltip.h"

#include <AppKit/OrvexDisplay.h>

#include <string>

using namespace Orvex;
using GUITest::CocoaTest;

namespace
{

class CPlain : public GUI::CCustomWidget
{
};

class PlainViewsTest : public CocoaTest
{
};

TEST_F(PlainViewsTest, IsolationWidgetWithoutParentViewHasNoView)
{
    GUI::CIsolationWidget widget;
    EXPECT_FALSE(widget.CreateInSystemView(nullptr));
    EXPECT_FALSE(widget.HasSystemObject());
    EXPECT_EQ(nullptr, widget.GetSystemHandle());
}

TEST_F(PlainViewsTest, IsolationWidgetHoldsTheWidgetTreeInsideAForeignView)
{
    NSView* host = AddView(window->contentView(), NSMakeRect(0, 0, 300, 200));
    GUI::CIsolationWidget isolation;
    // The size is stored before any view exists, and creation applies it to the new view's frame.
    isolation.SetSize(Core::C2DPoint(120, 80));
    ASSERT_TRUE(isolation.CreateInSystemView(host));
    NSView* view = isolation.GetSystemHandle();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(host, view->superview());
    EXPECT_EQ(120, static_cast<int>(view->frame().size.width));

    CPlain child;
    child.SetPosition(Core::C2DPoint(10, 5));
    ASSERT_TRUE(child.CreateInWidget(&isolation));
    EXPECT_EQ(view, child.GetSystemHandle()->superview());
    EXPECT_EQ(10, child.GetPosition().x);
    EXPECT_EQ(5, child.GetPosition().y);

    // A new host view: the isolation view moves there with its children.
    NSView* other = AddView(window->contentView(), NSMakeRect(0, 0, 300, 200));
    // Just the isolation view changes its superview; the child stays attached to it and needs no
    // call of its own.
    GUI::Private::SetNativeViewParent(view, other);
    EXPECT_EQ(other, view->superview());
    EXPECT_EQ(view, child.GetSystemHandle()->superview());
    child.DestroySystemObject();
    isolation.DestroySystemObject();
}

TEST_F(PlainViewsTest, CustomWidgetMakesThePlainViewInItsParent)
{
    GUI::CIsolationWidget root;
    ASSERT_TRUE(root.CreateInSystemView(window->contentView()));
    CPlain widget;
    // The refused creation leaves the widget reusable: the same object is created successfully on
    // the next line.
    EXPECT_FALSE(widget.CreateInWidget(nullptr));
    ASSERT_TRUE(widget.CreateInWidget(&root));
    const std::string name = object_getClassName(widget.GetSystemHandle());
    // Looks for the name as a part, so the runtime class name may carry more text around it.
    EXPECT_NE(std::string::npos, name.find("CWidget_NSView")) << name;
    widget.DestroySystemObject();
    EXPECT_FALSE(widget.HasSystemObject());
    root.DestroySystemObject();
}

TEST_F(PlainViewsTest, TooltipShowsItsLastText)
{
    GUI::CIsolationWidget root;
    root.SetSize(Core::C2DPoint(100, 40));
    ASSERT_TRUE(root.CreateInSystemView(window->contentView()));
    {
        // The scope makes the tooltip's destructor run while the root view still exists, so the
        // removal of its rectangle can be checked afterwards.
        GUI::Widgets::CTooltip tooltip;
        EXPECT_STREQ("", tooltip.GetText());
        ASSERT_TRUE(tooltip.CreateInWidget(&root));
        // The tooltip is asked for through the root's view, where its rectangle is registered.
        NSView* view = root.GetSystemHandle();
        NSString* shown = OrvexViewRequestToolTip(view, NSMakePoint(10, 10));
        ASSERT_NE(nullptr, shown);
        EXPECT_STREQ("", shown->UTF8String());
        tooltip.SetText("Phase");
        tooltip.SetText("Rate");
        EXPECT_STREQ("Rate", OrvexViewRequestToolTip(view, NSMakePoint(10, 10))->UTF8String());
        tooltip.SetText(nullptr);
        EXPECT_STREQ("", tooltip.GetText());
    }
    EXPECT_EQ(0, OrvexViewGetToolTipRects(root.GetSystemHandle(), nullptr, 0))
        << "the tooltip leaves with its rectangle";
    root.DestroySystemObject();
}

} // namespace
