#include "gui/WidgetUtilities.h"

#include "gui/IWidget.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/Private/NativeWindowOperations.h"

#include <AppKit/AppKit.h>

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

} // namespace GUI
} // namespace Orvex
