#pragma once

// Between the system's geometry (integers, origin at the top-left, y downwards) and Cocoa's
// (floats, origin at the bottom-left, y upwards). A point flips against a reference height H as
// max(H - 1, 0) - y; a rectangle of height h as max(H - 1, 0) - y - max(h - 1, 0). H is the height
// of the frame of the window, screen or view given; without one (or for a flipped view) only the
// number types change. Float to integer conversions truncate toward zero (sizes are rounded,
// (int)(size + 0.5)); a value outside the int range becomes -2147483648. Main thread.

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// Against the frame of a window or a screen (any other object, or null, converts plainly).
NSPoint PointToCocoa(const Core::C2DPoint& point, NSWindow* window);
NSPoint PointToCocoa(const Core::C2DPoint& point, NSScreen* screen);
Core::C2DPoint PointFromCocoa(NSPoint point, NSWindow* window);
Core::C2DPoint PointFromCocoa(NSPoint point, NSScreen* screen);
NSRect RectToCocoa(const Core::C2DRectangle& rect, id windowOrScreen);

// Against the view's frame, only for a view that is not flipped.
NSPoint PointToView(const Core::C2DPoint& point, NSView* view);
Core::C2DPoint PointFromView(NSPoint point, NSView* view);
NSRect RectToView(const Core::C2DRectangle& rect, NSView* view);
Core::C2DRectangle RectFromView(NSRect rect, NSView* view);

// Against a height passed in: always converts.
Core::C2DRectangle RectFromCocoa(NSRect rect, float height);

} // namespace Private
} // namespace GUI
} // namespace Orvex
