#pragma once

// Bindings of the graph drawers' and the scratch pad's properties, published as parameters of
// the skin model under the element's "id", "." and a suffix, each only when the skin refers to
// the identifier (or to its ".info", ".default", ".min", ".max"). They follow the creation
// sequence of SkinUIExports.h (GetPropertyExposure, MakePropertyInfo, PublishProperty), and the
// skin model owns every binding, also one it refused. Each answers false when the model refused
// a registration and true when nothing had to be published (no id, or not referred to).
// Thread of the skin's user interface.

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace DataModel::GUIWidgets
{
class CCurveGraphics;
class CGridGraphics;
class CGUISurfaceColorMapDrawer;
class CParamScratchPad;
class CXYCurvesGraphics;
} // namespace DataModel::GUIWidgets
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// Read-only "<id>.x_extra_pixels", then "<id>.y_extra_pixels": how far the zoomed content
// extends beyond the drawer (0 to 2^31, integer type, default the current value), announced
// through the drawer's extra-pixels-changed provider. A refusal of the first does not stop the
// second; the answer is false when either was refused.
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        DataModel::GUIWidgets::CGridGraphics& graphics);
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        DataModel::GUIWidgets::CCurveGraphics& graphics);
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        DataModel::GUIWidgets::CXYCurvesGraphics& graphics);
bool PublishExtraPixels(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        DataModel::GUIWidgets::CGUISurfaceColorMapDrawer& drawer);

// Writable "<id>.anti_alias" (boolean, texts "Off;On"; range 0 to 2^31 for the curve graph,
// 0 to 1 for the XY curves graph), "<id>.graph_style" (integer 0 to 1, "Dots;Curve") and
// "<id>.positions_count" (integer 0 to 2^31). The drawers announce none of them: the binding
// announces each write itself.
bool PublishAntiAlias(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes,
                      DataModel::GUIWidgets::CCurveGraphics& graphics);
bool PublishAntiAlias(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes,
                      DataModel::GUIWidgets::CXYCurvesGraphics& graphics);
bool PublishGraphStyle(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes,
                       DataModel::GUIWidgets::CXYCurvesGraphics& graphics);
bool PublishPositionsCount(CSkinUIElementsHandler& handler,
                           const Containers::IConstNamedAttributes& attributes,
                           DataModel::GUIWidgets::CXYCurvesGraphics& graphics);

// Writable "<id>." + axis + "pixel_range" (axis "x_", "y_" or "z_"; anything else publishes
// nothing and answers true): the pad's mouse and key range of that axis, integer 0 to 2^31.
bool PublishPixelRange(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes, const char* axis,
                       DataModel::GUIWidgets::CParamScratchPad& pad);
// The three axes in the order x, y, z; every one is tried, false when any was refused.
bool PublishPixelRanges(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes,
                        DataModel::GUIWidgets::CParamScratchPad& pad);

} // namespace Orvex::SkinEngine
