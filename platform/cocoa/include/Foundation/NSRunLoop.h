#pragma once

// The run loop of a thread, over its CFRunLoop. Modes are named by NSString objects whose text is
// the Core Foundation mode name.

#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSDate.h>
#include <Foundation/NSObject.h>
#include <Foundation/NSString.h>

extern "C"
{
    extern NSString* const NSDefaultRunLoopMode;
    extern NSString* const NSRunLoopCommonModes;
}

struct NSRunLoop : NSObject
{
    OBJC_CLASS_VIEW(NSRunLoop)

    static NSRunLoop* currentRunLoop();
    static NSRunLoop* mainRunLoop();

    CFRunLoopRef getCFRunLoop()
    {
        return objc_msgSend<CFRunLoopRef()>(this, OBJC_SEL("getCFRunLoop"));
    }
    // Runs the loop in the default mode until it has nothing left to do or is stopped.
    void run() { objc_msgSend<void()>(this, OBJC_SEL("run")); }
    // Runs the loop once in the mode, until one source was handled or the date has passed; NO
    // when the mode has nothing to run.
    BOOL runMode_beforeDate(NSString* mode, NSDate* limit)
    {
        return objc_msgSend<BOOL(id, id)>(this, OBJC_SEL("runMode:beforeDate:"), mode, limit);
    }
};
