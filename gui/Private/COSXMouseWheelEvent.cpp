#include "gui/Private/COSXMouseWheelEvent.h"

#include "gui/INativeEvent.h"
#include "gui/Private/CocoaUtilities.h"

#include <climits>

namespace Orvex
{
namespace GUI
{
namespace Private
{

int COSXMouseWheelEvent::GetDelta() const
{
    NSEvent* event = nativeEvent.GetNSEvent();
    if (event == nullptr)
    {
        return 0;
    }
    const double delta = event->deltaY();
    // Only finite deltas within the int range convert; anything else is no step.
    if (!(delta > static_cast<double>(INT_MIN) - 1.0 && delta < static_cast<double>(INT_MAX) + 1.0))
    {
        return 0;
    }
    return static_cast<int>(delta);
}

bool COSXMouseWheelEvent::IsModifierDown(int modifier) const
{
    return Private::IsModifierDown(modifier, nativeEvent.GetNSEvent());
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
