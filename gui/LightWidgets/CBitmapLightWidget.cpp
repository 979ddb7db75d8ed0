/*
 * Connects the contained image graphics to the base widget, and disconnects it in the destructor
 * body, while the member still exists.
 */
#include "gui/LightWidgets/CBitmapLightWidget.h"

namespace Orvex
{
namespace GUI
{
namespace LightWidgets
{

CBitmapLightWidget::CBitmapLightWidget()
{
    ConnectContentGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CBitmapLightWidget::GetContentGraphics()
{
    return &imageGraphics;
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Orvex
