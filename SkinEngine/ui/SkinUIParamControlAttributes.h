#pragma once

// Operations shared by every element that drives a parameter (knobs, sliders, buttons,
// switches, menu buttons, pads, the parameter text control) and by the widget elements that
// size themselves from "width" and "height".
//
// Every widget element's start handler runs the same sequence: PushElementStyle; create the
// widget on the skin model's placeholder objects (GetDefaultParam and the like); queue its
// bindings (SkinUIConnectionBinders.h); apply its own attributes; apply the shared steps (for a
// parameter control ApplyParamControlAttributes, once per axis); work out its size; then
// PlaceLightWidget. Its end handler is the common widget end.

#include "core/Core/C2DSize.h"

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace DataModel::Controls
{
class CParamControl;
}
namespace Graphics
{
class I2DGraphics;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// One axis of a parameter control, with the attribute and export names prefixed by prefix
// (null: none): the viewer configuration attributes (prefix + "positions_count",
// "response_curve", "reverse", "zoom", "offset", "zoom_positions", "scale", "max_zoom", with
// their exports), prefix + "fine_ratio" (default 10; 0 or less gives 1), the export of the
// control's position as id + "." + prefix + "value", and the control registered as a capture
// source of the skin UI (the UI counts as captured while the control is dragged). False when
// the viewer configuration step or the export was refused by the model.
bool ApplyParamControlAttributes(CSkinUIElementsHandler& handler,
                                 DataModel::Controls::CParamControl& control,
                                 const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix);

// The export step alone: when the element has an id and the skin refers to
// id + "." + prefix + "value", a writable parameter over the control's normalised position
// (range 0 to 1, type integer, default the current position, no unit or value texts), written
// through SetPosition and captured through the control's viewer capture. True when nothing
// was to be exported; otherwise what the registration answered (false when the id is taken).
bool ExposeParamControlValue(CSkinUIElementsHandler& handler,
                             DataModel::Controls::CParamControl& control,
                             const Containers::IConstNamedAttributes& attributes,
                             const char* prefix);

// The size and fit flags to give PlaceLightWidget.
struct SWidgetPlacementSize
{
    Core::C2DSize size;
    bool fitWidth = false;
    bool fitHeight = false;
};

// The size of a widget without pictures: "width" and "height" (default -1), negative values
// read as 0; a dimension follows the content exactly when its attribute is missing (-1), a
// given one is fixed. The size is meant as preferred size.
SWidgetPlacementSize GetInvisibleWidgetSize(const Containers::IConstNamedAttributes& attributes);

// "width" and "height" over a fitted size: nothing when both are missing (-1), otherwise the
// graphics' SetSize with the given values, a missing one replaced by the current width or
// height.
void ApplyGivenGraphicsSize(Graphics::I2DGraphics& graphics,
                            const Containers::IConstNamedAttributes& attributes);

// The graphics' current size as a layout size.
Core::C2DSize GetGraphicsSize(const Graphics::I2DGraphics& graphics);

} // namespace Orvex::SkinEngine
