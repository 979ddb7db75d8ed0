/*
 * Gives the control code typed access to native views and to a window's default button cell. The
 * default cell is reached through selectors checked at run time, so a window that lacks them is
 * left alone.
 */
#include "gui/Private/NativeControls.h"

#include "gui/RuntimeClasses.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

NSButton* AsNSButton(id view)
{
    // The static_cast checks nothing; the class test is CastObjectToClass's, and the same holds
    // for the casts below.
    return static_cast<NSButton*>(CastObjectToClass(view, NSButton::classObject()));
}

NSPopUpButton* AsNSPopUpButton(id view)
{
    return static_cast<NSPopUpButton*>(CastObjectToClass(view, NSPopUpButton::classObject()));
}

NSTextField* AsNSTextField(id view)
{
    return static_cast<NSTextField*>(CastObjectToClass(view, NSTextField::classObject()));
}

NSScrollView* AsNSScrollView(id view)
{
    return static_cast<NSScrollView*>(CastObjectToClass(view, NSScrollView::classObject()));
}

NSTabView* AsNSTabView(id view)
{
    return static_cast<NSTabView*>(CastObjectToClass(view, NSTabView::classObject()));
}

void SetButtonTitle(NSButton* button, const char* title)
{
    if (button != nullptr)
    {
        button->setTitle(NSString::stringWithUTF8String(title != nullptr ? title : ""));
    }
}

id GetWindowDefaultButtonCell(NSWindow* window)
{
    if (window == nullptr || !window->respondsToSelector(OBJC_SEL("defaultButtonCell")))
    {
        return nil;
    }
    // The call is typed to match the method's signature, as objc_msgSend itself knows neither
    // arguments nor result.
    return objc_msgSend<id()>(window, OBJC_SEL("defaultButtonCell"));
}

void SetWindowDefaultButtonCell(NSWindow* window, id cell)
{
    if (window != nullptr && window->respondsToSelector(OBJC_SEL("setDefaultButtonCell:")))
    {
        // A nil cell is passed on too, which leaves the window without a default button.
        objc_msgSend<void(id)>(window, OBJC_SEL("setDefaultButtonCell:"), cell);
    }
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
