/*
 * Feeds one parameter description through a viewer configuration into ruler graphics, which the
 * widget shows as content while staying insensitive to the mouse.
 */
#include "guiwidgets/CGUIRuler.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : config(info), graphics(config)
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIRuler::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
