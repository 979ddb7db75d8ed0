#pragma once

#include "datamodel/Controls/CParamTextViewer.h"
#include "graphics/CTextDrawer.h"
#include "gui/CLightWidget.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A parameter's value as read-only text ("{text_value} {unit}"), in the system text colours. It
// never takes the mouse, so clicks reach what lies below. Built on a placeholder parameter and
// re-pointed through its viewer's Connect. The parameter is borrowed. Main thread.
class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
    explicit CGUIParamTextWidget(Controls::CBaseParamTextViewer::TParam& param);
    ~CGUIParamTextWidget() override;

    Controls::CParamTextViewer& GetTextViewer() { return textViewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return textDrawer; }

    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    Controls::CParamTextViewer textViewer;
    Graphics::CTextDrawer textDrawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
