// Run loops, timers, sources and queued calls. All bookkeeping of every loop sits under one
// process-wide lock; no callback is ever called with it held (releases that may run callbacks are
// deferred until it is unlocked), so callbacks may use every run-loop function.
#include "CFInternal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
const char* const kDefaultModeName = "kCFRunLoopDefaultMode";
const char* const kCommonModesName = "kCFRunLoopCommonModes";

std::mutex& Lock()
{
    // Never destroyed: threads that end after main() returns still release their loops.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

CFTypeID RunLoopType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFRunLoop");
    return type;
}

CFTypeID TimerType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFRunLoopTimer");
    return type;
}

CFTypeID SourceType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFRunLoopSource");
    return type;
}

// Work to do once the lock is released: releases and callbacks. Declare it before the lock guard
// so that it runs after the unlock.
class Deferred
{
public:
    Deferred() = default;
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;
    ~Deferred()
    {
        for (auto& action : m_actions)
            action();
    }
    void Release(OrvexCFObject* object)
    {
        m_actions.push_back([object] { object->Release(); });
    }
    void Call(std::function<void()> action) { m_actions.push_back(std::move(action)); }

private:
    std::vector<std::function<void()>> m_actions;
};

template <class T> bool AddOnce(std::vector<T*>& items, T* item)
{
    if (std::find(items.begin(), items.end(), item) != items.end())
        return false;
    items.push_back(item);
    return true;
}

template <class T> bool RemoveOnce(std::vector<T*>& items, T* item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return false;
    items.erase(found);
    return true;
}
} // namespace

struct OrvexCFRunLoopTimer;
struct OrvexCFRunLoopSource;

struct OrvexCFRunLoop : OrvexCFObject
{
    struct Items
    {
        std::vector<OrvexCFRunLoopTimer*> timers;
        std::vector<OrvexCFRunLoopSource*> sources;
    };
    struct Call
    {
        std::vector<std::string> modes;
        std::function<void()> function;
    };
    struct Run
    {
        std::string mode;
        bool stopped = false;
    };

    OrvexCFRunLoop() : OrvexCFObject(RunLoopType()) { commonModes.insert(kDefaultModeName); }
    ~OrvexCFRunLoop() override;

    bool IsCommon(const std::string& mode) const { return commonModes.count(mode) != 0; }
    bool CallMatches(const Call& call, const std::string& mode) const
    {
        for (const std::string& m : call.modes)
            if (m == mode || (m == kCommonModesName && IsCommon(mode)))
                return true;
        return false;
    }

    // Under the lock: everything below.
    std::map<std::string, Items> modes;
    Items common; // what was added to kCFRunLoopCommonModes, copied into every common mode
    std::set<std::string> commonModes;
    std::deque<Call> calls;
    std::vector<Run*> runs; // innermost last
    bool wakeUpPending = false;
    bool waiting = false;
    std::condition_variable wake;
};

struct OrvexCFRunLoopTimer : OrvexCFObject
{
    OrvexCFRunLoopTimer() : OrvexCFObject(TimerType()) {}
    ~OrvexCFRunLoopTimer() override
    {
        if (context.release && context.info)
            context.release(context.info);
    }

    CFTimeInterval interval = 0;
    CFIndex order = 0;
    CFRunLoopTimerCallBack callout = nullptr;
    std::function<void(CFRunLoopTimerRef)> handler;
    // Under the lock: everything below.
    CFRunLoopTimerContext context = {0, nullptr, nullptr, nullptr, nullptr};
    CFAbsoluteTime fireDate = 0;
    bool valid = true;
    bool firing = false;
    OrvexCFRunLoop* loop = nullptr; // the loop holding it (not retained), null when in none
    int memberships = 0;            // sets of the loop that hold it; the loop's reference
};

struct OrvexCFRunLoopSource : OrvexCFObject
{
    OrvexCFRunLoopSource() : OrvexCFObject(SourceType()) {}
    ~OrvexCFRunLoopSource() override
    {
        if (context.release && context.info)
            context.release(context.info);
    }
    bool Equals(const OrvexCFObject& other) const override
    {
        const OrvexCFRunLoopSource& o = static_cast<const OrvexCFRunLoopSource&>(other);
        if (this == &o)
            return true;
        return context.equal && context.equal == o.context.equal && order == o.order &&
               context.equal(context.info, o.context.info);
    }

    CFIndex order = 0;
    // Under the lock: everything below. A source belongs to one loop at a time.
    CFRunLoopSourceContext context = {};
    bool valid = true;
    bool signalled = false;
    OrvexCFRunLoop* loop = nullptr;
    int memberships = 0;
};

namespace
{
OrvexCFRunLoop* Loop(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFRunLoop>(ref, RunLoopType());
}

OrvexCFRunLoopTimer* Timer(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFRunLoopTimer>(ref, TimerType());
}

OrvexCFRunLoopSource* Source(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFRunLoopSource>(ref, SourceType());
}

OrvexCFRunLoop*& MainLoop()
{
    static OrvexCFRunLoop* main = nullptr;
    return main;
}

bool IsMainThread()
{
    return syscall(SYS_gettid) == getpid();
}

// The current thread's loop; a thread other than the main one owns its loop and releases it when
// it ends.
struct ThreadLoop
{
    ~ThreadLoop()
    {
        if (owned)
            loop->Release();
    }
    OrvexCFRunLoop* loop = nullptr;
    bool owned = false;
};

thread_local ThreadLoop tThreadLoop;

OrvexCFRunLoop* GetMainLocked()
{
    OrvexCFRunLoop*& main = MainLoop();
    if (!main)
    {
        main = new OrvexCFRunLoop;
        main->MakeImmortal();
    }
    return main;
}

// Under the lock. Adds a timer or source to one set of a loop; the loop takes its reference with
// the first set.
template <class T> void Join(OrvexCFRunLoop* rl, std::vector<T*>& set, T* item)
{
    if (!AddOnce(set, item))
        return;
    if (item->memberships++ == 0)
    {
        item->loop = rl;
        item->Retain();
    }
}

template <class T> void Leave(std::vector<T*>& set, T* item, Deferred& deferred)
{
    if (!RemoveOnce(set, item))
        return;
    if (--item->memberships == 0)
    {
        item->loop = nullptr;
        deferred.Release(item);
    }
}

void ScheduleSource(OrvexCFRunLoopSource* s, OrvexCFRunLoop* rl, const std::string& mode,
                    Deferred& deferred)
{
    if (auto schedule = s->context.schedule)
    {
        void* info = s->context.info;
        CFStringRef name = OrvexCF::MakeString(mode);
        deferred.Call(
            [schedule, info, rl, name]
            {
                schedule(info, rl, name);
                CFRelease(name);
            });
    }
}

void CancelSource(OrvexCFRunLoopSource* s, OrvexCFRunLoop* rl, const std::string& mode,
                  Deferred& deferred)
{
    if (auto cancel = s->context.cancel)
    {
        void* info = s->context.info;
        CFStringRef name = OrvexCF::MakeString(mode);
        // The loop may be gone when the source left it at the loop's destruction.
        deferred.Call(
            [cancel, info, rl, name]
            {
                cancel(info, rl, name);
                CFRelease(name);
            });
    }
}

void AddTimerLocked(OrvexCFRunLoop* rl, OrvexCFRunLoopTimer* t, const std::string& mode)
{
    if (!t->valid || (t->loop && t->loop != rl))
        return;
    if (mode == kCommonModesName)
    {
        Join(rl, rl->common.timers, t);
        for (const std::string& m : rl->commonModes)
            Join(rl, rl->modes[m].timers, t);
    }
    else
        Join(rl, rl->modes[mode].timers, t);
    rl->wake.notify_all();
}

void RemoveTimerLocked(OrvexCFRunLoop* rl, OrvexCFRunLoopTimer* t, const std::string& mode,
                       Deferred& deferred)
{
    if (t->loop != rl)
        return;
    if (mode == kCommonModesName)
    {
        Leave(rl->common.timers, t, deferred);
        for (const std::string& m : rl->commonModes)
            Leave(rl->modes[m].timers, t, deferred);
    }
    else if (rl->modes.count(mode))
        Leave(rl->modes[mode].timers, t, deferred);
}

void InvalidateTimerLocked(OrvexCFRunLoopTimer* t, Deferred& deferred)
{
    if (!t->valid)
        return;
    t->valid = false;
    if (OrvexCFRunLoop* rl = t->loop)
    {
        Leave(rl->common.timers, t, deferred);
        for (auto& m : rl->modes)
            Leave(m.second.timers, t, deferred);
    }
    if (t->context.release && t->context.info)
    {
        auto release = t->context.release;
        void* info = t->context.info;
        deferred.Call([release, info] { release(info); });
    }
    t->context.info = nullptr;
}

void AddSourceLocked(OrvexCFRunLoop* rl, OrvexCFRunLoopSource* s, const std::string& mode,
                     Deferred& deferred)
{
    if (!s->valid || (s->loop && s->loop != rl))
        return;
    auto join = [&](std::vector<OrvexCFRunLoopSource*>& set, const std::string& m)
    {
        bool had = std::find(set.begin(), set.end(), s) != set.end();
        Join(rl, set, s);
        if (!had)
            ScheduleSource(s, rl, m, deferred);
    };
    if (mode == kCommonModesName)
    {
        Join(rl, rl->common.sources, s);
        for (const std::string& m : rl->commonModes)
            join(rl->modes[m].sources, m);
    }
    else
        join(rl->modes[mode].sources, mode);
    rl->wake.notify_all();
}

void RemoveSourceLocked(OrvexCFRunLoop* rl, OrvexCFRunLoopSource* s, const std::string& mode,
                        Deferred& deferred)
{
    if (s->loop != rl)
        return;
    auto leave = [&](std::vector<OrvexCFRunLoopSource*>& set, const std::string& m)
    {
        if (std::find(set.begin(), set.end(), s) == set.end())
            return;
        CancelSource(s, rl, m, deferred);
        Leave(set, s, deferred);
    };
    if (mode == kCommonModesName)
    {
        Leave(rl->common.sources, s, deferred);
        for (const std::string& m : rl->commonModes)
            leave(rl->modes[m].sources, m);
    }
    else if (rl->modes.count(mode))
        leave(rl->modes[mode].sources, mode);
}

void InvalidateSourceLocked(OrvexCFRunLoopSource* s, Deferred& deferred)
{
    if (!s->valid)
        return;
    s->valid = false;
    if (OrvexCFRunLoop* rl = s->loop)
    {
        Leave(rl->common.sources, s, deferred);
        for (auto& m : rl->modes)
            if (std::find(m.second.sources.begin(), m.second.sources.end(), s) !=
                m.second.sources.end())
            {
                CancelSource(s, rl, m.first, deferred);
                Leave(m.second.sources, s, deferred);
            }
    }
}

bool IsEmptyLocked(OrvexCFRunLoop* rl, const std::string& mode)
{
    auto found = rl->modes.find(mode);
    if (found != rl->modes.end() &&
        (!found->second.timers.empty() || !found->second.sources.empty()))
        return false;
    for (const auto& call : rl->calls)
        if (rl->CallMatches(call, mode))
            return false;
    return true;
}

// Whether something waits to be done in the mode right now (no sleeping then).
bool HasWorkLocked(OrvexCFRunLoop* rl, const std::string& mode, CFAbsoluteTime now,
                   CFAbsoluteTime* nextFire)
{
    *nextFire = HUGE_VAL;
    for (const auto& call : rl->calls)
        if (rl->CallMatches(call, mode))
            return true;
    auto found = rl->modes.find(mode);
    if (found == rl->modes.end())
        return false;
    for (OrvexCFRunLoopSource* s : found->second.sources)
        if (s->valid && s->signalled)
            return true;
    for (OrvexCFRunLoopTimer* t : found->second.timers)
    {
        if (!t->valid || t->firing)
            continue;
        if (t->fireDate <= now)
            return true;
        *nextFire = std::min(*nextFire, t->fireDate);
    }
    return false;
}

void FireTimers(OrvexCFRunLoop* rl, const std::string& mode)
{
    std::vector<OrvexCFRunLoopTimer*> due;
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto found = rl->modes.find(mode);
        if (found == rl->modes.end())
            return;
        CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
        for (OrvexCFRunLoopTimer* t : found->second.timers)
            if (t->valid && !t->firing && t->fireDate <= now)
                due.push_back(t);
        std::sort(due.begin(), due.end(),
                  [](OrvexCFRunLoopTimer* a, OrvexCFRunLoopTimer* b) {
                      return a->fireDate != b->fireDate ? a->fireDate < b->fireDate
                                                        : a->order < b->order;
                  });
        for (OrvexCFRunLoopTimer* t : due)
        {
            t->firing = true;
            t->Retain();
        }
    }
    for (OrvexCFRunLoopTimer* t : due)
    {
        Deferred deferred;
        deferred.Release(t);
        CFRunLoopTimerCallBack callout;
        void* info;
        CFAbsoluteTime firedDate;
        {
            std::lock_guard<std::mutex> guard(Lock());
            // An earlier callout of this pass may have invalidated it or taken it out of the mode.
            auto& timers = rl->modes[mode].timers;
            if (!t->valid || std::find(timers.begin(), timers.end(), t) == timers.end())
            {
                t->firing = false;
                continue;
            }
            callout = t->callout;
            info = t->context.info;
            firedDate = t->fireDate;
        }
        if (t->handler)
            t->handler(t);
        else if (callout)
            callout(t, info);
        std::lock_guard<std::mutex> guard(Lock());
        t->firing = false;
        if (!t->valid)
            continue;
        bool rearmed = t->fireDate > firedDate; // the callout set a later date: keep it
        if (t->interval > 0 && !rearmed)
        {
            CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
            double steps = std::floor((now - firedDate) / t->interval) + 1;
            t->fireDate = firedDate + std::max(steps, 1.0) * t->interval;
            if (t->fireDate <= now) // rounding: never due again at once
                t->fireDate = now + t->interval;
        }
        else if (t->interval <= 0 && !rearmed)
            InvalidateTimerLocked(t, deferred);
    }
}

bool PerformCalls(OrvexCFRunLoop* rl, const std::string& mode)
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> guard(Lock());
        for (auto it = rl->calls.begin(); it != rl->calls.end();)
        {
            if (rl->CallMatches(*it, mode))
            {
                ready.push_back(std::move(it->function));
                it = rl->calls.erase(it);
            }
            else
                ++it;
        }
    }
    for (auto& call : ready)
        call();
    return !ready.empty();
}

bool PerformSources(OrvexCFRunLoop* rl, const std::string& mode)
{
    std::vector<OrvexCFRunLoopSource*> ready;
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto found = rl->modes.find(mode);
        if (found == rl->modes.end())
            return false;
        for (OrvexCFRunLoopSource* s : found->second.sources)
            if (s->valid && s->signalled)
                ready.push_back(s);
        std::stable_sort(ready.begin(), ready.end(),
                         [](OrvexCFRunLoopSource* a, OrvexCFRunLoopSource* b)
                         { return a->order < b->order; });
        for (OrvexCFRunLoopSource* s : ready)
        {
            s->signalled = false;
            s->Retain();
        }
    }
    for (OrvexCFRunLoopSource* s : ready)
    {
        void (*perform)(void*) = nullptr;
        void* info = nullptr;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (s->valid)
            {
                perform = s->context.perform;
                info = s->context.info;
            }
        }
        if (perform)
            perform(info);
        s->Release();
    }
    return !ready.empty();
}

std::vector<std::string> ModeNames(CFTypeRef modes)
{
    std::vector<std::string> names;
    if (OrvexCF::AsString(modes))
        names.push_back(OrvexCF::ToUTF8(static_cast<CFStringRef>(modes)));
    else if (CFGetTypeID(modes) == CFArrayGetTypeID() && modes)
    {
        CFArrayRef array = static_cast<CFArrayRef>(modes);
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
            if (OrvexCF::AsString(CFArrayGetValueAtIndex(array, i)))
                names.push_back(
                    OrvexCF::ToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    }
    return names;
}

void PerformLater(CFRunLoopRef rl, CFTypeRef mode, std::function<void()> function)
{
    OrvexCFRunLoop* loop = Loop(rl);
    std::vector<std::string> modes = ModeNames(mode);
    if (!loop || modes.empty() || !function)
        return;
    std::lock_guard<std::mutex> guard(Lock());
    loop->calls.push_back({std::move(modes), std::move(function)});
    loop->wakeUpPending = true;
    loop->wake.notify_all();
}

CFRunLoopTimerRef NewTimer(CFAbsoluteTime fireDate, CFTimeInterval interval, CFIndex order)
{
    OrvexCFRunLoopTimer* t = new OrvexCFRunLoopTimer;
    t->fireDate = fireDate;
    t->interval = interval > 0 ? interval : 0;
    t->order = order;
    return t;
}
} // namespace

OrvexCFRunLoop::~OrvexCFRunLoop()
{
    Deferred deferred;
    std::lock_guard<std::mutex> guard(Lock());
    auto drop = [&](Items& items, const std::string* mode)
    {
        for (OrvexCFRunLoopTimer* t : items.timers)
            if (--t->memberships == 0)
            {
                t->loop = nullptr;
                deferred.Release(t);
            }
        for (OrvexCFRunLoopSource* s : items.sources)
        {
            if (mode)
                CancelSource(s, this, *mode, deferred);
            if (--s->memberships == 0)
            {
                s->loop = nullptr;
                deferred.Release(s);
            }
        }
        items.timers.clear();
        items.sources.clear();
    };
    drop(common, nullptr);
    for (auto& m : modes)
        drop(m.second, &m.first);
}

extern "C"
{
    const CFRunLoopMode kCFRunLoopDefaultMode = OrvexCFStringMakeConstant(kDefaultModeName);
    const CFRunLoopMode kCFRunLoopCommonModes = OrvexCFStringMakeConstant(kCommonModesName);

    CFTypeID CFRunLoopGetTypeID(void)
    {
        return RunLoopType();
    }

    CFRunLoopRef CFRunLoopGetCurrent(void)
    {
        ThreadLoop& current = tThreadLoop;
        if (!current.loop)
        {
            if (IsMainThread())
            {
                std::lock_guard<std::mutex> guard(Lock());
                current.loop = GetMainLocked();
            }
            else
            {
                current.loop = new OrvexCFRunLoop;
                current.owned = true;
            }
        }
        return current.loop;
    }

    CFRunLoopRef CFRunLoopGetMain(void)
    {
        std::lock_guard<std::mutex> guard(Lock());
        return GetMainLocked();
    }

    void CFRunLoopRun(void)
    {
        CFRunLoopRunResult result;
        do
            result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1.0e10, false);
        while (result != kCFRunLoopRunStopped && result != kCFRunLoopRunFinished);
    }

    CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode modeName, CFTimeInterval seconds,
                                          Boolean returnAfterSourceHandled)
    {
        OrvexCFRunLoop* rl = CFRunLoopGetCurrent();
        std::string mode = OrvexCF::ToUTF8(modeName);
        if (mode.empty() || mode == kCommonModesName)
            return kCFRunLoopRunFinished;
        typedef std::chrono::steady_clock Steady;
        const double limit = 1.0e9; // about 30 years: "forever" without overflowing the clock
        Steady::time_point deadline =
            Steady::now() +
            std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(
                std::isnan(seconds) ? 0.0 : std::min(seconds, limit)));
        OrvexCFRunLoop::Run run;
        run.mode = mode;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (IsEmptyLocked(rl, mode))
                return kCFRunLoopRunFinished;
            rl->runs.push_back(&run);
        }
        CFRunLoopRunResult result = 0;
        while (!result)
        {
            FireTimers(rl, mode);
            bool handled = PerformCalls(rl, mode);
            handled = PerformSources(rl, mode) || handled;

            std::unique_lock<std::mutex> lock(Lock());
            if (handled && returnAfterSourceHandled)
                result = kCFRunLoopRunHandledSource;
            else if (run.stopped)
                result = kCFRunLoopRunStopped;
            else if (Steady::now() >= deadline)
                result = kCFRunLoopRunTimedOut;
            else if (IsEmptyLocked(rl, mode))
                result = kCFRunLoopRunFinished;
            if (result)
            {
                rl->runs.erase(std::find(rl->runs.begin(), rl->runs.end(), &run));
                break;
            }
            CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
            CFAbsoluteTime nextFire;
            if (!rl->wakeUpPending && !HasWorkLocked(rl, mode, now, &nextFire))
            {
                Steady::time_point until = deadline;
                if (nextFire < HUGE_VAL)
                {
                    double wait = std::min(std::max(nextFire - now, 0.0), limit);
                    until = std::min(until,
                                     Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                         std::chrono::duration<double>(wait)));
                }
                rl->waiting = true;
                rl->wake.wait_until(lock, until, [&] { return rl->wakeUpPending || run.stopped; });
                rl->waiting = false;
            }
            rl->wakeUpPending = false;
        }
        return result;
    }

    void CFRunLoopStop(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        if (!loop->runs.empty())
            loop->runs.back()->stopped = true;
        loop->wake.notify_all();
    }

    void CFRunLoopWakeUp(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        loop->wakeUpPending = true;
        loop->wake.notify_all();
    }

    Boolean CFRunLoopIsWaiting(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return false;
        std::lock_guard<std::mutex> guard(Lock());
        return loop->waiting;
    }

    CFRunLoopMode CFRunLoopCopyCurrentMode(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return nullptr;
        std::string mode;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (loop->runs.empty())
                return nullptr;
            mode = loop->runs.back()->mode;
        }
        return OrvexCF::MakeString(mode);
    }

    CFArrayRef CFRunLoopCopyAllModes(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        if (!loop)
            return array;
        std::set<std::string> names;
        {
            std::lock_guard<std::mutex> guard(Lock());
            names = loop->commonModes;
            for (const auto& m : loop->modes)
                names.insert(m.first);
        }
        for (const std::string& name : names)
        {
            CFStringRef s = OrvexCF::MakeString(name);
            CFArrayAppendValue(array, s);
            CFRelease(s);
        }
        return array;
    }

    void CFRunLoopAddCommonMode(CFRunLoopRef rl, CFRunLoopMode modeName)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        std::string mode = OrvexCF::ToUTF8(modeName);
        if (!loop || mode.empty() || mode == kCommonModesName)
            return;
        Deferred deferred;
        std::lock_guard<std::mutex> guard(Lock());
        if (!loop->commonModes.insert(mode).second)
            return;
        OrvexCFRunLoop::Items& items = loop->modes[mode];
        for (OrvexCFRunLoopTimer* t : loop->common.timers)
            Join(loop, items.timers, t);
        for (OrvexCFRunLoopSource* s : loop->common.sources)
            if (AddOnce(items.sources, s))
            {
                s->memberships++;
                ScheduleSource(s, loop, mode, deferred);
            }
        loop->wake.notify_all();
    }

    void CFRunLoopPerformFunction(CFRunLoopRef rl, CFTypeRef mode, void (*fn)(void* info),
                                  void* info)
    {
        if (fn)
            PerformLater(rl, mode, [fn, info] { fn(info); });
    }

    CFTypeID CFRunLoopTimerGetTypeID(void)
    {
        return TimerType();
    }

    CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate,
                                           CFTimeInterval interval, CFOptionFlags, CFIndex order,
                                           CFRunLoopTimerCallBack callout,
                                           CFRunLoopTimerContext* context)
    {
        CFRunLoopTimerRef timer = NewTimer(fireDate, interval, order);
        OrvexCFRunLoopTimer* t = Timer(timer);
        t->callout = callout;
        if (context)
        {
            t->context = *context;
            if (t->context.retain && t->context.info)
                t->context.info = const_cast<void*>(t->context.retain(t->context.info));
        }
        return timer;
    }

    void CFRunLoopAddTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        OrvexCFRunLoopTimer* t = Timer(timer);
        std::string name = OrvexCF::ToUTF8(mode);
        if (!loop || !t || name.empty())
            return;
        std::lock_guard<std::mutex> guard(Lock());
        AddTimerLocked(loop, t, name);
    }

    void CFRunLoopRemoveTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        OrvexCFRunLoopTimer* t = Timer(timer);
        std::string name = OrvexCF::ToUTF8(mode);
        if (!loop || !t || name.empty())
            return;
        Deferred deferred;
        std::lock_guard<std::mutex> guard(Lock());
        RemoveTimerLocked(loop, t, name, deferred);
    }

    Boolean CFRunLoopContainsTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        OrvexCFRunLoopTimer* t = Timer(timer);
        std::string name = OrvexCF::ToUTF8(mode);
        if (!loop || !t)
            return false;
        std::lock_guard<std::mutex> guard(Lock());
        const auto& timers =
            name == kCommonModesName ? loop->common.timers : loop->modes[name].timers;
        return std::find(timers.begin(), timers.end(), t) != timers.end();
    }

    CFAbsoluteTime CFRunLoopGetNextTimerFireDate(CFRunLoopRef rl, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return 0;
        std::lock_guard<std::mutex> guard(Lock());
        auto found = loop->modes.find(OrvexCF::ToUTF8(mode));
        if (found == loop->modes.end())
            return 0;
        CFAbsoluteTime next = 0;
        for (OrvexCFRunLoopTimer* t : found->second.timers)
            if (t->valid && (next == 0 || t->fireDate < next))
                next = t->fireDate;
        return next;
    }

    void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        if (!t)
            return;
        // The timer may lose its last reference (the loop's) here; keep it until the end.
        t->Retain();
        {
            Deferred deferred;
            std::lock_guard<std::mutex> guard(Lock());
            InvalidateTimerLocked(t, deferred);
        }
        t->Release();
    }

    Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        if (!t)
            return false;
        std::lock_guard<std::mutex> guard(Lock());
        return t->valid;
    }

    CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        if (!t)
            return 0;
        std::lock_guard<std::mutex> guard(Lock());
        return t->fireDate;
    }

    void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer, CFAbsoluteTime fireDate)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        if (!t)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        if (!t->valid)
            return;
        t->fireDate = fireDate;
        if (t->loop)
            t->loop->wake.notify_all();
    }

    CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        return t ? t->interval : 0;
    }

    Boolean CFRunLoopTimerDoesRepeat(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        return t && t->interval > 0;
    }

    CFIndex CFRunLoopTimerGetOrder(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        return t ? t->order : 0;
    }

    void CFRunLoopTimerGetContext(CFRunLoopTimerRef timer, CFRunLoopTimerContext* context)
    {
        OrvexCFRunLoopTimer* t = Timer(timer);
        if (!t || !context)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        *context = t->context;
    }

    CFTypeID CFRunLoopSourceGetTypeID(void)
    {
        return SourceType();
    }

    CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef, CFIndex order,
                                             CFRunLoopSourceContext* context)
    {
        if (!context || context->version != 0)
            return nullptr;
        OrvexCFRunLoopSource* s = new OrvexCFRunLoopSource;
        s->order = order;
        s->context = *context;
        if (s->context.retain && s->context.info)
            s->context.info = const_cast<void*>(s->context.retain(s->context.info));
        return s;
    }

    void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        OrvexCFRunLoopSource* s = Source(source);
        std::string name = OrvexCF::ToUTF8(mode);
        if (!loop || !s || name.empty())
            return;
        Deferred deferred;
        std::lock_guard<std::mutex> guard(Lock());
        AddSourceLocked(loop, s, name, deferred);
    }

    void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        OrvexCFRunLoopSource* s = Source(source);
        std::string name = OrvexCF::ToUTF8(mode);
        if (!loop || !s || name.empty())
            return;
        Deferred deferred;
        std::lock_guard<std::mutex> guard(Lock());
        RemoveSourceLocked(loop, s, name, deferred);
    }

    Boolean CFRunLoopContainsSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        OrvexCFRunLoopSource* s = Source(source);
        std::string name = OrvexCF::ToUTF8(mode);
        if (!loop || !s)
            return false;
        std::lock_guard<std::mutex> guard(Lock());
        const auto& sources =
            name == kCommonModesName ? loop->common.sources : loop->modes[name].sources;
        return std::find(sources.begin(), sources.end(), s) != sources.end();
    }

    void CFRunLoopSourceSignal(CFRunLoopSourceRef source)
    {
        OrvexCFRunLoopSource* s = Source(source);
        if (!s)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        if (s->valid)
            s->signalled = true;
    }

    void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source)
    {
        OrvexCFRunLoopSource* s = Source(source);
        if (!s)
            return;
        s->Retain();
        {
            Deferred deferred;
            std::lock_guard<std::mutex> guard(Lock());
            InvalidateSourceLocked(s, deferred);
        }
        s->Release();
    }

    Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source)
    {
        OrvexCFRunLoopSource* s = Source(source);
        if (!s)
            return false;
        std::lock_guard<std::mutex> guard(Lock());
        return s->valid;
    }

    CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source)
    {
        OrvexCFRunLoopSource* s = Source(source);
        return s ? s->order : 0;
    }

    void CFRunLoopSourceGetContext(CFRunLoopSourceRef source, CFRunLoopSourceContext* context)
    {
        OrvexCFRunLoopSource* s = Source(source);
        if (!s || !context)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        *context = s->context;
    }
}

void CFRunLoopPerformBlock(CFRunLoopRef rl, CFTypeRef mode, std::function<void()> block)
{
    PerformLater(rl, mode, std::move(block));
}

CFRunLoopTimerRef
CFRunLoopTimerCreateWithHandler(CFAllocatorRef, CFAbsoluteTime fireDate, CFTimeInterval interval,
                                CFOptionFlags, CFIndex order,
                                std::function<void(CFRunLoopTimerRef timer)> block)
{
    CFRunLoopTimerRef timer = NewTimer(fireDate, interval, order);
    Timer(timer)->handler = std::move(block);
    return timer;
}
