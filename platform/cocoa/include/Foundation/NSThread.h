#pragma once

// Threads as objects. Every thread that asks for currentThread gets its NSThread, made on first
// use; the main thread is the thread of the main run loop (CFRunLoopGetMain). A thread object
// lives while its thread runs (longer when retained); once the thread has ended it is finished.
//
// performSelector:onThread:withObject:waitUntilDone: (sent to any object) runs the selector on
// the target thread's run loop, in the common modes (so also during modal runs), in the order the
// calls were made. The receiver and the argument are retained until the call has run. Aimed at
// the current thread with waitUntilDone:YES it runs at once; otherwise it waits for the thread's
// run loop, and with YES the caller blocks until it has run. Calls aimed at a thread that has
// ended (or that ends before running them) are dropped, and a waiting caller is released.

#include <Foundation/NSObject.h>

struct NSString;

struct NSThread : NSObject
{
    OBJC_CLASS_VIEW(NSThread)

    static NSThread* currentThread();
    static NSThread* mainThread();
    // [NSThread isMainThread] (a class method named like an instance method takes a '_').
    static BOOL isMainThread_();

    BOOL isMainThread() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isMainThread")); }
    BOOL isFinished() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isFinished")); }
};
