/*
 * Builds the layout cell that wraps a widget, for ordinary and light widgets alike. The two public
 * functions only choose the types for one shared template, which reads the spacing attributes,
 * creates the cell, sets how it is sized, applies the group options and inserts it into the
 * layout. After the insertion it publishes the cell's visibility if the skin exposes it. Failures
 * are gathered in ok instead of ending the work, so the caller gets the cell back either way.
 */
#include "SkinEngine/ui/SkinUILayoutCells.h"

#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/LightWidgetCaptureValueWrapperInstances.h"
#include "gui/WidgetLayoutCellCaptureValueWrapperInstances.h"

#include <memory>

namespace Orvex::SkinEngine
{

namespace
{

// "row" gives 0 and "layer_stack" gives 2; any other text falls through to 1, so a misspelt type
// is not reported as an error.
int ReadLayoutType(const Containers::IConstNamedAttributes& attributes)
{
    if (IsAttribute(attributes, "layout_type", "row"))
    {
        return 0;
    }
    return IsAttribute(attributes, "layout_type", "layer_stack") ? 2 : 1;
}

template <class Cell, class Widget, class Wrapper>
Cell* CreateCell(CSkinUIElementsHandler& handler, Widget* widget,
                 const Containers::IConstNamedAttributes& attributes, const Core::C2DSize& size,
                 bool fitWidth, bool fitHeight, bool usePreferredSize, bool& ok)
{
    ok = false;
    // "margin" is only the fallback for the two directional margins: margin 4 with h_margin 10
    // gives 10 horizontally and 4 vertically.
    const int margin = GetSizeAttribute(attributes, "margin", 0);
    // Held until it is handed to its parent, so that running out of memory before does not
    // leak it.
    std::unique_ptr<Cell> owned(new Cell(widget, GetSizeAttribute(attributes, "h_margin", margin),
                                         GetSizeAttribute(attributes, "v_margin", margin),
                                         GetSizeAttribute(attributes, "spacing", 0),
                                         ReadLayoutType(attributes)));
    owned->SetFitWidth(fitWidth);
    owned->SetFitHeight(fitHeight);
    // A cell that fits its widget in both directions needs no preferred size. When only one side
    // is fixed, the whole size is still handed over.
    if ((!fitWidth || !fitHeight) && usePreferredSize)
    {
        owned->SetPreferredSize(size);
    }
    // The result is kept, not returned at once, because a cell whose group options failed must
    // still be inserted and get its owner.
    const bool grouped = handler.ApplyGroupOptions(*owned, attributes);
    // From here on the cell belongs to its parent (or is the current group without one).
    Cell* cell = owned.release();
    const bool added = handler.AddLayoutCell(cell, attributes);
    ok = grouped && added;
    Core::CCharString fullId;
    // An exposure of 0 means that the skin does not export the visibility, and ok then keeps the
    // result of the steps above.
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "visible", fullId))
    {
        DataModel::Objects::CParamInfo info =
            MakePropertyInfo(fullId.GetString(), 0, 0.0f, 1.0f,
                             cell->IsWidgetVisible() ? 1.0f : 0.0f, "Hide;Show", nullptr);
        Wrapper* wrapper = new Wrapper(cell, &Cell::IsWidgetVisible, &Cell::SetWidgetVisible,
                                       nullptr, nullptr, nullptr, nullptr, nullptr);
        // PublishProperty stands left of && so that it runs even when an earlier step has already
        // made ok false.
        ok = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && ok;
    }
    return cell;
}

} // namespace

GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(CSkinUIElementsHandler& handler,
                                               GUI::IWidget* widget,
                                               const Containers::IConstNamedAttributes& attributes,
                                               const Core::C2DSize& size, bool fitWidth,
                                               bool fitHeight, bool usePreferredSize, bool& ok)
{
    return CreateCell<GUI::CWidgetLayoutCell, GUI::IWidget,
                      GUI::CWidgetLayoutCellVisibleCaptureValueWrapper>(
        handler, widget, attributes, size, fitWidth, fitHeight, usePreferredSize, ok);
}

GUI::CLightWidgetLayoutCell*
CreateLightWidgetLayoutCell(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                            const Containers::IConstNamedAttributes& attributes,
                            const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                            bool usePreferredSize, bool& ok)
{
    return CreateCell<GUI::CLightWidgetLayoutCell, GUI::ILightWidget,
                      GUI::CLightWidgetLayoutCellVisibleCaptureValueWrapper>(
        handler, widget, attributes, size, fitWidth, fitHeight, usePreferredSize, ok);
}

} // namespace Orvex::SkinEngine
