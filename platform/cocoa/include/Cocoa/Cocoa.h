#pragma once

// Cocoa (Foundation and AppKit) over our object run-time.
//
// Every Cocoa class (NSObject's subclasses NSString, NSThread, NSView, NSWindow, ...) is a class
// of the run-time in <objc/runtime.h>, built when libOrvexCocoa.so is loaded; its methods are
// C++ functions registered with class_addMethod under their type strings. The headers declare a
// C++ view per class (a struct derived from its superclass's view, never constructed) whose
// inline members send the class's messages:
//
//     [view setNeedsDisplay:YES]              view->setNeedsDisplay(YES)
//     [window setFrame:f display:NO]          window->setFrame_display(f, NO)
//     [NSThread mainThread]                   NSThread::mainThread()
//     [NSView class]                          NSView::classObject()
//
// (see <objc/NSObject.h> for the naming rule). A message can always be sent directly, with its
// signature spelled out (see <objc/message.h>):
//
//     objc_msgSend<void(BOOL)>(view, OBJC_SEL("setNeedsDisplay:"), YES);
//
// Because the stand-in reaches every overridable method through messages too (drawing sends
// drawRect:, a window sends mouseDown: to the view under the pointer, release sends dealloc,
// hit testing sends hitTest: to each subview, conversions ask isFlipped), a subclass made at run
// time with objc_allocateClassPair and class_addMethod, or a view switched with object_setClass,
// overrides the Cocoa behaviour for every sender. An override calls the inherited behaviour with
// objc_msgSendSuper and an objc_super whose super_class is the class to start from.
//
// Reference counting and autorelease pools are the platform's; objects answered by class
// methods (stringWithUTF8String:, subviews, ...) are autoreleased. Threads: NSApp's run loop is
// the main thread's CFRunLoop; views and windows are used on the main thread; NSThread's
// performSelector:onThread:withObject:waitUntilDone: and the notification centre may be used
// from any thread.
//
// Display back ends: offscreen (the default; see <AppKit/OrvexDisplay.h>): windows draw into
// backing stores in memory and input is injected as events. With ORVEX_DISPLAY=x11 and a
// reachable X server, each visible window also gets an xcb window showing its backing store, whose
// pointer, wheel and key input come back as events.
//
// Adding to the stand-in: a new class gets a header with its C++ view and a source file with its
// method functions and a builder (CClassBuilder, src/CocoaInternal.h) listed in
// BuildFoundationClasses or BuildAppKitClasses after its superclass's; methods added to an
// existing class come from a builder listed after that class's. Only what some part of the
// system uses is modelled.

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>
