#pragma once

// A light widget that shows an image through the image graphics it contains: the skin's image
// element. Its creator gives the image graphics an image, a draw mode and a size; until then the
// widget is 0 x 0 and draws nothing. Main (GUI) thread.

#include "graphics/CImageGraphics.h"
#include "gui/CLightWidget.h"

namespace Orvex
{
namespace GUI
{
namespace LightWidgets
{

class CBitmapLightWidget : public CLightWidget
{
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    // The image graphics, through which the creator sets the image and the size.
    Graphics::I2DGraphics* GetContentGraphics() override;
    Graphics::CImageGraphics& GetImageGraphics() { return imageGraphics; }

private:
    Graphics::CImageGraphics imageGraphics;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Orvex
