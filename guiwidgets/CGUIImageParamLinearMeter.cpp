/*
 * Display-only widget that feeds a parameter viewer and its own widget state to a bar graphics.
 */
#include "guiwidgets/CGUIImageParamLinearMeter.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Controls::CParamViewer::TParam& param)
    : viewer(param), graphics(viewer, GetState())
{
    // The graphics is fully built here, so virtual calls reach its StateToImageIndex; from its
    // base constructor they would not.
    graphics.UpdateImages();
    graphics.UpdatePosition();
    SetMouseSensitive(false);
    ConnectContentGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIImageParamLinearMeter::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
