#pragma once

// The application object NSApp, made when the library is loaded. Its run loop is the main
// thread's CFRunLoop: run runs it in the default mode until stop:, runModalForWindow: runs it in
// NSModalPanelRunLoopMode (a common mode, so calls aimed at the main thread still run, while
// default-mode timers wait) until stopModal, stopModalWithCode: or abortModal. Events posted with
// postEvent:atStart: are sent (sendEvent:, to the event's window) from the run loop, in every
// common mode.

#include <AppKit/NSResponder.h>

struct NSEvent;
struct NSWindow;

typedef NSInteger NSModalResponse;
enum
{
    NSModalResponseStop = -1000,
    NSModalResponseAbort = -1001,
    NSModalResponseContinue = -1002
};

extern "C"
{
    extern NSString* const NSModalPanelRunLoopMode;
}

struct NSApplication : NSResponder
{
    OBJC_CLASS_VIEW(NSApplication)

    static NSApplication* sharedApplication();

    void run() { objc_msgSend<void()>(this, OBJC_SEL("run")); }
    void stop(id sender) { objc_msgSend<void(id)>(this, OBJC_SEL("stop:"), sender); }
    BOOL isRunning() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isRunning")); }
    NSModalResponse runModalForWindow(NSWindow* window)
    {
        return objc_msgSend<NSInteger(id)>(this, OBJC_SEL("runModalForWindow:"),
                                           reinterpret_cast<id>(window));
    }
    void stopModal() { objc_msgSend<void()>(this, OBJC_SEL("stopModal")); }
    void stopModalWithCode(NSInteger code)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("stopModalWithCode:"), code);
    }
    void abortModal() { objc_msgSend<void()>(this, OBJC_SEL("abortModal")); }
    NSWindow* modalWindow()
    {
        return reinterpret_cast<NSWindow*>(objc_msgSend<id()>(this, OBJC_SEL("modalWindow")));
    }
    // The application stops being active: no window stays key.
    void deactivate() { objc_msgSend<void()>(this, OBJC_SEL("deactivate")); }
    NSWindow* keyWindow()
    {
        return reinterpret_cast<NSWindow*>(objc_msgSend<id()>(this, OBJC_SEL("keyWindow")));
    }
    // The windows that exist (an autoreleased array).
    NSArray* windows()
    {
        return static_cast<NSArray*>(objc_msgSend<id()>(this, OBJC_SEL("windows")));
    }
    void sendEvent(NSEvent* event)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("sendEvent:"), reinterpret_cast<id>(event));
    }
    void postEvent_atStart(NSEvent* event, BOOL atStart)
    {
        objc_msgSend<void(id, BOOL)>(this, OBJC_SEL("postEvent:atStart:"),
                                     reinterpret_cast<id>(event), atStart);
    }
};

extern "C"
{
    extern NSApplication* NSApp;
    // Makes sure Cocoa is ready in a process that did not start it; YES.
    BOOL NSApplicationLoad(void);
}
