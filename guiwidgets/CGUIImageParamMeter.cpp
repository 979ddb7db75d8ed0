/*
 * Feeds a viewer and a disabled-or-enabled state to a film-strip graphics. Both are declared
 * before the graphics, so they still exist when its destructor unregisters from them.
 */
#include "guiwidgets/CGUIImageParamMeter.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamMeter::CGUIImageParamMeter(Controls::CParamViewer::TParam& param)
    : viewer(param), inactiveState(*this), graphics(viewer, inactiveState)
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIImageParamMeter::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
