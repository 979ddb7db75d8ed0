/*
 * Checks that a scratch pad and a joystick open the fine edit dialog for their z parameter, by
 * double-click or the E key, and open none when the z axis is disabled. The fixture supplies three
 * parameters and hosts the widget under test in a native adapter. Played gestures reach the
 * widget's mouse and keyboard controls, each of which keeps its own dialog. An open dialog holds
 * z's capture until it is replaced or its control is deleted with the adapter.
 */
#include "guiwidgets/CGUIImageParamJoystick.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"
#include "guiwidgets/CParamScratchPad.h"
#include "guiwidgets/CScratchPadKeyboardControl.h"
#include "guiwidgets/CScratchPadMouseControl.h"

#include "gui/CLightWidgetAdapter.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"
#include "tests/guiwidgets/native/NativeWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::Core::C2DPoint;

namespace
{

// x, y and a z named "Depth" (-20 to 20 at 2.5); the widget is hosted in a native adapter at
// (20, 10) inside the window, 61 x 41 pixels.
class ScratchPadFineEditDialogTest : public NativeWidgetTest
{
protected:
    ScratchPadFineEditDialogTest()
        : x(0.0f, 1.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(-20.0f, 20.0f, 0.0f)
    {
        // The dialog takes its window title from this name, so the tests can count open dialogs by
        // searching for "Depth".
        z.param.GetInfo().SetName("Depth");
        z.param.SetValue(2.5f);
    }

    template <class W> W& Host(W* widget)
    {
        // The size is set before hosting. It also fixes the widget's centre, the point where the E
        // key places its dialog.
        widget->SetSize(C2DPoint(61, 41));
        adapter.reset(new Orvex::GUI::CLightWidgetAdapter(widget, 1));
        adapter->SetPosition(C2DPoint(20, 10));
        EXPECT_TRUE(adapter->CreateInWidget(&root));
        return *widget;
    }

    void TearDown() override
    {
        adapter.reset();
        NativeWidgetTest::TearDown();
    }

    // The parameters come before the adapter, so they are destroyed after the widget that uses
    // them.
    CTestParam x;
    CTestParam y;
    CTestParam z;
    std::unique_ptr<Orvex::GUI::CLightWidgetAdapter> adapter;
};

TEST_F(ScratchPadFineEditDialogTest, DoubleClickAndEOpenTheDialogOfZAndEachOpeningReplacesIt)
{
    CParamScratchPad& pad = Host(new CParamScratchPad(x.param, y.param, z.param));
    CGestures gestures(pad);
    // The pad returns its controls through general types, so a cast is needed to reach GetDialog.
    // The null checks below also prove that the pad installed the scratch pad controls.
    auto* mouse = dynamic_cast<CScratchPadMouseControl*>(pad.GetMouseControl());
    auto* keys = dynamic_cast<CScratchPadKeyboardControl*>(pad.GetKeyboardControl());
    ASSERT_NE(nullptr, mouse);
    ASSERT_NE(nullptr, keys);

    gestures.DoubleClick(30, 20);
    CGUISysParamFineEditDialog* first = mouse->GetDialog();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->GetNativeWindow());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_STREQ("Depth", first->GetNativeWindow()->title()->UTF8String());
    EXPECT_TRUE(z.param.IsCaptured()) << "the open dialog holds z's capture";
    EXPECT_FALSE(x.param.IsCaptured());
    // Kept as a value for two later comparisons, by which time the first dialog has been replaced.
    const C2DPoint atPointer = first->GetPosition();

    gestures.DoubleClick(36, 20);
    CGUISysParamFineEditDialog* second = mouse->GetDialog();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, ShownWindowsTitled("Depth")) << "the second replaced the first";
    // The pointer went from x = 30 to x = 36, so the dialog moves by 6.
    EXPECT_EQ(6, second->GetPosition().x - atPointer.x) << "placed at the pointer";
    // One more begin than end means a single capture is open. If replacing a dialog left the old
    // capture behind, the difference would be 2.
    EXPECT_EQ(z.begins.count, z.ends.count + 1) << "one capture: the open dialog's";

    // E: at the widget's centre, (61 / 2, 41 / 2) = (30, 20), where the first one was.
    EXPECT_TRUE(keys->WantsKey(CKeyEvent::Char('E')));
    gestures.Key(CKeyEvent::Char('E'));
    ASSERT_NE(nullptr, keys->GetDialog());
    EXPECT_EQ(atPointer.x, keys->GetDialog()->GetPosition().x);
    EXPECT_EQ(atPointer.y, keys->GetDialog()->GetPosition().y);
    EXPECT_TRUE(z.param.IsCaptured()) << "the key's release leaves the dialog's capture";
    // The mouse's dialog may still be there, to close once the loop runs: count, not one.
    const int shown = ShownWindowsTitled("Depth");
    gestures.Key(CKeyEvent::Char('e'));
    EXPECT_EQ(shown, ShownWindowsTitled("Depth")) << "replaced, not added";

    // Deletes the pad with both of its controls, so pad, mouse, keys and gestures are not used
    // after this.
    adapter.reset();
    EXPECT_FALSE(z.param.IsCaptured()) << "the controls delete the dialogs they still own";
    EXPECT_EQ(z.begins.count, z.ends.count);
}

TEST_F(ScratchPadFineEditDialogTest, WithoutZNothingOpens)
{
    CParamScratchPad& pad = Host(new CParamScratchPad(x.param, y.param, z.param));
    // Disabled after hosting and before any gesture, so the controls have to look at the setting
    // when input arrives.
    pad.SetZAxisEnabled(false);
    CGestures gestures(pad);
    gestures.DoubleClick(30, 20);
    gestures.Key(CKeyEvent::Char('e'));
    EXPECT_EQ(nullptr, dynamic_cast<CScratchPadMouseControl*>(pad.GetMouseControl())->GetDialog());
    EXPECT_EQ(nullptr,
              dynamic_cast<CScratchPadKeyboardControl*>(pad.GetKeyboardControl())->GetDialog());
    // z must also be free of a capture, which a missing dialog alone would not show.
    EXPECT_FALSE(z.param.IsCaptured());
}

TEST_F(ScratchPadFineEditDialogTest, TheJoystickOpensTheDialogOfZUnlessZIsDisabled)
{
    CGUIImageParamJoystick& joystick = Host(new CGUIImageParamJoystick(x.param, y.param, z.param));
    CGestures gestures(joystick);
    gestures.DoubleClick(5, 5);
    ASSERT_NE(nullptr, joystick.GetPadMouseControl().GetDialog());
    EXPECT_TRUE(joystick.GetPadMouseControl().GetDialog()->IsVisible());
    gestures.Key(CKeyEvent::Char('E'));
    ASSERT_NE(nullptr, joystick.GetPadKeyboardControl().GetDialog());
    EXPECT_TRUE(z.param.IsCaptured());

    // Deleting the first joystick here, before the next Host call would do so, lets the next line
    // see its capture released.
    adapter.reset();
    EXPECT_FALSE(z.param.IsCaptured());
    CGUIImageParamJoystick& withoutZ = Host(new CGUIImageParamJoystick(x.param, y.param, z.param));
    withoutZ.SetZAxisEnabled(false);
    // The earlier gestures object is bound to the deleted joystick, so the new one needs its own.
    CGestures noZ(withoutZ);
    noZ.DoubleClick(5, 5);
    noZ.Key(CKeyEvent::Char('e'));
    EXPECT_EQ(nullptr, withoutZ.GetPadMouseControl().GetDialog());
    EXPECT_EQ(nullptr, withoutZ.GetPadKeyboardControl().GetDialog());
}

} // namespace
