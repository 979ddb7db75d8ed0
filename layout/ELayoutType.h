#pragma once

namespace Orvex::Layout
{

// How a group cell places its children. Stored and published to skins as a plain integer (any
// value a skin gives is kept; unknown types place the children nowhere in particular), with the
// texts "horizontal;vertical;stack".
enum ELayoutType : int
{
    kRowLayout = 0,
    kColumnLayout = 1,
    kLayerStackLayout = 2
};

} // namespace Orvex::Layout
