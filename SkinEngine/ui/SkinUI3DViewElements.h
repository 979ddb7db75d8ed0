#pragma once

// VIEW_3D: an OpenGL view of a scene whose root collects the 3D objects declared inside the
// element, with its viewpoint and axis ratios exported as parameters when the skin refers to
// them, and its viewpoint optionally saved with the skin state.

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace GUI::OpenGL
{
class I3DObject;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnView3DStart(CSkinUIElementsHandler& handler,
                   const Containers::IConstNamedAttributes& attributes);
// Opacity, visibility and position of a 3D object, with the ".opacity" and ".visible" exports.
bool Apply3DObjectAttributes(CSkinUIElementsHandler& handler, GUI::OpenGL::I3DObject& object,
                             const Containers::IConstNamedAttributes& attributes);
// Registers the start handlers above on the handler's parser.
void Register3DViewElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
