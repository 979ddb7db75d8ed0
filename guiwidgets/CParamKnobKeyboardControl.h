#pragma once

#include "gui/CKeyboardTarget.h"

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

// The key gestures of a knob, a slider or a parameter text: the arrows and '+' / '-' step the
// control's position (one position of a stepped mapping, or a pixel's worth of the pixel range
// of a continuous one), page up and down step by the control factor, 'D' resets to the default,
// 'E' opens the fine-edit dialog at the widget's origin; shift gives fine mode. A key keeps the
// parameter captured from its press to its release. Every notification then goes on to the next
// target. Control and widget are borrowed. Main thread.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, Controls::IParamControl& control,
                              GUI::ILightWidget& widget);
    ~CParamKnobKeyboardControl() override;

    CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
    CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;

    // Pixels of a whole range for the key step of continuous parameters (60 by default).
    void SetPixelRange(int pixels);
    float GetPixelRange() const { return pixelRange; }
    // The fine-edit dialog the last 'E' opened (owned), or null.
    CGUISysParamFineEditDialog* GetDialog() const { return dialog; }

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    // The position change of one key step; false when the mapping has a single position, where
    // no step is defined.
    bool GetStep(float& step) const;
    // Captures and moves the position by count steps of the step times the factor.
    void StepBy(float count, float factor);

    Controls::IParamControl& control;
    float pixelRange;
    CGUISysParamFineEditDialog* dialog; // owned
    GUI::ILightWidget& widget;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
