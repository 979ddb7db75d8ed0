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

// Null when a step failed (the cell then stays where it was inserted, owned by its parent,
// or is deleted when it was never inserted).
GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(CSkinUIElementsHandler& handler,
                                               GUI::IWidget* widget,
                                               const Containers::IConstNamedAttributes& attributes,
                                               const Core::C2DSize& size, bool fitWidth,
                                               bool fitHeight, bool usePreferredSize);
GUI::CLightWidgetLayoutCell*
CreateLightWidgetLayoutCell(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                            const Containers::IConstNamedAttributes& attributes,
                            const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                            bool usePreferredSize);

} // namespace Orvex::SkinEngine
