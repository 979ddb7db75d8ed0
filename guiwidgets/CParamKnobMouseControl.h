#pragma once

#include "core/Core/C2DPoint.h"
#include "gui/CMouseTarget.h"

namespace Orvex
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

class CGUISysParamFineEditDialog;
class CPushableWidgetState;

// The mouse gestures of a knob, a slider or a parameter text: a left drag moves the control's
// position relative to where it began (the pixel range covers the whole range, upward or
// rightward increasing), the wheel steps it, option-click and the right button reset it to the
// default, a double click opens the fine-edit dialog; shift gives fine mode. Each gesture lies
// between BeginCapture and EndCapture of the control. Every notification then goes on to the next
// target (the widget's default target). Widget, control and state are borrowed. Main thread.
class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
    CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                           Controls::IParamControl& control, CPushableWidgetState& pushableState);
    ~CParamKnobMouseControl() override;

    CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
    CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

    // Pixels of travel for the whole range (60 by default); 0 makes drags and continuous wheel
    // steps change nothing, a negative range turns them the other way.
    void SetPixelRange(int pixels);
    float GetPixelRange() const { return pixelRange; }
    // Drags along x instead of y.
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return horizontal; }
    // Between a left press that starts a drag and its release.
    bool IsPressed() const { return pressed; }
    // The fine-edit dialog the last double click opened (owned), or null.
    CGUISysParamFineEditDialog* GetDialog() const { return dialog; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

protected:
    Controls::IParamControl& GetControl() const { return control; }

private:
    // 1 / fine ratio in fine mode with a ratio above 0, else 1.
    float GetFineFactor() const;
    // A drag step to the point (widget coordinates), fine when shift is held.
    void MoveTo(const Core::C2DPoint& point, bool shift);

    GUI::ILightWidget& widget;
    Controls::IParamControl& control;
    CPushableWidgetState& pushableState;
    bool pressed;
    bool dragging; // the pointer has left the press point's threshold since the press
    bool fineAtLastMove;
    Core::C2DPoint startPoint;
    Core::C2DPoint lastPoint;
    float startPosition;
    float startValue; // the parameter's value at startPosition, unsnapped
    float pixelRange;
    bool horizontal;
    CGUISysParamFineEditDialog* dialog; // owned
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
