#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "datamodel/Controls/CParamTextViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CParamKnobKeyboardControl.h"
#include "guiwidgets/CParamKnobMouseControl.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/CTextControlGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A float parameter's value as text that is dragged, wheeled and keyed like a knob without
// images; its text colour follows the pushable state. Built on a placeholder parameter; the
// owner connects both the parameter control and the text viewer. The parameter is borrowed.
// Main thread.
class CGUIParamTextControl : public GUI::CLightWidget
{
public:
    CGUIParamTextControl(Controls::CParamControl::TControlledParam& param, bool transparent);
    ~CGUIParamTextControl() override;

    // Pixels of drag, and key steps, for the whole range.
    void SetPixelRange(int pixels);
    // Drags along x instead of y.
    void SetHorizontal(bool horizontal);

    Controls::CParamControl& GetParamControl() { return paramControl; }
    Controls::CParamTextViewer& GetTextViewer() { return textViewer; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CTextControlGraphics& GetGraphics() { return graphics; }
    Graphics::CTextDrawer& GetTextDrawer() { return graphics.GetTextDrawer(); }
    CParamKnobMouseControl& GetKnobMouseControl() { return mouseControl; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() { return keyboardControl; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

private:
    Controls::CParamControl paramControl;
    Controls::CParamTextViewer textViewer;
    CPushableWidgetState pushableState;
    CTextControlGraphics graphics;
    CParamKnobMouseControl mouseControl;
    CParamKnobKeyboardControl keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
