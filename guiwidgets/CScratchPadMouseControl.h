#pragma once

#include "core/Core/C2DPoint.h"
#include "gui/CMouseTarget.h"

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

// The mouse gestures of the scratch pad and the joystick: a left drag moves x and y by the
// pointer's travel over a pixel range per axis, from the positions they had when the drag began
// (rightward and upward increasing; shift for fine mode, restarting without a jump when it
// changes); the wheel moves z; option-click and the right button reset all three; a double click
// opens the fine-edit dialog of z at the pointer (not when z is disabled). Each gesture lies
// between BeginCapture and EndCapture of the controls it moves. Every notification is then
// passed on to the next target. The widget and the controls are borrowed; the dialog is owned:
// the next opening replaces it and the destructor deletes it. Main (GUI) thread.
class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
    CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget* widget,
                            Controls::IParamControl& x, Controls::IParamControl& y,
                            Controls::IParamControl& z);
    ~CScratchPadMouseControl() override;
    CScratchPadMouseControl(const CScratchPadMouseControl&) = delete;
    CScratchPadMouseControl& operator=(const CScratchPadMouseControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

    // Pixels of travel for the whole range; 0 stops that axis.
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    float GetXPixelRange() const { return xRange; }
    float GetYPixelRange() const { return yRange; }
    float GetZPixelRange() const { return zRange; }
    void SetZAxisEnabled(bool enabled);
    bool IsZAxisEnabled() const { return zEnabled; }
    bool IsDragging() const { return dragging; }
    // The fine-edit dialog the last double click opened (owned), or null.
    CGUISysParamFineEditDialog* GetDialog() const { return dialog; }

private:
    void SetFineModeFromShift(const GUI::IMouseEvent& event);
    void RestartFromCurrent();

    GUI::ILightWidget* widget;
    Controls::IParamControl& x;
    Controls::IParamControl& y;
    Controls::IParamControl& z;
    bool dragging;
    bool fine;
    Core::C2DPoint startPoint;
    Core::C2DPoint lastPoint;
    float startX;
    float startY;
    float xRange;
    float yRange;
    float zRange;
    bool zEnabled;
    CGUISysParamFineEditDialog* dialog; // owned
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
