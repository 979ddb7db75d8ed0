/*
 * Answers modifier queries from the wrapped message's NSEvent, not from the empty event that
 * GetNativeEvent returns.
 */
#include "gui/Private/COSXModifierKeyEvent.h"

#include "gui/Private/CocoaUtilities.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

bool COSXModifierKeyEvent::IsModifierDown(int modifier) const
{
    return Private::IsModifierDown(modifier, nativeEvent.GetNSEvent());
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
