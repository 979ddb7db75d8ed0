#pragma once

// Puts a native widget into a layout tree: a column group whose arrangement shows or hides the
// widget with the cell's visibility, moves it to the cell's place (in its native parent's client
// coordinates) and sizes it to the cell, while child cells are laid out inside the widget's
// client area through the content cell. The cell keeps the widget's size unless fit-to-content
// is switched on, in which case the widget's border is added around the content. The widget and
// the placement origin are borrowed and must outlive the cell. Main (GUI) thread.

#include "layout/CGroupLayoutCell.h"

namespace Orvex
{
namespace GUI
{

class IWidget;
class IWidgetBase;

class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // The content cell gets the margins, the spacing and the layout type.
    CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);
    ~CWidgetLayoutCell() override;

    // These act on the content cell, so that children are laid out inside the widget; the other
    // group operations act on the cell itself.
    void ReleaseChildCells() override;
    void SetInternalAlignment(int hAlign, int vAlign) override;
    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell,
                                    const Layout::CLayoutOptions& options, int ownership) override;

    void RecomputeSize() override;
    void Arrange(const Core::C2DRectangle& area) override;
    void SetPreferredSize(const Core::C2DSize& size) override;

    // Removes the child from the content cell, deleting it when the content cell owns it.
    virtual void DeleteCell(Layout::ILayoutCell* cell);
    // The widget's own wish to be shown; it is shown only while the cell is also visible in its
    // parents. Applied at once.
    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible() const;

    // When set and the widget has a native view, the origin's position in its native parent is
    // added to the cell's place (a native widget laid out among light widgets). No re-layout.
    void SetPlacementOrigin(IWidgetBase* origin);

    IWidget* GetWidget() const { return widget; }
    Layout::CGroupLayoutCell& GetContentCell() { return content; }

private:
    IWidget* widget;
    IWidgetBase* placementOrigin;
    Layout::CGroupLayoutCell content;
    bool preferredSizeSet;
    bool widgetVisible;
};

} // namespace GUI
} // namespace Orvex
