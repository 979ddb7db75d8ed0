/*
 * Shows a graphics object passed in from outside, connecting it once the ownership holder is set
 * and disconnecting it before the holder can delete it.
 */
#include "gui/LightWidgets/CGraphicsLightWidget.h"

namespace Orvex
{
namespace GUI
{
namespace LightWidgets
{

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int ownership)
    : graphics(graphics, ownership)
{
    ConnectContentGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGraphicsLightWidget::GetContentGraphics()
{
    return graphics.Get();
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Orvex
