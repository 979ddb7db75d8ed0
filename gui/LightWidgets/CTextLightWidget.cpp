/*
 * Wires a text drawer to the text it shows and connects it to the base widget once its colours are
 * set; the destructor disconnects it before drawer and text go.
 */
#include "gui/LightWidgets/CTextLightWidget.h"

#include "gui/PlatformServices.h"

namespace Orvex
{
namespace GUI
{
namespace LightWidgets
{

CTextLightWidget::CTextLightWidget(bool transparent) : text(""), drawer(text)
{
    drawer.SetTransparent(transparent);
    drawer.SetBackgroundColor(GetSystemColor(2));
    drawer.SetTextColor(GetSystemColor(0));
    ConnectContentGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CTextLightWidget::GetContentGraphics()
{
    return &drawer;
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Orvex
