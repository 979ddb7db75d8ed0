#pragma once

// Small native utilities over widgets. Main (GUI) thread.

#include "core/Core/C2DPoint.h"

namespace Orvex
{
namespace GUI
{

class IObject;
class IWidget;

// Whether the object's native window is the key window.
bool IsInKeyWindow(const IObject& object);

// Converts the point in place from the widget's top-left coordinates to top-left screen
// coordinates; without a view the point is left unchanged.
void ClientToScreen(const IWidget& widget, Core::C2DPoint& point);

} // namespace GUI
} // namespace Orvex
