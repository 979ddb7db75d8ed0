/*
 * Ties a colour strip to a widget, connecting its graphics in the constructor and disconnecting
 * them in the destructor.
 */
#include "guiwidgets/CGUIColorScaleViewer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The graphics are built on config, which must therefore stay declared before them.
CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info)
    : config(info), graphics(config)
{
    ConnectContentGraphics();
    SetMouseSensitive(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIColorScaleViewer::GetContentGraphics()
{
    return &graphics;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
