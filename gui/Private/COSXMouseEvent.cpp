/*
 * Answers position, button and modifier queries for one mouse message. Position and modifiers are
 * read from the wrapped native event when asked, while the button states are fixed at
 * construction.
 */
#include "gui/Private/COSXMouseEvent.h"

#include "gui/EKeyCode.h"
#include "gui/INativeEvent.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
    NSEvent* event = nativeEvent.GetNSEvent();
    NSView* view = AsNSView(nativeEvent.GetReceiver());
    if (event == nullptr || view == nullptr)
    {
        return Core::C2DPoint(0, 0);
    }
    // A null source view means window coordinates. PointFromView then flips y unless the view is
    // flipped: in a view 100 high, a local y of 99 becomes 0.
    const NSPoint local = view->convertPoint_fromView(event->locationInWindow(), nullptr);
    return PointFromView(local, view);
}

bool COSXMouseEvent::IsModifierDown(int modifier) const
{
    return Private::IsModifierDown(modifier, nativeEvent.GetNSEvent());
}

bool COSXMouseEvent::IsButtonDown(int button) const
{
    // Without an NSEvent no button counts as down, whatever the flags hold.
    if (nativeEvent.GetNSEvent() == nullptr)
    {
        return false;
    }
    switch (button)
    {
    case kMouseButtonLeft:
        return leftDown;
    case kMouseButtonRight:
        return rightDown;
    case kMouseButtonOther:
        return otherDown;
    default:
        return false;
    }
}

bool COSXMouseEvent::IsAnyButtonDown() const
{
    return IsButtonDown(kMouseButtonLeft) || IsButtonDown(kMouseButtonRight) ||
           IsButtonDown(kMouseButtonOther) || IsButtonDown(3);
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
