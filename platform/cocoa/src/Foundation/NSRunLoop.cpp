/*
 * Puts an Objective-C face on CFRunLoop. The class factories wrap the current or the main loop in
 * a new object, and the run methods hand over to Core Foundation, which runs the loop of the
 * calling thread.
 */
#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <CoreFoundation/CFString.h>
#include <Foundation/NSRunLoop.h>

namespace
{

struct RunLoopState
{
    // Held without a retain, so Dealloc has nothing to release.
    CFRunLoopRef runLoop = nullptr;
};

Ivar stateIvar = nullptr;

RunLoopState& State(id self)
{
    return OrvexCocoa::StateOf<RunLoopState>(self, stateIvar);
}

void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<RunLoopState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSRunLoop::classObject(), self, _cmd);
}

CFRunLoopRef GetCFRunLoop(id self, SEL)
{
    return State(self).runLoop;
}

void Run(id self, SEL)
{
    (void)self;
    CFRunLoopRun();
}

BOOL RunModeBeforeDate(id self, SEL, id mode, id limit)
{
    (void)self;
    NSString* name = objc_as<NSString>(mode);
    if (name == nullptr)
    {
        return NO;
    }
    // A nil limit or one already past becomes 0: the loop makes a single pass and does not wait.
    NSTimeInterval seconds = limit != nil ? static_cast<NSDate*>(limit)->timeIntervalSinceNow() : 0;
    if (seconds < 0)
    {
        seconds = 0;
    }
    CFStringRef cfMode =
        CFStringCreateWithCString(nullptr, name->UTF8String(), kCFStringEncodingUTF8);
    // The true makes the call return once one source has been handled, even if time is left.
    const CFRunLoopRunResult result = CFRunLoopRunInMode(cfMode, seconds, true);
    CFRelease(cfMode);
    // Finished means the mode had nothing to run; a timeout or a handled source gives YES.
    return result != kCFRunLoopRunFinished ? YES : NO;
}

NSRunLoop* MakeRunLoop(CFRunLoopRef runLoop)
{
    // Each call makes a new wrapper, so two objects for one loop are equal only by their
    // getCFRunLoop.
    NSRunLoop* made = NSRunLoop::alloc()->init();
    State(made).runLoop = runLoop;
    made->autorelease();
    return made;
}

} // namespace

NSRunLoop* NSRunLoop::currentRunLoop()
{
    return MakeRunLoop(CFRunLoopGetCurrent());
}

NSRunLoop* NSRunLoop::mainRunLoop()
{
    return MakeRunLoop(CFRunLoopGetMain());
}

namespace OrvexCocoa
{

void BuildNSRunLoopClass()
{
    CClassBuilder builder("NSRunLoop", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexRunLoopState");
    builder.Method("dealloc", &Dealloc)
        .Method("getCFRunLoop", &GetCFRunLoop)
        .Method("run", &Run)
        .Method("runMode:beforeDate:", &RunModeBeforeDate)
        .Register();
}

} // namespace OrvexCocoa
