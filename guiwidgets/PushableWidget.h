#pragma once

#include "graphics/CImageCatalog.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{
namespace PushableWidget
{

// The state of a clickable widget; the values are also the indexes of its state pictures.
// Fixed to int so that any stored int converts to a valid value.
enum EStateValue : int
{
    Disabled = 0,
    Normal = 1,
    Focus = 2,
    Hover = 3,
    Pushed = 4
};

// The picture a state shows, as an index of a catalog of state pictures: the state's own, or the
// normal one where the skin gave none for the state, so that a widget keeps its picture under the
// pointer or with the focus when its skin has no hover or focus picture.
// The display-only widgets and the slider, whose states number their pictures otherwise, give
// the index of their normal picture.
inline int GetShownPicture(const Graphics::CImageCatalog& catalog, int state, int normal)
{
    return catalog.GetImage(state) == nullptr && catalog.GetImage(normal) != nullptr ? normal
                                                                                     : state;
}
inline int GetShownPicture(const Graphics::CImageCatalog& catalog, EStateValue state)
{
    return GetShownPicture(catalog, state, Normal);
}

} // namespace PushableWidget
} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
