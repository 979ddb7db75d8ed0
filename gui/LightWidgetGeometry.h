#pragma once

// Where a light widget is: on the screen, and what of it its light ancestors leave visible in its
// host. Used by skin widgets and tooltips. Main (GUI) thread.

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"

namespace Orvex
{
namespace GUI
{

class ILightWidget;

// Converts the point in place from the widget's coordinates to top-left screen coordinates;
// without a host widget the point is left unchanged.
void ClientToScreen(const ILightWidget& widget, Core::C2DPoint& point);

// The widget's top-left corner in top-left screen coordinates; (0, 0) without a host widget.
Core::C2DPoint GetScreenPosition(const ILightWidget& widget);

// The part of the widget that its light ancestors do not clip, in its host widget's coordinates.
Core::C2DRectangle GetVisibleRectInHost(const ILightWidget& widget);

} // namespace GUI
} // namespace Orvex
