/*
 * Draws one grid from two independent parameter mappings, one for each direction.
 */
#include "guiwidgets/CGUIGrid.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Both mappings are declared before graphics, which is built from them in the order x, y.
CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : xConfig(xInfo), yConfig(yInfo), graphics(xConfig, yConfig)
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIGrid::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
