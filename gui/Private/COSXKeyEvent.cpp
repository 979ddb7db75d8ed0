#include "gui/Private/COSXKeyEvent.h"

#include "gui/EKeyCode.h"
#include "gui/INativeEvent.h"
#include "gui/Private/CocoaUtilities.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

int COSXKeyEvent::GetKeyCode() const
{
    NSEvent* event = nativeEvent.GetNSEvent();
    return event != nullptr ? TranslateKeyCode(event) : kKeyOther;
}

char COSXKeyEvent::GetCharacter() const
{
    NSEvent* event = nativeEvent.GetNSEvent();
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    if (characters == nullptr || characters->length() != 1)
    {
        return -1;
    }
    // The low byte of the UTF-16 unit as a signed 8-bit value, spelt out so that the narrowing
    // does not depend on the compiler.
    const int low = characters->characterAtIndex(0) & 0xFF;
    return static_cast<char>(low < 128 ? low : low - 256);
}

bool COSXKeyEvent::IsModifierDown(int modifier) const
{
    return Private::IsModifierDown(modifier, nativeEvent.GetNSEvent());
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
