// The application object: the main run loop's default and modal runs and the posted events.

#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"
#include "MenusInternal.h"
#include "X11Display.h"

#include <AppKit/NSApplication.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/CFString.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

NSApplication* NSApp = nullptr;

namespace
{

struct ModalSession
{
    id window;
    id owner; // the window it is a dialog of (retained by its run), nil when none
    bool stopped;
    NSInteger response;
};

struct ApplicationState
{
    std::atomic<bool> running{false};
    std::atomic<bool> stopRequested{false};
    std::vector<ModalSession> modalSessions; // main thread only
    std::mutex eventLock;
    std::deque<id> events; // retained
    CFRunLoopSourceRef eventSource = nullptr;
    CFStringRef modalMode = nullptr;
    std::mutex responderLock;
    OrvexModalResponder modalResponder = nullptr;
    void* modalResponderContext = nullptr;
};

ApplicationState& State()
{
    static ApplicationState* state = new ApplicationState();
    return *state;
}

// The event source's perform: one posted event per pass.
void SendNextEvent(void*)
{
    ApplicationState& state = State();
    id event = nil;
    {
        std::lock_guard<std::mutex> guard(state.eventLock);
        if (state.events.empty())
        {
            return;
        }
        event = state.events.front();
        state.events.pop_front();
        if (!state.events.empty())
        {
            CFRunLoopSourceSignal(state.eventSource);
            CFRunLoopWakeUp(CFRunLoopGetMain());
        }
    }
    void* pool = objc_autoreleasePoolPush();
    NSApp->sendEvent(static_cast<NSEvent*>(event));
    objc_release(event);
    objc_autoreleasePoolPop(pool);
}

void Run(id, SEL)
{
    ApplicationState& state = State();
    state.running = true;
    state.stopRequested = false;
    while (!state.stopRequested)
    {
        void* pool = objc_autoreleasePoolPush();
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1.0e10, true);
        objc_autoreleasePoolPop(pool);
    }
    state.running = false;
}

void Stop(id, SEL, id)
{
    State().stopRequested = true;
    CFRunLoopStop(CFRunLoopGetMain());
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

BOOL IsRunning(id, SEL)
{
    return State().running ? YES : NO;
}

NSInteger RunModalForWindow(id, SEL, id window)
{
    NSWindow* modal = objc_as<NSWindow>(window);
    if (modal == nullptr)
    {
        return NSModalResponseAbort;
    }
    ApplicationState& state = State();
    modal->retain();
    // On the X11 back end the modal window is a dialog of the window the user worked in, and
    // takes the keyboard while it runs.
    NSWindow* owner = OrvexCocoa::CurrentKeyWindow();
    if (owner == nullptr || owner == modal)
    {
        for (NSWindow* window : OrvexCocoa::AllWindows())
        {
            if (window != modal && window->isVisible() && window->level() < NSPopUpMenuWindowLevel)
            {
                owner = window;
                break;
            }
        }
    }
    objc_retain(owner);
    OrvexCocoa::X11SetTransientFor(modal, owner);
    modal->makeKeyAndOrderFront(nil);
    OrvexCocoa::X11FocusWindow(modal);
    state.modalSessions.push_back(ModalSession{window, owner, false, NSModalResponseStop});
    const size_t depth = state.modalSessions.size();
    OrvexModalResponder responder = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(state.responderLock);
        responder = state.modalResponder;
        context = state.modalResponderContext;
    }
    if (responder != nullptr)
    {
        responder(modal, context);
    }
    while (!state.modalSessions[depth - 1].stopped)
    {
        void* pool = objc_autoreleasePoolPush();
        CFRunLoopRunInMode(state.modalMode, 1.0e10, true);
        objc_autoreleasePoolPop(pool);
    }
    const NSInteger response = state.modalSessions[depth - 1].response;
    state.modalSessions.pop_back();
    if (owner != nullptr && owner->isVisible())
    {
        // The keys go back to the window the user worked in, at once: waiting for the window
        // manager's word (which some closes, such as its own Alt+F4, never bring) would leave
        // the window without them, and what follows the pointer in it (a knob's keys and wheel)
        // with nowhere to go.
        // The modal window may still be open here (its code closes it once the run answers):
        // the owner takes the keys after that, unless another window has them by then. Neither
        // window is kept alive for it: the owner is looked for by its number then, which no
        // later window takes (a window made where a freed one was is another window).
        const NSInteger ownerNumber = owner->windowNumber();
        CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopCommonModes,
                              [ownerNumber]
                              {
                                  NSWindow* window = OrvexCocoa::WindowWithNumber(ownerNumber);
                                  if (OrvexCocoa::CurrentKeyWindow() == nullptr &&
                                      window != nullptr && window->isVisible() &&
                                      window->canBecomeKeyWindow())
                                  {
                                      window->makeKeyWindow();
                                  }
                              });
        CFRunLoopWakeUp(CFRunLoopGetMain());
        OrvexCocoa::X11FocusWindow(owner);
    }
    objc_release(owner);
    modal->release();
    return response;
}

void EndModal(NSInteger response)
{
    ApplicationState& state = State();
    if (state.modalSessions.empty())
    {
        return;
    }
    state.modalSessions.back().stopped = true;
    state.modalSessions.back().response = response;
    CFRunLoopStop(CFRunLoopGetMain());
}

void StopModal(id, SEL)
{
    EndModal(NSModalResponseStop);
}

void StopModalWithCode(id, SEL, NSInteger code)
{
    EndModal(code);
}

void AbortModal(id, SEL)
{
    EndModal(NSModalResponseAbort);
}

id ModalWindow(id, SEL)
{
    ApplicationState& state = State();
    return state.modalSessions.empty() ? nil : state.modalSessions.back().window;
}

void Deactivate(id, SEL)
{
    OrvexCocoa::ResignCurrentKeyWindow();
}

id KeyWindow(id, SEL)
{
    return OrvexCocoa::CurrentKeyWindow();
}

id Windows(id, SEL)
{
    std::vector<NSWindow*> windows = OrvexCocoa::AllWindows();
    return OrvexCocoa::MakeArray(std::vector<id>(windows.begin(), windows.end()));
}

void SendEvent(id, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr || OrvexCocoa::MenuTrackingTakesEvent(event) ||
        OrvexCocoa::ModalSessionBlocksEvent(event))
    {
        return;
    }
    NSWindow* window = event->window();
    if (window != nullptr)
    {
        window->sendEvent(event);
    }
}

void PostEventAtStart(id, SEL, id event, BOOL atStart)
{
    if (objc_as<NSEvent>(event) == nullptr)
    {
        return;
    }
    ApplicationState& state = State();
    std::lock_guard<std::mutex> guard(state.eventLock);
    if (atStart)
    {
        state.events.push_front(objc_retain(event));
    }
    else
    {
        state.events.push_back(objc_retain(event));
    }
    CFRunLoopSourceSignal(state.eventSource);
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

} // namespace

// Input for other windows waits while a modal window runs, as on the platform; the modal
// window's own child windows (and open menus, which take their events first) still get theirs.
bool OrvexCocoa::ModalSessionBlocksEvent(NSEvent* event)
{
    ApplicationState& state = State();
    if (state.modalSessions.empty())
    {
        return false;
    }
    switch (event->type())
    {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSMouseMoved:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSKeyDown:
    case NSKeyUp:
    case NSFlagsChanged:
    case NSScrollWheel:
    case NSOtherMouseDown:
    case NSOtherMouseUp:
    case NSOtherMouseDragged:
        break;
    default:
        return false;
    }
    NSWindow* modal = static_cast<NSWindow*>(state.modalSessions.back().window);
    for (NSWindow* window = event->window(); window != nullptr; window = window->parentWindow())
    {
        if (window == modal)
        {
            return false;
        }
    }
    return true;
}

// Whether the window is the gone one or one of its child windows.
static bool HangsOn(id window, NSWindow* gone)
{
    for (NSWindow* at = objc_as<NSWindow>(window); at != nullptr; at = at->parentWindow())
    {
        if (at == gone)
        {
            return true;
        }
    }
    return false;
}

void OrvexCocoa::EndWhatHangsOn(NSWindow* gone)
{
    ApplicationState& state = State();
    std::vector<ModalSession>& sessions = state.modalSessions;
    size_t first = 0;
    while (first < sessions.size() && !HangsOn(sessions[first].window, gone) &&
           !HangsOn(sessions[first].owner, gone))
    {
        ++first;
    }
    if (first == sessions.size())
    {
        if (HangsOn(OrvexCocoa::MenuTrackingOwner(), gone) || OrvexCocoa::MenuTrackingShows(gone))
        {
            OrvexCocoa::CancelMenuTracking();
        }
        return;
    }
    // The runs nested in the first one that hangs on it end with it: it returns only after them.
    // A run already told how it ends keeps its answer.
    for (size_t i = first; i < sessions.size(); ++i)
    {
        if (!sessions[i].stopped)
        {
            sessions[i].stopped = true;
            sessions[i].response = NSModalResponseAbort;
        }
    }
    OrvexCocoa::CancelMenuTracking(); // a menu open now is one of those runs' windows
    CFRunLoopStop(CFRunLoopGetMain());
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

void OrvexDisplayEndModalRuns(void)
{
    ApplicationState& state = State();
    for (ModalSession& session : state.modalSessions)
    {
        session.stopped = true;
        session.response = NSModalResponseAbort;
    }
    OrvexCocoa::CancelMenuTracking();
    CFRunLoopStop(CFRunLoopGetMain());
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

NSApplication* NSApplication::sharedApplication()
{
    return NSApp;
}

void OrvexDisplaySetModalResponder(OrvexModalResponder responder, void* context)
{
    ApplicationState& state = State();
    std::lock_guard<std::mutex> guard(state.responderLock);
    state.modalResponder = responder;
    state.modalResponderContext = context;
}

BOOL NSApplicationLoad(void)
{
    OrvexCocoa::BuildClasses();
    return YES;
}

namespace OrvexCocoa
{

void BuildNSApplicationClass()
{
    CClassBuilder builder("NSApplication", NSResponder::classObject());
    builder.Method("run", &Run)
        .Method("stop:", &Stop)
        .Method("isRunning", &IsRunning)
        .Method("runModalForWindow:", &RunModalForWindow)
        .Method("stopModal", &StopModal)
        .Method("stopModalWithCode:", &StopModalWithCode)
        .Method("abortModal", &AbortModal)
        .Method("modalWindow", &ModalWindow)
        .Method("deactivate", &Deactivate)
        .Method("keyWindow", &KeyWindow)
        .Method("windows", &Windows)
        .Method("sendEvent:", &SendEvent)
        .Method("postEvent:atStart:", &PostEventAtStart)
        .Register();

    ApplicationState& state = State();
    CFRunLoopRef mainLoop = CFRunLoopGetMain();
    state.modalMode =
        CFStringCreateWithCString(nullptr, "NSModalPanelRunLoopMode", kCFStringEncodingUTF8);
    CFRunLoopAddCommonMode(mainLoop, state.modalMode);
    CFRunLoopSourceContext context = {};
    context.perform = &SendNextEvent;
    state.eventSource = CFRunLoopSourceCreate(nullptr, 0, &context);
    CFRunLoopAddSource(mainLoop, state.eventSource, kCFRunLoopCommonModes);
    // Last of the pass's observers: windows draw what the pass changed.
    CFRunLoopObserverRef display = CFRunLoopObserverCreateWithHandler(
        nullptr, kCFRunLoopBeforeWaiting | kCFRunLoopExit, true, 2000000,
        [](CFRunLoopObserverRef, CFRunLoopActivity)
        { OrvexCocoa::DisplayWindowsNeedingDisplay(); });
    CFRunLoopAddObserver(mainLoop, display, kCFRunLoopCommonModes);
    CFRelease(display);
    NSApp = NSApplication::alloc()->init();
}

} // namespace OrvexCocoa
