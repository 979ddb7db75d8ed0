#pragma once

// A light widget that shows a 2D graphics object and has no behaviour of its own: drawn
// backgrounds of skins and the drawn parts of settings pages. Its size is the graphics' size; it
// invalidates itself when the graphics asks for a redraw or changes size. With ownership 1 the
// widget destroys the graphics; with 0 the graphics must outlive it. Main (GUI) thread.

#include "core/Core/TOwnership.h"
#include "gui/CLightWidget.h"

namespace Orvex
{
namespace GUI
{
namespace LightWidgets
{

class CGraphicsLightWidget : public CLightWidget
{
public:
    CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int ownership);
    ~CGraphicsLightWidget() override;

    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    Core::TOwnership<Graphics::I2DGraphics> graphics;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Orvex
