/*
 * Turns Cocoa events, strings, colours and screens into the plain values the framework works with,
 * and back. Key events pass through two steps: the event type picks the source (a character or the
 * modifier flags), then a table gives the framework code. Colours go through calibrated RGB in
 * both directions, with a byte of 255 standing for a component of about 1. No state is kept
 * between calls. ShowAlert blocks its caller until the alert is dismissed.
 */
#include "gui/Private/CocoaUtilities.h"

#include "gui/Private/CModalRun.h"
#include "gui/RuntimeClasses.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

bool IsModifierDown(int modifier, NSEvent* event)
{
    if (event == nullptr)
    {
        return false;
    }
    NSUInteger mask = 0;
    switch (modifier)
    {
    case 0:
        mask = NSAlternateKeyMask;
        break;
    case 1:
        mask = NSShiftKeyMask;
        break;
    case 2:
        mask = NSControlKeyMask;
        break;
    default:
        return false;
    }
    return (event->modifierFlags() & mask) != 0;
}

namespace
{

// Codes not listed here fall through to the range test below, and whatever that leaves, ordinary
// letters and digits included, becomes 0.
int TranslateCharacter(unichar c)
{
    switch (c)
    {
    case 0x0D:
        return 1;
    case 0x1B:
        return 4;
    case 0x20:
        return 2;
    case NSUpArrowFunctionKey:
        return 7;
    case NSDownArrowFunctionKey:
        return 8;
    case NSLeftArrowFunctionKey:
        return 9;
    case NSRightArrowFunctionKey:
        return 10;
    case NSPageUpFunctionKey:
        return 11;
    case NSPageDownFunctionKey:
        return 12;
    case NSMenuFunctionKey:
        return 6;
    default:
        break;
    }
    // Both ranges include their ends. The codes between them, 0xF73C to 0xF73E, give 0 like an
    // ordinary character.
    if ((c >= 0xF736 && c <= 0xF73B) || (c >= 0xF73F && c <= 0xF747))
    {
        return 15;
    }
    return 0;
}

} // namespace

int TranslateKeyCode(NSEvent* event)
{
    if (event == nullptr)
    {
        return 15;
    }
    switch (event->type())
    {
    case NSKeyDown:
    case NSKeyUp:
    {
        // Modifiers other than Shift are left out of these characters, so Control or Option held
        // with a key does not change its code. An empty string, as a dead key can give, or a
        // longer one has no single character to translate.
        NSString* characters = event->charactersIgnoringModifiers();
        if (characters == nullptr || characters->length() != 1)
        {
            return 15;
        }
        return TranslateCharacter(characters->characterAtIndex(0));
    }
    case NSFlagsChanged:
    {
        // The flags tell what is held after the change, so letting go of the last of the two keys
        // gives 15. Option is tested first: with Option and Shift both held the answer is 6.
        const NSUInteger flags = event->modifierFlags();
        if (flags & 0x80000)
        {
            return 6;
        }
        return (flags & 0x20000) ? 5 : 15;
    }
    default:
        return 15;
    }
}

void ShowAlert(id, const char* text, const char* caption, int style)
{
    // Comes first because AppKit objects such as the alert need the application set up, which a
    // host not built on Cocoa may not have done.
    NSApplicationLoad();
    // Each object may be nil when memory has run out (alloc gives nil): the alert is not shown
    // then, and nothing is sent to nil.
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSAlert* alert = NSAlert::alloc()->init();
    NSString* informative = CreateNSString(text);
    NSString* message = CreateNSString(caption);
    CModalRun run(nullptr);
    if (alert != nullptr && informative != nullptr && message != nullptr && !run.Ended())
    {
        alert->setInformativeText(informative);
        alert->setMessageText(message);
        alert->setAlertStyle(static_cast<NSAlertStyle>(style));
        alert->runModal();
    }
    // All three came from alloc, so this function owns them and releases them whether or not the
    // alert was shown.
    for (NSObject* made : {static_cast<NSObject*>(message), static_cast<NSObject*>(informative),
                           static_cast<NSObject*>(alert)})
    {
        if (made != nullptr)
            made->release();
    }
    if (pool != nullptr)
        pool->drain();
}

NSString* CreateNSString(const char* utf8)
{
    return NSString::alloc()->initWithUTF8String(utf8 != nullptr ? utf8 : "");
}

NSColor* CreateNSColor(const Graphics::CColor& color)
{
    // The factor is 1/255: a byte of 255 gives about 1, and 51 gives about 0.2.
    const CGFloat scale = 0.003921569f;
    NSColor* made = NSColor::colorWithCalibratedRed_green_blue_alpha(
        color.r * scale, color.g * scale, color.b * scale, 1.0f);
    // The factory method returns an autoreleased colour; without this retain it would go away with
    // the current pool.
    made->retain();
    return made;
}

namespace
{

unsigned char ComponentByte(CGFloat component)
{
    // Truncated like the platform's conversion; components outside [0, 1] are held to a byte.
    const CGFloat value = component * 255;
    // Written as a negated comparison so that NaN also lands here and gives 0. A component of 0.5
    // becomes 127.5 and is cut to 127.
    if (!(value > 0))
    {
        return 0;
    }
    return value >= 255 ? 255 : static_cast<unsigned char>(value);
}

} // namespace

Graphics::CColor ColorFromNSColor(NSColor* color)
{
    Graphics::CColor result;
    if (color == nullptr)
    {
        return result;
    }
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    // The component getters work only on a colour in an RGB space, and system colours are often in
    // a named one, so the conversion must come first.
    NSColor* rgb = color->colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    if (rgb == nullptr)
    {
        rgb = color->colorUsingColorSpaceName(NSDeviceRGBColorSpace);
    }
    if (rgb != nullptr)
    {
        result = Graphics::CColor(ComponentByte(rgb->redComponent()),
                                  ComponentByte(rgb->greenComponent()),
                                  ComponentByte(rgb->blueComponent()));
    }
    // The bytes are already copied into the result; the converted colour may not outlive the pool
    // and must not be used after this.
    pool->drain();
    return result;
}

NSScreen* GetMainScreen()
{
    // Screen 0 is the one whose bottom-left corner is the origin of Cocoa's screen coordinates.
    // NSScreen's mainScreen follows the key window instead and would not suit coordinate
    // conversions.
    return static_cast<NSScreen*>(NSScreen::screens()->objectAtIndex(0));
}

NSRect GetMainScreenFrame()
{
    NSScreen* screen = GetMainScreen();
    return screen != nullptr ? screen->frame() : NSZeroRect;
}

NSFont* AsNSFont(id object)
{
    return static_cast<NSFont*>(CastObjectToClass(object, NSFont::classObject()));
}

NSEvent* AsNSEvent(id object)
{
    return static_cast<NSEvent*>(CastObjectToClass(object, NSEvent::classObject()));
}

NSCursor* AsNSCursor(id object)
{
    return static_cast<NSCursor*>(CastObjectToClass(object, NSCursor::classObject()));
}

NSWindow* AsNSWindow(id object)
{
    return static_cast<NSWindow*>(CastObjectToClass(object, NSWindow::classObject()));
}

NSView* AsNSView(id object)
{
    return static_cast<NSView*>(CastObjectToClass(object, NSView::classObject()));
}

BOOL LoadApplication()
{
    return NSApplicationLoad();
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
