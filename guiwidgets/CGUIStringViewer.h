#pragma once

#include "datamodel/Controls/CStringViewer.h"
#include "graphics/CTextDrawer.h"
#include "gui/CLightWidget.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A string object's text, read only. Built on a placeholder string and re-pointed through its
// viewer's Connect. The string is borrowed. Main thread.
class CGUIStringViewer : public GUI::CLightWidget
{
public:
    CGUIStringViewer(Controls::CBaseStringViewer::TSource& source, bool transparent);
    ~CGUIStringViewer() override;

    Controls::CStringViewer& GetStringViewer() { return stringViewer; }
    Graphics::CTextDrawer& GetTextDrawer() { return textDrawer; }

    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    Controls::CStringViewer stringViewer;
    Graphics::CTextDrawer textDrawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
