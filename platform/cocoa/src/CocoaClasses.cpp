// Builds every class of the stand-in when the library is loaded, before any code of a module
// that links it runs. Classes are built in superclass order; a source file that adds methods to
// a class made elsewhere adds them from a builder called after that class's.

#include "CocoaInternal.h"
#include "Foundation/FoundationInternal.h"

#include <AppKit/AppKit.h>
#include <Foundation/NSGeometry.h>
#include <Foundation/NSRunLoop.h>

#include <mutex>

namespace OrvexCocoa
{

void BuildFoundationClasses()
{
    BuildNSStringClass();
    BuildNSArrayClasses();
    BuildNSAutoreleasePoolClass();
    BuildNSDateClass();
    BuildNSThreadClass();
    BuildNSRunLoopClass();
    BuildNSNotificationClasses();
}

void BuildClasses()
{
    static std::once_flag once;
    std::call_once(once,
                   []()
                   {
                       BuildFoundationClasses();
                       BuildAppKitClasses();
                   });
}

} // namespace OrvexCocoa

namespace
{

// Constant strings live as long as the process.
NSString* MakeConstantString(const char* text)
{
    OrvexCocoa::BuildClasses();
    return NSString::alloc()->initWithUTF8String(text);
}

} // namespace

const NSPoint NSZeroPoint = {0, 0};
const NSSize NSZeroSize = {0, 0};
const NSRect NSZeroRect = {{0, 0}, {0, 0}};

NSString* const NSDefaultRunLoopMode = MakeConstantString("kCFRunLoopDefaultMode");
NSString* const NSRunLoopCommonModes = MakeConstantString("kCFRunLoopCommonModes");
NSString* const NSModalPanelRunLoopMode = MakeConstantString("NSModalPanelRunLoopMode");
NSString* const NSViewFrameDidChangeNotification =
    MakeConstantString("NSViewFrameDidChangeNotification");
NSString* const NSWindowDidResizeNotification = MakeConstantString("NSWindowDidResizeNotification");
NSString* const NSWindowWillCloseNotification = MakeConstantString("NSWindowWillCloseNotification");
NSString* const NSCalibratedRGBColorSpace = MakeConstantString("NSCalibratedRGBColorSpace");
NSString* const NSDeviceRGBColorSpace = MakeConstantString("NSDeviceRGBColorSpace");
NSString* const NSNamedColorSpace = MakeConstantString("NSNamedColorSpace");
NSString* const NSPatternColorSpace = MakeConstantString("NSPatternColorSpace");
