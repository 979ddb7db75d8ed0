#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CMouseCoordinatesMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The XY parameter pad: an invisible rectangle that writes the pointer's position into two
// parameters while the pointer moves over it (x left to right, y bottom to top). The parameters
// are borrowed (each control can be moved to another one). Main (GUI) thread.
class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
    CGUIParamMouseCoordinates(Controls::CParamControl::TControlledParam& x,
                              Controls::CParamControl::TControlledParam& y);
    ~CGUIParamMouseCoordinates() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IMouseTarget* GetMouseControl() override;

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Graphics::C2DEmptyGraphics& GetEmptyGraphics() { return emptyGraphics; }

private:
    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Graphics::C2DEmptyGraphics emptyGraphics;
    CMouseCoordinatesMouseControl mouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
