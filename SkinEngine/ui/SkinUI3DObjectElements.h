#pragma once

// The 3D objects declared inside a VIEW_3D: COLOR_SURFACE_3D, XY_CURVES_3D and GRID_3D. Each is
// added to the current 3D container and becomes the container of the objects nested in it.

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnColorSurface3DStart(CSkinUIElementsHandler& handler,
                           const Containers::IConstNamedAttributes& attributes);
bool OnXYCurves3DStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes);
bool OnGrid3DStart(CSkinUIElementsHandler& handler,
                   const Containers::IConstNamedAttributes& attributes);
// Registers the start handlers above on the handler's parser.
void Register3DObjectElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
