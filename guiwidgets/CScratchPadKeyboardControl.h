#pragma once

#include "gui/CKeyboardTarget.h"

namespace Orvex::DataModel::Controls
{
class IParamControl;
} // namespace Orvex::DataModel::Controls

namespace Orvex::GUI
{
class ILightWidget;
} // namespace Orvex::GUI

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamFineEditDialog;

// The key gestures of the scratch pad and the joystick: the arrows move x and y by one step,
// page up and down move y by the control factor's steps, "+" and "-" raise and lower z, "D"
// resets all three, "E" opens the fine-edit dialog of z at the widget's centre (not when z is
// disabled); shift for fine mode. A step is one visible position of a stepped mapping, else 1 /
// the pixel range (divided by the fine ratio in fine mode). Each key press captures what it
// moves; the release of a wanted key ends all three captures (but that of "E", which began
// none: the capture of z is then the open dialog's). Every notification is then passed on to
// the next target. The widget and the controls are borrowed; the dialog is owned: the next
// opening replaces it and the destructor deletes it. Main (GUI) thread.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget* widget,
                               Controls::IParamControl& x, Controls::IParamControl& y,
                               Controls::IParamControl& z);
    ~CScratchPadKeyboardControl() override;
    CScratchPadKeyboardControl(const CScratchPadKeyboardControl&) = delete;
    CScratchPadKeyboardControl& operator=(const CScratchPadKeyboardControl&) = delete;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    // "+", "-", "D", "E", "d", "e" and the arrow and page keys; else the next target's answer.
    bool WantsKey(const GUI::IKeyEvent& event) override;

    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    float GetXPixelRange() const { return xRange; }
    float GetYPixelRange() const { return yRange; }
    float GetZPixelRange() const { return zRange; }
    void SetZAxisEnabled(bool enabled);
    bool IsZAxisEnabled() const { return zEnabled; }
    // The fine-edit dialog the last "E" opened (owned), or null.
    CGUISysParamFineEditDialog* GetDialog() const { return dialog; }

private:
    void SetFineModeFromShift(const GUI::IKeyEvent& event);
    static float Step(const Controls::IParamControl& control, float range);
    static void MoveBy(Controls::IParamControl& control, float amount);

    GUI::ILightWidget* widget;
    Controls::IParamControl& x;
    Controls::IParamControl& y;
    Controls::IParamControl& z;
    float xRange;
    float yRange;
    float zRange;
    bool zEnabled;
    CGUISysParamFineEditDialog* dialog; // owned
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
