/*
 * Converts points and rectangles between top-left integer coordinates and Cocoa's bottom-left
 * ones. Most public functions look up a reference height, through ReferenceFrame for windows and
 * screens or UnflippedViewHeight for views, then pick a flipping or a plain conversion.
 * RectFromCocoa takes its height from the caller and flips without a lookup. Conversions to
 * integers go through TruncateToInt, which bounds the result.
 */
#include "gui/Private/CocoaCoordinates.h"

#include "gui/RuntimeClasses.h"

#include <climits>
#include <cmath>

namespace Orvex
{
namespace GUI
{
namespace Private
{

namespace
{

// Truncation toward zero; NaN and values outside the int range give INT_MIN, as the platform's
// conversion does (and without its undefined behaviour).
int TruncateToInt(double value)
{
    // Both tests are negated so that NaN, which fails every ordered comparison, is caught. The
    // bounds lie one beyond the range because truncation brings such values back in: 2147483647.9
    // gives 2147483647.
    if (!(value > static_cast<double>(INT_MIN) - 1.0) ||
        !(value < static_cast<double>(INT_MAX) + 1.0))
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// The last row for the height: 480 gives 479, and heights of 1 or less give 0, so the base is
// never negative.
float FlipBase(float height)
{
    return height - 1 > 0 ? height - 1 : 0;
}

int HeightBase(int height)
{
    return height - 1 > 0 ? height - 1 : 0;
}

NSPoint FlipPointToCocoa(const Core::C2DPoint& point, float height)
{
    return NSMakePoint(static_cast<float>(point.x),
                       static_cast<float>(TruncateToInt(FlipBase(height) - point.y)));
}

Core::C2DPoint FlipPointFromCocoa(NSPoint point, float height)
{
    // Truncation follows the flip: at height 480, y 100.5 gives 378.5, then 378.
    return Core::C2DPoint(TruncateToInt(point.x), TruncateToInt(FlipBase(height) - point.y));
}

NSPoint PlainPointToCocoa(const Core::C2DPoint& point)
{
    return NSMakePoint(static_cast<float>(point.x), static_cast<float>(point.y));
}

Core::C2DPoint PlainPointFromCocoa(NSPoint point)
{
    return Core::C2DPoint(TruncateToInt(point.x), TruncateToInt(point.y));
}

NSRect FlipRectToCocoa(const Core::C2DRectangle& rect, float height)
{
    // Cocoa's origin is the bottom edge, so the flipped top row is lowered by the rectangle's
    // height less one. At height 100, y 10 with height 20 gives 89 - 19 = 70.
    const float y = static_cast<float>(TruncateToInt(FlipBase(height) - rect.y)) -
                    static_cast<float>(HeightBase(rect.height));
    return NSMakeRect(static_cast<float>(rect.x), y, static_cast<float>(rect.width),
                      static_cast<float>(rect.height));
}

NSRect PlainRectToCocoa(const Core::C2DRectangle& rect)
{
    return NSMakeRect(static_cast<float>(rect.x), static_cast<float>(rect.y),
                      static_cast<float>(rect.width), static_cast<float>(rect.height));
}

// The frame of a window or a screen; false for anything else.
bool ReferenceFrame(id object, NSRect& frame)
{
    // The callers use only the height of this frame, not its origin. A window's frame includes its
    // title bar, so y counts from the top of the whole window.
    if (CastObjectToClass(object, NSWindow::classObject()) != nil)
    {
        frame = static_cast<NSWindow*>(object)->frame();
        return true;
    }
    if (CastObjectToClass(object, NSScreen::classObject()) != nil)
    {
        frame = static_cast<NSScreen*>(object)->frame();
        return true;
    }
    return false;
}

// The frame height of a view that is not flipped; false for a flipped or missing view.
bool UnflippedViewHeight(NSView* view, float& height)
{
    // The cast is tested first, so isFlipped is not sent to a null or foreign object.
    if (CastObjectToClass(view, NSView::classObject()) == nil || view->isFlipped())
    {
        return false;
    }
    height = view->frame().size.height;
    return true;
}

NSPoint PointToReference(const Core::C2DPoint& point, id reference)
{
    NSRect frame;
    // The frame is filled only when ReferenceFrame returns true, so only that branch may read it.
    return ReferenceFrame(reference, frame) ? FlipPointToCocoa(point, frame.size.height)
                                            : PlainPointToCocoa(point);
}

Core::C2DPoint PointFromReference(NSPoint point, id reference)
{
    NSRect frame;
    return ReferenceFrame(reference, frame) ? FlipPointFromCocoa(point, frame.size.height)
                                            : PlainPointFromCocoa(point);
}

} // namespace

NSPoint PointToCocoa(const Core::C2DPoint& point, NSWindow* window)
{
    return PointToReference(point, window);
}

NSPoint PointToCocoa(const Core::C2DPoint& point, NSScreen* screen)
{
    return PointToReference(point, screen);
}

Core::C2DPoint PointFromCocoa(NSPoint point, NSWindow* window)
{
    return PointFromReference(point, window);
}

Core::C2DPoint PointFromCocoa(NSPoint point, NSScreen* screen)
{
    return PointFromReference(point, screen);
}

NSRect RectToCocoa(const Core::C2DRectangle& rect, id windowOrScreen)
{
    NSRect frame;
    return ReferenceFrame(windowOrScreen, frame) ? FlipRectToCocoa(rect, frame.size.height)
                                                 : PlainRectToCocoa(rect);
}

NSPoint PointToView(const Core::C2DPoint& point, NSView* view)
{
    float height = 0;
    return UnflippedViewHeight(view, height) ? FlipPointToCocoa(point, height)
                                             : PlainPointToCocoa(point);
}

Core::C2DPoint PointFromView(NSPoint point, NSView* view)
{
    float height = 0;
    return UnflippedViewHeight(view, height) ? FlipPointFromCocoa(point, height)
                                             : PlainPointFromCocoa(point);
}

NSRect RectToView(const Core::C2DRectangle& rect, NSView* view)
{
    float height = 0;
    return UnflippedViewHeight(view, height) ? FlipRectToCocoa(rect, height)
                                             : PlainRectToCocoa(rect);
}

Core::C2DRectangle RectFromCocoa(NSRect rect, float height)
{
    // Undoes FlipRectToCocoa: at height 100, an origin y of 70 and a rectangle height of 20 give
    // 99 - 70 - 19 = 10.
    const float m = FlipBase(rect.size.height);
    return Core::C2DRectangle(
        TruncateToInt(rect.origin.x), TruncateToInt(FlipBase(height) - rect.origin.y - m),
        TruncateToInt(rect.size.width + 0.5), TruncateToInt(rect.size.height + 0.5));
}

Core::C2DRectangle RectFromView(NSRect rect, NSView* view)
{
    float height = 0;
    if (UnflippedViewHeight(view, height))
    {
        return RectFromCocoa(rect, height);
    }
    // No flip is applied here, so y keeps its direction. Sizes still round, 20.5 to 21, while
    // origins truncate, 20.5 to 20.
    return Core::C2DRectangle(TruncateToInt(rect.origin.x), TruncateToInt(rect.origin.y),
                              TruncateToInt(rect.size.width + 0.5),
                              TruncateToInt(rect.size.height + 0.5));
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
