/*
 * Maps the framework's cursor and colour numbers to the system's objects, and forwards pointer and
 * alert requests to the Cocoa helpers. Cursors are handed out as untyped handles and checked for
 * their class again when they come back. Colours leave as plain bytes, so no native colour has to
 * be managed by the caller.
 */
#include "gui/Private/NativeServices.h"

#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/Private/CocoaUtilities.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

id GetStandardNativeCursor(int type)
{
    switch (type)
    {
    case 1:
        return NSCursor::pointingHandCursor();
    case 2:
        return NSCursor::crosshairCursor();
    case 4:
        return NSCursor::resizeUpCursor();
    case 5:
    case 6:
        return NSCursor::resizeLeftRightCursor();
    case 7:
        return NSCursor::resizeUpDownCursor();
    case 10:
        return NSCursor::operationNotAllowedCursor();
    case 12:
        return NSCursor::IBeamCursor();
    case 13:
        return NSCursor::openHandCursor();
    default:
        return NSCursor::arrowCursor();
    }
}

id CreateStandardNativeCursor(int type)
{
    // The class method keeps ownership of the cursor; the retain below gives the caller a
    // reference to release.
    NSCursor* cursor = static_cast<NSCursor*>(GetStandardNativeCursor(type));
    if (cursor != nullptr)
    {
        cursor->retain();
    }
    return cursor;
}

id GetCurrentNativeCursor()
{
    return NSCursor::currentCursor();
}

void SetNativeCursor(id handle)
{
    // A handle that is no NSCursor becomes null here and the current cursor stays.
    NSCursor* cursor = AsNSCursor(handle);
    if (cursor != nullptr && cursor != NSCursor::currentCursor())
    {
        cursor->set();
    }
}

Graphics::CColor GetSystemColor(int kind)
{
    // Holds the colour objects made during the lookup; only the bytes are returned.
    CAutoreleaseScope scope;
    NSColor* color = nullptr;
    switch (kind)
    {
    case 0:
        color = NSColor::textColor();
        break;
    case 1:
    case 2:
        color = NSColor::textBackgroundColor();
        break;
    // The colour stays null, and ColorFromNSColor answers its default for that.
    default:
        break;
    }
    return ColorFromNSColor(color);
}

Core::C2DPoint GetMouseScreenPosition()
{
    // Cocoa reports the pointer from the bottom-left of screen 0, so that same screen must be the
    // one used for the conversion.
    return PointFromCocoa(NSEvent::mouseLocation(), GetMainScreen());
}

void ShowErrorAlert(const char* text, const char* title)
{
    ShowAlert(nullptr, text, title, NSCriticalAlertStyle);
}

void ShowWarningAlert(const char* text, const char* title)
{
    ShowAlert(nullptr, text, title, NSWarningAlertStyle);
}

void ShowInfoAlert(const char* text, const char* title)
{
    ShowAlert(nullptr, text, title, NSInformationalAlertStyle);
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
