/*
 * Opens a parameter's fine edit dialog from a knob and a slider, by double-click and by the E key,
 * and checks who owns it and how long it holds the parameter's capture. The fixture hosts a widget
 * in a native adapter, CGestures plays the input, and the mouse or keyboard control then hands out
 * the dialog it opened. Begin and end counts on the parameter show whether captures are balanced.
 * Deleting the adapter deletes the widget, its controls and their dialogs.
 */
#include "guiwidgets/CGUIImageParamKnob.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"
#include "guiwidgets/CSkinLinearParamSlider.h"

#include "gui/CLightWidgetAdapter.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"
#include "tests/guiwidgets/native/NativeWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;

namespace
{

class KnobFineEditDialogTest : public NativeWidgetTest
{
protected:
    // A parameter named "Depth" from -20 to 20 at 2.5.
    KnobFineEditDialogTest() : p(-20.0f, 20.0f, 0.0f)
    {
        p.param.GetInfo().SetName("Depth");
        p.param.SetValue(2.5f);
    }

    // The widget hosted in a native adapter inside the window; the adapter owns it.
    template <class W> W& Host(W* widget)
    {
        // A second call deletes the earlier adapter and its widget, so references from the earlier
        // call must not be used afterwards.
        adapter.reset(new Orvex::GUI::CLightWidgetAdapter(widget, 1));
        adapter->SetPosition(Orvex::Core::C2DPoint(20, 10));
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(adapter->CreateInWidget(&root));
        return *widget;
    }

    // The adapter sits inside root, so it is deleted before the base fixture is torn down.
    void TearDown() override
    {
        adapter.reset();
        NativeWidgetTest::TearDown();
    }

    // Declared before the adapter and so destroyed after it, because the hosted widget works on
    // this parameter.
    CTestParam p;
    std::unique_ptr<Orvex::GUI::CLightWidgetAdapter> adapter;
};

TEST_F(KnobFineEditDialogTest, ADoubleClickOpensOneDialogAtTheClickAndASecondReplacesIt)
{
    CGUIImageParamKnob& knob = Host(new CGUIImageParamKnob(p.param));
    CGestures gestures(knob);
    CParamKnobMouseControl& mouse = knob.GetKnobMouseControl();
    EXPECT_EQ(nullptr, mouse.GetDialog());

    gestures.DoubleClick(4, 3);
    CGUISysParamFineEditDialog* first = mouse.GetDialog();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->GetNativeWindow());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_STREQ("Depth", first->GetNativeWindow()->title()->UTF8String());
    EXPECT_TRUE(p.param.IsCaptured()) << "the open dialog holds the parameter's capture";
    // Copied while the first dialog is current, since the next double-click replaces that dialog.
    const Orvex::Core::C2DPoint firstPosition = first->GetPosition();

    gestures.DoubleClick(10, 7);
    CGUISysParamFineEditDialog* second = mouse.GetDialog();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, ShownWindowsTitled("Depth")) << "the second replaced the first";
    EXPECT_TRUE(p.param.IsCaptured());
    EXPECT_EQ(p.begins.count, p.ends.count + 1) << "one capture: the open dialog's";
    // The clicks are at x = 4 and x = 10, so the dialog moves by 6.
    EXPECT_EQ(6, second->GetPosition().x - firstPosition.x) << "placed at the click point";

    // From here on knob, gestures and mouse refer to a deleted widget; just the parameter may
    // still be checked.
    adapter.reset();
    EXPECT_FALSE(p.param.IsCaptured()) << "the knob deletes the dialog it still owns";
    EXPECT_EQ(p.begins.count, p.ends.count);
}

TEST_F(KnobFineEditDialogTest, TheEKeyOpensTheDialogOnAKnobAndTheDKeyDoesNot)
{
    CGUIImageParamKnob& knob = Host(new CGUIImageParamKnob(p.param));
    CGestures gestures(knob);
    CParamKnobKeyboardControl& keys = knob.GetKnobKeyboardControl();
    gestures.Key(CKeyEvent::Char('d'));
    EXPECT_EQ(nullptr, keys.GetDialog());
    EXPECT_TRUE(keys.WantsKey(CKeyEvent::Char('E')));
    // Both cases of the letter are played: E opens the first dialog and e, further down, its
    // replacement.
    gestures.Key(CKeyEvent::Char('E'));
    CGUISysParamFineEditDialog* first = keys.GetDialog();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(p.param.IsCaptured()) << "the key's release leaves the dialog's capture";
    gestures.Key(CKeyEvent::Char('e'));
    EXPECT_NE(nullptr, keys.GetDialog());
    EXPECT_EQ(1, ShownWindowsTitled("Depth")) << "replaced";
    EXPECT_EQ(p.begins.count, p.ends.count + 1) << "one capture: the open dialog's";
    EXPECT_EQ(nullptr, knob.GetKnobMouseControl().GetDialog()) << "each control owns its own";
}

TEST_F(KnobFineEditDialogTest, TheSliderOpensTheDialogByDoubleClickAndByE)
{
    CSkinLinearParamSlider& slider = Host(new CSkinLinearParamSlider(p.param));
    CGestures gestures(slider);
    gestures.DoubleClick(2, 2);
    ASSERT_NE(nullptr, slider.GetSliderMouseControl().GetDialog());
    EXPECT_TRUE(slider.GetSliderMouseControl().GetDialog()->IsVisible());
    // The dialog from the double-click belongs to the mouse control, so the one opened by E is
    // looked up on the keyboard control.
    gestures.Key(CKeyEvent::Char('e'));
    ASSERT_NE(nullptr, slider.GetSliderKeyboardControl().GetDialog());
    EXPECT_TRUE(slider.GetSliderKeyboardControl().GetDialog()->IsVisible());
}

} // namespace
