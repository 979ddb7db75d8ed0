#pragma once

// Picture widgets of the skin: IMAGE (one picture, normal, tiled or stretched), IMAGE_GROUP_BOX
// (a frame of nine pictures), IMAGE_ACTION_BUTTON (a picture button that runs a model action)
// and INVISIBLE_ACTION_BUTTON (an invisible area that runs one). Their size comes from their
// pictures unless the skin gives it. Registered by RegisterTextElementHandlers.

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool OnImageStart(CSkinUIElementsHandler& handler,
                  const Containers::IConstNamedAttributes& attributes);
bool OnImageGroupBoxStart(CSkinUIElementsHandler& handler,
                          const Containers::IConstNamedAttributes& attributes);
bool OnImageActionButtonStart(CSkinUIElementsHandler& handler,
                              const Containers::IConstNamedAttributes& attributes);
bool OnInvisibleActionButtonStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes);

} // namespace Orvex::SkinEngine
