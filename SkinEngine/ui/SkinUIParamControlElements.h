#pragma once

// The elements that put one parameter control on the screen: IMAGE_PARAM_KNOB,
// IMAGE_PARAM_SLIDER, IMAGE_PARAM_BUTTON, IMAGE_PARAM_TOGGLE_SWITCH, IMAGE_PARAM_MENU_BUTTON,
// INVISIBLE_PARAM_BUTTON, INVISIBLE_PARAM_TOGGLE_SWITCH and INVISIBLE_PARAM_MENU_BUTTON. Each
// creates its widget on the skin model's placeholder parameter, binds it to "param_id",
// configures it from the element's attributes and places it in the layout. An element without
// "param_id" keeps its widget on the placeholder and logs a warning.

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnImageParamKnobStart(CSkinUIElementsHandler& handler,
                           const Containers::IConstNamedAttributes& attributes);
bool OnImageParamSliderStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes);
bool OnImageParamButtonStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes);
bool OnImageParamToggleSwitchStart(CSkinUIElementsHandler& handler,
                                   const Containers::IConstNamedAttributes& attributes);
bool OnImageParamMenuButtonStart(CSkinUIElementsHandler& handler,
                                 const Containers::IConstNamedAttributes& attributes);
bool OnInvisibleParamButtonStart(CSkinUIElementsHandler& handler,
                                 const Containers::IConstNamedAttributes& attributes);
bool OnInvisibleParamToggleSwitchStart(CSkinUIElementsHandler& handler,
                                       const Containers::IConstNamedAttributes& attributes);
bool OnInvisibleParamMenuButtonStart(CSkinUIElementsHandler& handler,
                                     const Containers::IConstNamedAttributes& attributes);

// Registers the start handlers above on the handler's parser (their end is the common widget
// end, registered by the handler itself).
void RegisterParamControlElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
