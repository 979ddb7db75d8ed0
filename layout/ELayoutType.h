#pragma once

namespace Orvex::Layout
{

// How a group cell places its children. Stored and published to skins as a plain integer, with
// the texts "horizontal;vertical;stack". Any value a skin gives is kept; a group of an unknown
// type needs only its margins and places no child.
enum ELayoutType : int
{
    kRowLayout = 0,
    kColumnLayout = 1,
    kLayerStackLayout = 2
};

} // namespace Orvex::Layout
