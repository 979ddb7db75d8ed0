#pragma once
// Run loops: one per thread, made on first use (CFRunLoopGetCurrent); the main thread's loop is
// also reachable from every thread (CFRunLoopGetMain). A loop runs only on its own thread, inside
// CFRunLoopRun / CFRunLoopRunInMode (which nest), and always in one mode at a time: it then fires
// the timers, performs the signalled sources and the queued functions that were added to that
// mode (or to kCFRunLoopCommonModes while the mode is one of the common modes), and sleeps in
// between. kCFRunLoopDefaultMode is common from the start; other modes (a modal-panel mode, an
// event-tracking mode) become common with CFRunLoopAddCommonMode. Timers of a mode the loop is
// not running in wait: they fire once the loop runs in their mode again (a late repeating timer
// fires once and keeps its phase).
//
// Threads: every function may be called from any thread, except CFRunLoopRun and
// CFRunLoopRunInMode, which are called on the loop's own thread. Adding, removing, signalling,
// stopping and waking are safe from other threads; callbacks run on the loop's thread with no
// lock held, so they may add and remove timers or run the loop again (a timer is never fired
// while it is already firing). A loop holds a reference to each timer and source added to it
// until it is removed or invalidated. CFRunLoopPerformFunction / CFRunLoopPerformBlock queue a
// call for another thread's loop and wake it; such a call counts as a handled source for
// returnAfterSourceHandled. Timers never count as sources.
//
// Observers hear of a run's activities in the modes they were added to: kCFRunLoopBeforeWaiting
// at the end of every pass that does not end the run (whether or not the loop then sleeps), and
// kCFRunLoopExit when the run returns (a run that finds its mode empty neither starts nor exits).
// An observer is not called again while its callout runs (from a loop run inside it); observers
// do not keep a mode from being empty.

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFString.h>

#include <functional>

typedef struct OrvexCFRunLoop* CFRunLoopRef;
typedef struct OrvexCFRunLoopTimer* CFRunLoopTimerRef;
typedef struct OrvexCFRunLoopSource* CFRunLoopSourceRef;
typedef struct OrvexCFRunLoopObserver* CFRunLoopObserverRef;
typedef CFStringRef CFRunLoopMode;

typedef SInt32 CFRunLoopRunResult;
enum
{
    kCFRunLoopRunFinished = 1,     // the mode has no timers, sources or queued calls
    kCFRunLoopRunStopped = 2,      // CFRunLoopStop
    kCFRunLoopRunTimedOut = 3,     // the time ran out
    kCFRunLoopRunHandledSource = 4 // returnAfterSourceHandled and a source (or call) was handled
};

typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);

typedef CFOptionFlags CFRunLoopActivity;
enum
{
    kCFRunLoopBeforeWaiting = 1UL << 5,
    kCFRunLoopExit = 1UL << 7
};

typedef void (*CFRunLoopObserverCallBack)(CFRunLoopObserverRef observer, CFRunLoopActivity activity,
                                          void* info);

typedef struct
{
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
} CFRunLoopTimerContext;

// An observer's context has the same fields as a timer's.
typedef CFRunLoopTimerContext CFRunLoopObserverContext;

// Version-0 sources: signalled by hand (CFRunLoopSourceSignal, then CFRunLoopWakeUp), performed
// once on the loop's thread while the loop runs in one of the source's modes.
typedef struct
{
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
    Boolean (*equal)(const void* info1, const void* info2);
    CFHashCode (*hash)(const void* info);
    void (*schedule)(void* info, CFRunLoopRef rl, CFRunLoopMode mode);
    void (*cancel)(void* info, CFRunLoopRef rl, CFRunLoopMode mode);
    void (*perform)(void* info);
} CFRunLoopSourceContext;

extern "C"
{
    extern const CFRunLoopMode kCFRunLoopDefaultMode;
    extern const CFRunLoopMode kCFRunLoopCommonModes;

    CFTypeID CFRunLoopGetTypeID(void);
    // Not retained for the caller.
    CFRunLoopRef CFRunLoopGetCurrent(void);
    CFRunLoopRef CFRunLoopGetMain(void);

    // Runs in the default mode until stopped or until the mode becomes empty.
    void CFRunLoopRun(void);
    CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                                          Boolean returnAfterSourceHandled);
    // Makes the innermost running CFRunLoopRunInMode of the loop return kCFRunLoopRunStopped; no
    // effect on a loop that is not running.
    void CFRunLoopStop(CFRunLoopRef rl);
    // Any thread, without a lock, and from a signal handler: the loop's sleep ends.
    void CFRunLoopWakeUp(CFRunLoopRef rl);
    // True while the loop sleeps waiting for something to do.
    Boolean CFRunLoopIsWaiting(CFRunLoopRef rl);
    // The mode of the innermost run, or null when the loop is not running (caller releases).
    CFRunLoopMode CFRunLoopCopyCurrentMode(CFRunLoopRef rl);
    CFArrayRef CFRunLoopCopyAllModes(CFRunLoopRef rl);
    void CFRunLoopAddCommonMode(CFRunLoopRef rl, CFRunLoopMode mode);

    // Queues fn(info) for the loop's next run in the mode (or a common mode), then wakes it.
    void CFRunLoopPerformFunction(CFRunLoopRef rl, CFTypeRef mode, void (*fn)(void* info),
                                  void* info);

    // Timers. fireDate is absolute time (CFAbsoluteTimeGetCurrent); interval <= 0 makes a
    // one-shot timer, invalidated after it fired. A timer belongs to the first loop it is added
    // to; adding it to another loop does nothing.
    CFTypeID CFRunLoopTimerGetTypeID(void);
    CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef alloc, CFAbsoluteTime fireDate,
                                           CFTimeInterval interval, CFOptionFlags flags,
                                           CFIndex order, CFRunLoopTimerCallBack callout,
                                           CFRunLoopTimerContext* context);
    void CFRunLoopAddTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode);
    void CFRunLoopRemoveTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode);
    Boolean CFRunLoopContainsTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode);
    // Absolute time of the loop's next timer in the mode; 0 when there is none.
    CFAbsoluteTime CFRunLoopGetNextTimerFireDate(CFRunLoopRef rl, CFRunLoopMode mode);
    // Removes the timer from every mode; it never fires again.
    void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);
    Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);
    CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer);
    void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer, CFAbsoluteTime fireDate);
    CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer);
    Boolean CFRunLoopTimerDoesRepeat(CFRunLoopTimerRef timer);
    CFIndex CFRunLoopTimerGetOrder(CFRunLoopTimerRef timer);
    void CFRunLoopTimerGetContext(CFRunLoopTimerRef timer, CFRunLoopTimerContext* context);

    // Sources (version 0 only).
    CFTypeID CFRunLoopSourceGetTypeID(void);
    CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef alloc, CFIndex order,
                                             CFRunLoopSourceContext* context);
    void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode);
    void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode);
    Boolean CFRunLoopContainsSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode);
    // Any thread, without a lock (then CFRunLoopWakeUp).
    void CFRunLoopSourceSignal(CFRunLoopSourceRef source);
    void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source);
    Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source);
    CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source);
    void CFRunLoopSourceGetContext(CFRunLoopSourceRef source, CFRunLoopSourceContext* context);

    // Observers: activities is a mask of CFRunLoopActivity values; one that does not repeat is
    // invalidated after its first call. An invalidated observer lets its context go at once.
    CFTypeID CFRunLoopObserverGetTypeID(void);
    CFRunLoopObserverRef CFRunLoopObserverCreate(CFAllocatorRef alloc, CFOptionFlags activities,
                                                 Boolean repeats, CFIndex order,
                                                 CFRunLoopObserverCallBack callout,
                                                 CFRunLoopObserverContext* context);
    void CFRunLoopAddObserver(CFRunLoopRef rl, CFRunLoopObserverRef observer, CFRunLoopMode mode);
    void CFRunLoopRemoveObserver(CFRunLoopRef rl, CFRunLoopObserverRef observer,
                                 CFRunLoopMode mode);
    Boolean CFRunLoopContainsObserver(CFRunLoopRef rl, CFRunLoopObserverRef observer,
                                      CFRunLoopMode mode);
    void CFRunLoopObserverInvalidate(CFRunLoopObserverRef observer);
    Boolean CFRunLoopObserverIsValid(CFRunLoopObserverRef observer);
}

// The block form of CFRunLoopPerformFunction (the platform's blocks are C++ function objects
// here).
void CFRunLoopPerformBlock(CFRunLoopRef rl, CFTypeRef mode, std::function<void()> block);
// A timer whose callout is a function object.
CFRunLoopTimerRef
CFRunLoopTimerCreateWithHandler(CFAllocatorRef alloc, CFAbsoluteTime fireDate,
                                CFTimeInterval interval, CFOptionFlags flags, CFIndex order,
                                std::function<void(CFRunLoopTimerRef timer)> block);
// An observer whose callout is a function object.
CFRunLoopObserverRef CFRunLoopObserverCreateWithHandler(
    CFAllocatorRef alloc, CFOptionFlags activities, Boolean repeats, CFIndex order,
    std::function<void(CFRunLoopObserverRef observer, CFRunLoopActivity activity)> block);
