#include "gui/CLightWidgetLayoutCell.h"

#include "graphics/I2DGraphics.h"
#include "gui/ILightWidget.h"

namespace Orvex
{
namespace GUI
{

namespace
{

Core::C2DPoint ContentSizeOf(ILightWidget& widget)
{
    const Graphics::I2DGraphics* content = widget.GetConstContentGraphics();
    return content ? content->GetSize() : Core::C2DPoint(0, 0);
}

} // namespace

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin,
                                               int spacing, int layoutType)
    : Layout::CGroupLayoutCell(ContentSizeOf(*widget).x, ContentSizeOf(*widget).y, hMargin, vMargin,
                               spacing, layoutType),
      widget(widget), preferredSizeGiven(false), widgetVisible(widget->IsVisible())
{
    // The cell's size is its preferred size.
    fitWidth = false;
    fitHeight = false;
}

CLightWidgetLayoutCell::~CLightWidgetLayoutCell() {}

void CLightWidgetLayoutCell::SetPreferredSize(const Core::C2DSize& size)
{
    Layout::CGroupLayoutCell::SetPreferredSize(size);
    preferredSizeGiven = true;
}

void CLightWidgetLayoutCell::RecomputeSize()
{
    if (!preferredSizeGiven)
    {
        // The widget's content size at the first layout, once. Stored directly: this is already
        // the size computation that an Update of the preferred size would run.
        const Core::C2DPoint size = ContentSizeOf(*widget);
        preferredSizeGiven = true;
        if (size.x != preferredSize.width || size.y != preferredSize.height)
        {
            preferredSize = Core::C2DSize(size.x, size.y);
            SetDirty();
        }
    }
    Layout::CGroupLayoutCell::RecomputeSize();
}

void CLightWidgetLayoutCell::Arrange(const Core::C2DRectangle& area)
{
    const int ax = area.x;
    const int ay = area.y;
    widget->SetVisible(IsVisibleInParents() && widgetVisible);
    widget->SetPosition(Core::C2DPoint(ax, ay));
    widget->SetSize(GetSize());
    // Child cells are placed in the widget's own coordinates.
    const Core::C2DPoint size = GetSize();
    Layout::CGroupLayoutCell::Arrange(Core::C2DRectangle(0, 0, size.x, size.y));
    SetPosition(ax, ay);
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    widgetVisible = visible;
    widget->SetVisible(visible && IsVisibleInParents());
}

bool CLightWidgetLayoutCell::IsWidgetVisible() const
{
    return widgetVisible;
}

} // namespace GUI
} // namespace Orvex
