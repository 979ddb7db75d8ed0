#pragma once

// Notifications and the default notification centre. Observers are not retained: an observer
// removes itself before it goes away. A notification is delivered at once, on the posting thread,
// to each matching observer in the order they were added (a nil name or object matches any).

#include <Foundation/NSObject.h>
#include <Foundation/NSString.h>

struct NSNotification : NSObject
{
    OBJC_CLASS_VIEW(NSNotification)

    NSString* name() { return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("name"))); }
    id object() { return objc_msgSend<id()>(this, OBJC_SEL("object")); }
};

struct NSNotificationCenter : NSObject
{
    OBJC_CLASS_VIEW(NSNotificationCenter)

    static NSNotificationCenter* defaultCenter();

    // The observer receives selector with the notification as its one argument.
    void addObserver_selector_name_object(id observer, SEL selector, NSString* name, id object)
    {
        objc_msgSend<void(id, SEL, id, id)>(this, OBJC_SEL("addObserver:selector:name:object:"),
                                            observer, selector, name, object);
    }
    void removeObserver(id observer)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("removeObserver:"), observer);
    }
    void removeObserver_name_object(id observer, NSString* name, id object)
    {
        objc_msgSend<void(id, id, id)>(this, OBJC_SEL("removeObserver:name:object:"), observer,
                                       name, object);
    }
    void postNotificationName_object(NSString* name, id object)
    {
        objc_msgSend<void(id, id)>(this, OBJC_SEL("postNotificationName:object:"), name, object);
    }
};
