#pragma once

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{
namespace InactiveWidget
{

// The state of a display-only widget; the values are also the indexes of its state pictures.
enum EStateValue : int
{
    Disabled = 0,
    Enabled = 1
};

} // namespace InactiveWidget
} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
