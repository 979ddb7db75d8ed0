/*
 * Forwards a received message to a superclass's implementation, with one override per argument and
 * return shape. Each CallSuper first asks CanCallSuper, then sends through an objc_super that
 * pairs the original receiver with the class where method lookup starts. Hit tests and BOOL
 * queries store the answer in result for the event's creator.
 */
#include "gui/Private/COSXNativeEvent.h"

#include "gui/Private/CocoaUtilities.h"

#include <objc/message.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

bool COSXNativeEvent::CanCallSuper(Class superclass) const
{
    return selector != nullptr && superclass != nullptr &&
           class_respondsToSelector(superclass, selector) != NO;
}

void COSXNativeEvent::CallSuper(Class superclass)
{
    if (CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        // The type in angle brackets has to match the method's real signature, as it decides how
        // arguments and result are passed.
        objc_msgSendSuper<void()>(&target, selector);
    }
}

COSXNativeNSEvent::COSXNativeNSEvent(id receiver, SEL selector, id argument)
    : COSXNativeEvent(receiver, selector), event(AsNSEvent(argument))
{
}

void COSXNativeNSEvent::CallSuper(Class superclass)
{
    if (event != nullptr && CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        objc_msgSendSuper<void(id)>(&target, selector, static_cast<id>(event));
    }
}

void COSXNativeDrawEvent::CallSuper(Class superclass)
{
    if (CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        // Sends the member as it is now, so a change made through GetArgument's pointer reaches
        // the superclass.
        objc_msgSendSuper<void(NSRect)>(&target, selector, rect);
    }
}

void COSXNativeHitTestEvent::CallSuper(Class superclass)
{
    if (CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        // Replaces a value set earlier with SetResult; when the superclass cannot be called, that
        // value stays.
        result = objc_msgSendSuper<id(NSPoint)>(&target, selector, point);
    }
}

void COSXNativeBoolEvent::CallSuper(Class superclass)
{
    if (CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        objc_msgSendSuper<void(BOOL)>(&target, selector, value);
    }
}

void COSXNativeBoolReturnEvent::CallSuper(Class superclass)
{
    if (CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        result = objc_msgSendSuper<BOOL()>(&target, selector);
    }
}

void COSXNativeNotificationEvent::CallSuper(Class superclass)
{
    if (CanCallSuper(superclass))
    {
        const objc_super target = {receiver, superclass};
        objc_msgSendSuper<void(id)>(&target, selector, object);
    }
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
