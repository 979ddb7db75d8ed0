#pragma once

// Elements over the platform's own text controls: TEXT_EDIT_BOX (a text field bound to a
// string), PARAM_TEXT_EDIT_BOX (a text field editing a parameter's value text), TOOLTIP (a fixed
// text or a string's text) and PARAM_TOOLTIP (a parameter's value text). Tooltips attach to the
// enclosing widget and push nothing.

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace GUI::Widgets
{
class CTextEditBoxBase;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// Colours, edges, font and live update of a text field, its common native widget attributes
// and its placement at a fixed size ("width" 100, "height" 20 by default).
bool ApplyTextEditAttributes(CSkinUIElementsHandler& handler, GUI::Widgets::CTextEditBoxBase& field,
                             const Containers::IConstNamedAttributes& attributes);

bool OnTextEditBoxStart(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes);
bool OnParamTextEditBoxStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes);
bool OnTooltipStart(CSkinUIElementsHandler& handler,
                    const Containers::IConstNamedAttributes& attributes);
bool OnParamTooltipStart(CSkinUIElementsHandler& handler,
                         const Containers::IConstNamedAttributes& attributes);

// Registers the start handlers above on the handler's parser.
void RegisterNativeTextElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
