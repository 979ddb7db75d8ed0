#include "gui/CWidgetLayoutCell.h"

#include "gui/IWidget.h"
#include "layout/CLayoutOptions.h"
#include "layout/ELayoutType.h"

namespace Orvex
{
namespace GUI
{

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing,
                                     int layoutType)
    : Layout::CGroupLayoutCell(widget->GetSize().x, widget->GetSize().y, 0, 0, 0,
                               Layout::kColumnLayout),
      widget(widget), placementOrigin(nullptr),
      content(0, 0, hMargin, vMargin, spacing, layoutType), preferredSizeSet(false),
      widgetVisible(widget->IsVisible())
{
    // The cell keeps the widget's size unless fit-to-content is switched on.
    fitWidth = false;
    fitHeight = false;
    // The content sits at the client area's origin inside the widget.
    const Core::C2DRectangle client = widget->GetClientRect();
    Layout::CLayoutOptions options;
    options.SetHAlign(1);
    options.SetVAlign(1);
    options.SetHPosition(client.x);
    options.SetVPosition(client.y);
    options.SetRelativeWidth(-1.0f);
    options.SetRelativeHeight(-1.0f);
    options.SetFlex(0.0f);
    Layout::CGroupLayoutCell::AddCell(&content, options, 0);
}

CWidgetLayoutCell::~CWidgetLayoutCell() {}

void CWidgetLayoutCell::ReleaseChildCells()
{
    content.ReleaseChildCells();
}

void CWidgetLayoutCell::SetInternalAlignment(int hAlign, int vAlign)
{
    content.SetInternalAlignment(hAlign, vAlign);
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell,
                                                   const Layout::CLayoutOptions& options,
                                                   int ownership)
{
    return content.AddCell(cell, options, ownership);
}

void CWidgetLayoutCell::DeleteCell(Layout::ILayoutCell* cell)
{
    content.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetPreferredSize(const Core::C2DSize& size)
{
    Layout::CGroupLayoutCell::SetPreferredSize(size);
    preferredSizeSet = true;
}

void CWidgetLayoutCell::RecomputeSize()
{
    if (!preferredSizeSet)
    {
        // The widget's size at the first layout, once. Stored directly: this is already the size
        // computation that an Update of the preferred size would run.
        const Core::C2DPoint size = widget->GetSize();
        preferredSizeSet = true;
        if (size.x != preferredSize.width || size.y != preferredSize.height)
        {
            preferredSize = Core::C2DSize(size.x, size.y);
            SetDirty();
        }
    }
    if (!IsDirty())
    {
        return; // the border was added when the size was computed
    }
    Layout::CGroupLayoutCell::RecomputeSize();
    if (!fitWidth && !fitHeight)
    {
        return;
    }
    // Around the content, the widget's border: what its client rectangle leaves of its size.
    const Core::C2DRectangle client = widget->GetClientRect();
    const Core::C2DPoint whole = widget->GetSize();
    Core::C2DPoint size = GetSize();
    if (fitWidth)
    {
        size.x = size.x + whole.x - client.width - client.x;
    }
    if (fitHeight)
    {
        size.y = size.y + whole.y - client.height - client.y;
    }
    SetSize(size);
    ClearDirty();
}

void CWidgetLayoutCell::Arrange(const Core::C2DRectangle& area)
{
    widget->SetVisible(IsVisibleInParents() && widgetVisible);
    Core::C2DPoint position(area.x, area.y);
    if (widget->GetSystemHandle() != nullptr && placementOrigin != nullptr)
    {
        const Core::C2DPoint origin = placementOrigin->GetPositionInSystemParent();
        position.x += origin.x;
        position.y += origin.y;
    }
    if (IWidget* parent = widget->GetParent())
    {
        const Core::C2DRectangle parentClient = parent->GetClientRect();
        position.x -= parentClient.x;
        position.y -= parentClient.y;
    }
    widget->SetPosition(position);
    widget->SetSize(GetSize());
    const Core::C2DSize client = widget->GetClientSize();
    content.SetSize(Core::C2DPoint(client.width, client.height));
    // The content cell is placed at its explicit position inside the widget.
    Layout::CGroupLayoutCell::Arrange(Core::C2DRectangle(0, 0, client.width, client.height));
    SetPosition(area.x, area.y);
}

void CWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    widgetVisible = visible;
    widget->SetVisible(visible && IsVisibleInParents());
}

bool CWidgetLayoutCell::IsWidgetVisible() const
{
    return widgetVisible;
}

void CWidgetLayoutCell::SetPlacementOrigin(IWidgetBase* origin)
{
    placementOrigin = origin;
}

} // namespace GUI
} // namespace Orvex
