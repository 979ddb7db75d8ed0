#pragma once

// A light widget that shows one line of text: labels of settings pages and skins. Its owner sets
// the text through GetText(); the widget redraws and refits its size to the text as the text
// drawer does. Built with transparent false, it paints the system's text background colour
// behind the text. Main (GUI) thread.

#include "datamodel/CCaptureText.h"
#include "graphics/CTextDrawer.h"
#include "gui/CLightWidget.h"

namespace Orvex
{
namespace GUI
{
namespace LightWidgets
{

class CTextLightWidget : public CLightWidget
{
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    Graphics::I2DGraphics* GetContentGraphics() override;

    DataModel::CCaptureText& GetText() { return text; }
    Graphics::CTextDrawer& GetDrawer() { return drawer; }

private:
    // Declared in this order: the drawer listens to the text and goes first.
    DataModel::CCaptureText text;
    Graphics::CTextDrawer drawer;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Orvex
