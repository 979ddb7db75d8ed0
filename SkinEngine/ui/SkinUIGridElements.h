#pragma once

// The scales drawn behind or beside other widgets: GRID (lines along two parameter
// descriptions), CURVE_GRID (lines along a curve's axes), RULER (labels of a parameter
// description's scale), CURVE_XSCALE and CURVE_YSCALE (labels of a curve's x or y axis). They
// take the scale attributes of the graph they accompany, so that lines and labels line up with
// the plotted values. The grids publish ".x_extra_pixels" and ".y_extra_pixels" when the skin
// refers to them.

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace DataModel::GUIWidgets
{
class CGridGraphics;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnGridStart(CSkinUIElementsHandler& handler,
                 const Containers::IConstNamedAttributes& attributes);
bool OnCurveGridStart(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes);
bool OnRulerStart(CSkinUIElementsHandler& handler,
                  const Containers::IConstNamedAttributes& attributes);
bool OnCurveXScaleStart(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes);
bool OnCurveYScaleStart(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes);

// Colours, pen styles and subdivision counts of a grid; colours default to the current text
// colour, the subdivision colour to the main one.
void ApplyGridAttributes(CSkinUIElementsHandler& handler,
                         DataModel::GUIWidgets::CGridGraphics& graphics,
                         const Containers::IConstNamedAttributes& attributes);

// Registers the start handlers above on the handler's parser.
void RegisterGridElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
