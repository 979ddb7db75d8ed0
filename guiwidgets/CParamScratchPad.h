#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CScratchPadKeyboardControl.h"
#include "guiwidgets/CScratchPadMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The scratch pad: an invisible rectangle that moves two parameters by relative drags and a
// third (optional) by the wheel and keys. It takes the keyboard focus when the mouse comes over
// it. The parameters are borrowed (each control can be moved to another one). Main (GUI) thread.
class CParamScratchPad : public GUI::CLightWidget
{
public:
    CParamScratchPad(Controls::CParamControl::TControlledParam& x,
                     Controls::CParamControl::TControlledParam& y,
                     Controls::CParamControl::TControlledParam& z);
    ~CParamScratchPad() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IMouseTarget* GetMouseControl() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;

    // Pixels of drag (or wheel and key steps) for the whole range, on both gesture controls.
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    // The mouse control's ranges, rounded to whole pixels.
    int GetXPixelRange() const;
    int GetYPixelRange() const;
    int GetZPixelRange() const;
    void SetZAxisEnabled(bool enabled);

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Controls::CParamControl& GetZControl() { return zControl; }
    Graphics::C2DEmptyGraphics& GetEmptyGraphics() { return emptyGraphics; }

private:
    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Controls::CParamControl zControl;
    Graphics::C2DEmptyGraphics emptyGraphics;
    CScratchPadMouseControl mouseControl;
    CScratchPadKeyboardControl keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
