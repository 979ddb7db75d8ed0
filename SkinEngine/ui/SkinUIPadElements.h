#pragma once

// The elements that drive several parameters from one area: XY_PARAM_PAD (the pointer's
// position into an x and a y parameter), XYZ_PARAM_SCRATCH_PAD (relative drags on x and y, the
// wheel and keys on z), XYZ_IMAGE_PARAM_JOYSTICK (a handle image moved in two directions, with an
// optional third axis) and XY_ZOOM_SELECT_PAD (a dragged rectangle sets the x and y zoom and
// offset parameters). Each creates its widget on the skin model's placeholder parameter for every
// axis, binds each axis whose prefix + "param_id" is given and runs the parameter control step
// once per axis with its prefix ("x_", "y_", "z_", "x_zoom_", "y_zoom_", "x_offset_",
// "y_offset_"). Without "width" and "height" a pad starts at 0 x 0 and follows the layout.

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnXYParamPadStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes);
// Also exports each axis's drag range as id + "." + prefix + "pixel_range" when referred to.
bool OnXYZParamScratchPadStart(CSkinUIElementsHandler& handler,
                               const Containers::IConstNamedAttributes& attributes);
bool OnXYZImageParamJoystickStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes);
bool OnXYZoomSelectPadStart(CSkinUIElementsHandler& handler,
                            const Containers::IConstNamedAttributes& attributes);

// Registers the start handlers above on the handler's parser (their end is the common widget
// end, registered by the handler itself).
void RegisterPadElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
