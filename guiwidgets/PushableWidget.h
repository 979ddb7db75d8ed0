#pragma once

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

} // namespace PushableWidget
} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
