#pragma once

// Alerts. runModal shows the alert modally and answers the button chosen
// (NSAlertFirstButtonReturn for the first). In the offscreen back end the alert responder of
// OrvexDisplay.h chooses; without one the first button is chosen at once.

#include <Foundation/Foundation.h>

typedef NSUInteger NSAlertStyle;
enum
{
    NSWarningAlertStyle = 0,
    NSInformationalAlertStyle = 1,
    NSCriticalAlertStyle = 2
};

enum
{
    NSAlertFirstButtonReturn = 1000,
    NSAlertSecondButtonReturn = 1001,
    NSAlertThirdButtonReturn = 1002
};

struct NSAlert : NSObject
{
    OBJC_CLASS_VIEW(NSAlert)

    NSString* messageText()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("messageText")));
    }
    void setMessageText(NSString* text)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setMessageText:"), text);
    }
    NSString* informativeText()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("informativeText")));
    }
    void setInformativeText(NSString* text)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setInformativeText:"), text);
    }
    NSAlertStyle alertStyle() { return objc_msgSend<NSAlertStyle()>(this, OBJC_SEL("alertStyle")); }
    void setAlertStyle(NSAlertStyle style)
    {
        objc_msgSend<void(NSAlertStyle)>(this, OBJC_SEL("setAlertStyle:"), style);
    }
    // The button objects are not modelled: answers nil.
    id addButtonWithTitle(NSString* title)
    {
        return objc_msgSend<id(id)>(this, OBJC_SEL("addButtonWithTitle:"), title);
    }
    // The button titles added so far (an autoreleased array of NSString).
    NSArray* buttonTitles()
    {
        return static_cast<NSArray*>(objc_msgSend<id()>(this, OBJC_SEL("buttonTitles")));
    }
    NSInteger runModal() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("runModal")); }
};
