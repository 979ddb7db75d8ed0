#pragma once

// Text widgets of the skin: TEXT (a fixed text, or the text of a model string), TEXT_FIELD (a
// model string the user edits), PARAM_TEXT (a parameter's value text) and PARAM_TEXT_CONTROL (a
// parameter's value text the user drags or keys). A text without a width is one line as wide as
// its text; the sides not given follow the text.

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace Graphics
{
class CTextDrawer;
}
namespace Core
{
struct C2DSize;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnTextStart(CSkinUIElementsHandler& handler,
                 const Containers::IConstNamedAttributes& attributes);
bool OnTextFieldStart(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes);
bool OnParamTextStart(CSkinUIElementsHandler& handler,
                      const Containers::IConstNamedAttributes& attributes);
bool OnParamTextControlStart(CSkinUIElementsHandler& handler,
                             const Containers::IConstNamedAttributes& attributes);

// The size of a text widget from "width" and "height" (-1 when absent) and its measured text:
// without a width the text is never wrapped; the drawer follows its text in the directions not
// given (set before measuring when fitFirst, else after).
Core::C2DSize SizeTextWidget(Graphics::CTextDrawer& drawer,
                             const Containers::IConstNamedAttributes& attributes, bool fitFirst,
                             int& width, int& height);

// Registers the start handlers of the text elements and of the image and action elements
// (SkinUIImageElements.h) on the handler's parser.
void RegisterTextElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
