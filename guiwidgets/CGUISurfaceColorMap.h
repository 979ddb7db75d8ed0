#pragma once

#include "datamodel/Controls/CSurfaceViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGUISurfaceColorMapDrawer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The surface colour map widget: a surface viewer on a surface object and the colour map drawn
// from it. Never takes the mouse. The surface is borrowed. Main (GUI) thread.
class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
    explicit CGUISurfaceColorMap(Controls::ISurfaceViewer::TSurface& surface);
    ~CGUISurfaceColorMap() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CGUISurfaceColorMapDrawer& GetColorMapDrawer() { return drawer; }
    Controls::CSurfaceViewer& GetSurfaceViewer() { return surfaceViewer; }

private:
    Controls::CSurfaceViewer surfaceViewer;
    CGUISurfaceColorMapDrawer drawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
