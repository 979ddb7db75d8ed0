#pragma once

// The layout cells the builder makes for widgets: the layout attributes of the element, the
// group options and the insertion into the current group (CSkinUIElementsHandler), and the
// ".visible" export of the cell's widget visibility.

#include "core/Core/C2DSize.h"

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace GUI
{
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
class ILightWidget;
class IWidget;
} // namespace GUI
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// The cell, inserted into the current group (owned by its parent there), or the new group
// itself when there is no current one: the caller then owns it, as the SKIN root. ok is false
// when a step failed; the cell is still returned, so that an unparented one has its owner.
GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(CSkinUIElementsHandler& handler,
                                               GUI::IWidget* widget,
                                               const Containers::IConstNamedAttributes& attributes,
                                               const Core::C2DSize& size, bool fitWidth,
                                               bool fitHeight, bool usePreferredSize, bool& ok);
GUI::CLightWidgetLayoutCell*
CreateLightWidgetLayoutCell(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                            const Containers::IConstNamedAttributes& attributes,
                            const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                            bool usePreferredSize, bool& ok);

} // namespace Orvex::SkinEngine
