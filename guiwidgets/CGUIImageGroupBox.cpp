/*
 * Connects an image frame to a widget for the widget's whole life and turns mouse input off for
 * it.
 */
#include "guiwidgets/CGUIImageGroupBox.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIImageGroupBox::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
