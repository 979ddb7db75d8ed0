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

// The opacity widgets and windows store: at most 1.0, at least 0.0, and 1.0 for a value that is
// not a number.
float ClampOpacity(float opacity);

} // namespace GUI
} // namespace Orvex
