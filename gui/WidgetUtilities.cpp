/*
 * Answers key-window and screen-position questions for widgets through their native handles, and
 * limits opacity values.
 */
#include "gui/WidgetUtilities.h"

#include "gui/IWidget.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/Private/NativeWindowOperations.h"

#include <AppKit/AppKit.h>

#include <cmath>

namespace Orvex
{
namespace GUI
{

bool IsInKeyWindow(const IObject& object)
{
    return Private::IsNativeWindowKey(object.GetSystemWindow());
}

void ClientToScreen(const IWidget& widget, Core::C2DPoint& point)
{
    NSView* view = widget.GetSystemHandle();
    if (view != nullptr)
    {
        Private::ViewToScreenPoint(view, point);
    }
}

float ClampOpacity(float opacity)
{
    // Tested first because comparisons with NaN are false, so it would pass both limits below
    // unchanged. Otherwise 1.5 gives 1.0 and -0.2 gives 0.0.
    if (std::isnan(opacity))
        return 1.0f;
    const float atMostOne = opacity > 1.0f ? 1.0f : opacity;
    return atMostOne < 0.0f ? 0.0f : atMostOne;
}

} // namespace GUI
} // namespace Orvex
