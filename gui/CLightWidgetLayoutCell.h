#pragma once

// Puts a light widget into a layout tree: a group cell whose arrangement shows or hides the
// widget with the cell's visibility, moves it to the cell's place (in the coordinates of its
// light parent or host) and sizes its content graphics to the cell, while child cells are laid
// out in the widget's own coordinates. The cell's size is its preferred size, which is the
// widget's content size at the first layout unless SetPreferredSize was called before. The
// widget is borrowed and must outlive the cell. Main (GUI) thread.

#include "layout/CGroupLayoutCell.h"

namespace Orvex
{
namespace GUI
{

class ILightWidget;

class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing,
                           int layoutType);
    ~CLightWidgetLayoutCell() override;

    void RecomputeSize() override;
    void Arrange(const Core::C2DRectangle& area) override;
    void SetPreferredSize(const Core::C2DSize& size) override;

    // The widget's own wish to be shown; it is shown only while the cell is also visible in its
    // parents. Applied at once.
    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible() const;

    ILightWidget* GetWidget() const { return widget; }

private:
    ILightWidget* widget;
    bool preferredSizeGiven;
    bool widgetVisible;
};

} // namespace GUI
} // namespace Orvex
