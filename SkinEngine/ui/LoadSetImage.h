#pragma once

#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"

#include <initializer_list>

namespace Orvex::SkinEngine
{

// Fills one element of an image set (a graphics object or catalog with SetImage(index, image,
// mask) and SetAlphaImage(index, image, mask, alpha)) with the image the attribute named by the
// parts gives: through the alpha form with constant alpha 255 when the image has an alpha
// channel, else through the opaque form. The set keeps its own references; the index is passed
// on unchecked. False, with nothing set, when no image came back.
template <class Set>
bool LoadSetImage(CSkinUIElementsHandler& handler, Set& set,
                  const Containers::IConstNamedAttributes& attributes,
                  std::initializer_list<const char*> parts, int index)
{
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    const bool hasAlpha = handler.LoadImages(attributes, parts, image, mouseMask);
    if (image == nullptr)
    {
        delete mouseMask;
        return false;
    }
    if (hasAlpha)
    {
        set.SetAlphaImage(index, image, mouseMask, 255);
    }
    else
    {
        set.SetImage(index, image, mouseMask);
    }
    delete image;
    delete mouseMask;
    return true;
}

// The state images of a pushable image widget: "image" (normal, 1), "image_disabled" (0),
// "image_hover" (3), "image_focus" (2), "image_pushed" (4); then the graphics fit their size to
// the images. Always true: a missing image leaves its state without one.
template <class Graphics>
bool LoadStateImages(CSkinUIElementsHandler& handler, Graphics& graphics,
                     const Containers::IConstNamedAttributes& attributes)
{
    LoadSetImage(handler, graphics, attributes, {"image"}, 1);
    LoadSetImage(handler, graphics, attributes, {"image", "_disabled"}, 0);
    LoadSetImage(handler, graphics, attributes, {"image", "_hover"}, 3);
    LoadSetImage(handler, graphics, attributes, {"image", "_focus"}, 2);
    LoadSetImage(handler, graphics, attributes, {"image", "_pushed"}, 4);
    graphics.FitSizeToImages();
    return true;
}

} // namespace Orvex::SkinEngine
