// Thread objects and the calls aimed at a thread's run loop.
//
// Each NSThread owns a version-0 run-loop source in the common modes of its thread's loop and a
// queue of calls. Posting a call appends it to the queue and signals the source; the source runs
// one call per perform (inside an autorelease pool) and signals itself again while calls remain,
// so a loop pumped by hand with returnAfterSourceHandled runs one call per pass. When the thread
// ends, its queue is dropped: retained objects are released and waiting callers let go.

#include "../CocoaInternal.h"
#include "FoundationInternal.h"

#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSThread.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace
{

struct Completion
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;

    void Finish()
    {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        changed.notify_all();
    }

    void Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this]() { return done; });
    }
};

struct PendingCall
{
    id target;
    SEL selector;
    id argument;
    std::shared_ptr<Completion> completion; // null when nobody waits
};

struct ThreadState
{
    std::mutex lock;
    CFRunLoopRef runLoop = nullptr;
    CFRunLoopSourceRef source = nullptr;
    bool isMain = false;
    bool finished = false;
    std::deque<PendingCall> calls;
};

Ivar stateIvar = nullptr;

ThreadState& State(id self)
{
    return OrvexCocoa::StateOf<ThreadState>(self, stateIvar);
}

// The thread objects of the running threads, by run loop. Each holds one reference to its object.
struct ThreadRegistry
{
    std::mutex lock;
    std::unordered_map<CFRunLoopRef, id> threads;
};

ThreadRegistry& GetRegistry()
{
    static ThreadRegistry* registry = new ThreadRegistry();
    return *registry;
}

void ReleaseCall(PendingCall& call)
{
    objc_release(call.argument);
    objc_release(call.target);
    if (call.completion)
    {
        call.completion->Finish();
    }
}

void RunCall(PendingCall& call)
{
    void* pool = objc_autoreleasePoolPush();
    objc_performSelector(call.target, call.selector, call.argument, YES);
    objc_autoreleasePoolPop(pool);
    ReleaseCall(call);
}

// The source's perform, on the thread: one call, then a new signal while calls remain.
void PerformNextCall(void* info)
{
    ThreadState& state = *static_cast<ThreadState*>(info);
    PendingCall call{};
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.finished || state.calls.empty())
        {
            return;
        }
        call = state.calls.front();
        state.calls.pop_front();
        if (!state.calls.empty())
        {
            CFRunLoopSourceSignal(state.source);
            CFRunLoopWakeUp(state.runLoop);
        }
    }
    RunCall(call);
}

id MakeThread(CFRunLoopRef runLoop, bool isMain)
{
    id thread = NSThread::alloc()->init();
    ThreadState& state = State(thread);
    state.runLoop = runLoop;
    state.isMain = isMain;
    CFRunLoopSourceContext context = {};
    context.info = &state;
    context.perform = &PerformNextCall;
    state.source = CFRunLoopSourceCreate(nullptr, 0, &context);
    CFRunLoopAddSource(runLoop, state.source, kCFRunLoopCommonModes);
    return thread;
}

void FinishThread(id thread)
{
    std::deque<PendingCall> dropped;
    ThreadState& state = State(thread);
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.finished = true;
        dropped.swap(state.calls);
        CFRunLoopSourceInvalidate(state.source);
    }
    for (PendingCall& call : dropped)
    {
        ReleaseCall(call);
    }
    {
        ThreadRegistry& registry = GetRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.threads.erase(state.runLoop);
    }
    objc_release(thread);
}

// Ends the thread object of a thread other than the main one when that thread ends.
struct ThreadEnd
{
    id thread = nil;
    ~ThreadEnd()
    {
        if (thread != nil)
        {
            FinishThread(thread);
        }
    }
};

id ThreadOfRunLoop(CFRunLoopRef runLoop, bool current)
{
    const bool isMain = runLoop == CFRunLoopGetMain();
    id thread = nil;
    bool made = false;
    {
        ThreadRegistry& registry = GetRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        auto found = registry.threads.find(runLoop);
        if (found != registry.threads.end())
        {
            return found->second;
        }
        thread = MakeThread(runLoop, isMain);
        registry.threads[runLoop] = thread;
        made = true;
    }
    if (made && current && !isMain)
    {
        thread_local ThreadEnd end;
        end.thread = thread;
    }
    return thread;
}

void Dealloc(id self, SEL _cmd)
{
    ThreadState& state = State(self);
    if (state.source != nullptr)
    {
        CFRunLoopSourceInvalidate(state.source);
        CFRelease(state.source);
    }
    OrvexCocoa::FreeState<ThreadState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSThread::classObject(), self, _cmd);
}

BOOL IsMainThread(id self, SEL)
{
    return State(self).isMain ? YES : NO;
}

BOOL IsFinished(id self, SEL)
{
    ThreadState& state = State(self);
    std::lock_guard<std::mutex> guard(state.lock);
    return state.finished ? YES : NO;
}

// -[NSObject performSelector:onThread:withObject:waitUntilDone:]
void PerformSelectorOnThread(id self, SEL, SEL selector, id thread, id argument, BOOL wait)
{
    if (objc_as<NSThread>(thread) == nullptr || selector == nullptr)
    {
        return;
    }
    ThreadState& state = State(thread);
    bool onTargetThread = false;
    {
        // A finished thread's loop may be gone and its address reused: never compare it.
        std::lock_guard<std::mutex> guard(state.lock);
        onTargetThread = !state.finished && state.runLoop == CFRunLoopGetCurrent();
    }
    if (wait && onTargetThread)
    {
        objc_performSelector(self, selector, argument, YES);
        return;
    }
    PendingCall call{objc_retain(self), selector, objc_retain(argument), nullptr};
    if (wait)
    {
        call.completion = std::make_shared<Completion>();
    }
    std::shared_ptr<Completion> completion = call.completion;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.finished)
        {
            state.calls.push_back(call);
            CFRunLoopSourceSignal(state.source);
            CFRunLoopWakeUp(state.runLoop);
            call.target = nil;
        }
    }
    if (call.target != nil)
    {
        ReleaseCall(call); // the thread has ended: the call is dropped
        return;
    }
    if (completion)
    {
        completion->Wait();
    }
}

} // namespace

NSThread* NSThread::currentThread()
{
    return static_cast<NSThread*>(ThreadOfRunLoop(CFRunLoopGetCurrent(), true));
}

NSThread* NSThread::mainThread()
{
    return static_cast<NSThread*>(ThreadOfRunLoop(CFRunLoopGetMain(), false));
}

BOOL NSThread::isMainThread_()
{
    return CFRunLoopGetCurrent() == CFRunLoopGetMain() ? YES : NO;
}

namespace OrvexCocoa
{

void BuildNSThreadClass()
{
    CClassBuilder builder("NSThread", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexThreadState");
    builder.Method("dealloc", &Dealloc)
        .Method("isMainThread", &IsMainThread)
        .Method("isFinished", &IsFinished)
        .Register();
    class_addMethod(NSObject::classObject(),
                    sel_registerName("performSelector:onThread:withObject:waitUntilDone:"),
                    objc_imp(&PerformSelectorOnThread), objc_imp_types(&PerformSelectorOnThread));
}

} // namespace OrvexCocoa
