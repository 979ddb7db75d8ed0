// Run loops, timers, sources, observers and queued calls. All bookkeeping of every loop sits under
// one process-wide lock; no callback is ever called with it held (releases that may run callbacks
// are deferred until it is unlocked), so callbacks may use every run-loop function.
#include "CFInternal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// The second name stands for a group of modes. Items and queued calls may name it, but
// CFRunLoopRunInMode refuses to run in it.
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

// Work to do once the lock is released: releases and callbacks. Declare it before the lock guard
// so that it runs after the unlock.
class Deferred
{
public:
    Deferred() = default;
    // A copy would run the queued releases and callbacks a second time.
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;
    // Actions run in the order they were queued. Leave depends on that: a source's cancel callback
    // is queued ahead of the loop's release of the source, so the source is still referenced when
    // cancel runs.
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

// The result tells whether the set changed. Join and Leave count memberships by it, so adding an
// item twice to one mode must not count twice.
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
struct OrvexCFRunLoopObserver;

// The state of one loop. The sets hold plain pointers; an item's memberships count decides when
// the loop takes and drops its single reference. Since callouts run with the lock released,
// whatever was read here before a callout has to be looked up again after it.
struct OrvexCFRunLoop : OrvexCFObject
{
    struct Items
    {
        std::vector<OrvexCFRunLoopTimer*> timers;
        std::vector<OrvexCFRunLoopSource*> sources;
        std::vector<OrvexCFRunLoopObserver*> observers;
    };
    // A queued function and the modes it may run in. It runs once, in the first pass made in a
    // matching mode.
    struct Call
    {
        std::vector<std::string> modes;
        std::function<void()> function;
    };
    // One CFRunLoopRunInMode call in progress, living on the stack of the running thread. A nested
    // run has its own entry, so stopping it leaves the outer run going.
    struct Run
    {
        std::string mode;
        bool stopped = false;
    };

    // The counter is non-blocking so that neither a write to a full counter nor a read of one
    // already emptied can hang a thread. If eventfd fails, wakeFd is -1, and Wake and Sleep work
    // around it.
    OrvexCFRunLoop() : OrvexCFObject(RunLoopType()), wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        commonModes.insert(kDefaultModeName);
    }
    ~OrvexCFRunLoop() override;

    bool IsCommon(const std::string& mode) const { return commonModes.count(mode) != 0; }
    // A call queued for kCFRunLoopCommonModes matches a mode that is common at this moment, not at
    // the time of queuing. For example, a call queued for the common modes becomes ready in mode
    // "X" once CFRunLoopAddCommonMode has added "X".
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
    bool waiting = false;
    // Outside the lock, so that any thread (the audio thread, a signal handler) can wake the loop
    // without waiting for it: a pending wake-up, and the counter the sleeping loop polls.
    std::atomic<bool> wakeUpPending{false};
    // Set once in the constructor, so Wake can read it without the lock.
    const int wakeFd;
};

// Lock-free and async-signal-safe: the loop's next sleep, or the one under way, ends at once.
void Wake(OrvexCFRunLoop* rl)
{
    // Writes add up in the counter and one read clears it, so ten wakes before a sleep end just
    // one sleep. A write refused because the counter is full needs no retry: a nonzero counter
    // already ends the sleep. Only an interrupted write is repeated.
    const uint64_t one = 1;
    if (rl->wakeFd >= 0)
    {
        ssize_t written;
        do
            written = write(rl->wakeFd, &one, sizeof one);
        while (written < 0 && errno == EINTR);
    }
}

// Under the lock: a loop asleep on another thread looks again (a timer added, a call queued).
void WakeIfWaiting(OrvexCFRunLoop* rl)
{
    // A loop that is not waiting needs no wake: it checks for work under this same lock before it
    // sets waiting, so it sees the change that was just made.
    if (rl->waiting)
        Wake(rl);
}

// Sleeps until a wake or the date, whichever comes first; a signal handled meanwhile also ends
// the sleep, so that its flag is looked at.
void Sleep(OrvexCFRunLoop* rl, std::chrono::steady_clock::time_point until)
{
    // A date already past gives a negative difference, which is raised to 0: ppoll then only looks
    // at the counter and returns.
    const auto left = until - std::chrono::steady_clock::now();
    const long long ns =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(left).count());
    // Without its counter (no descriptor was left) the loop looks again every 10 ms.
    const long long capped = rl->wakeFd >= 0 ? ns : std::min<long long>(ns, 10000000);
    // ppoll wants seconds and nanoseconds apart: 1.5 s is 1500000000 ns, which splits into 1 and
    // 500000000.
    timespec timeout = {static_cast<time_t>(capped / 1000000000), static_cast<long>(capped % 1000000000)};
    pollfd fd = {rl->wakeFd, POLLIN, 0};
    if (ppoll(&fd, rl->wakeFd >= 0 ? 1 : 0, &timeout, nullptr) > 0)
    {
        // Reading sets the counter back to 0. Without it the next sleep would end at once, and so
        // would those after it.
        uint64_t count;
        while (read(rl->wakeFd, &count, sizeof count) < 0 && errno == EINTR)
        {
        }
    }
}

// What timers, sources and observers share: they join the sets of a loop's modes, and the loop
// holds one reference to each while it is in any of them.
struct OrvexCFRunLoopMember : OrvexCFObject
{
    explicit OrvexCFRunLoopMember(CFTypeID type) : OrvexCFObject(type) {}

    CFIndex order = 0;
    // Under the lock: everything below.
    bool valid = true;
    OrvexCFRunLoop* loop = nullptr; // the loop holding it (not retained), null when in none
    int memberships = 0;            // sets of the loop that hold it; the loop's reference
};

// A timer that calls either its handler or its callout; the handler wins when it is set. An
// interval of 0 means it fires once, and FireTimers then invalidates it unless the callout gave it
// a later date.
struct OrvexCFRunLoopTimer : OrvexCFRunLoopMember
{
    static CFTypeID Type()
    {
        static const CFTypeID type = OrvexCFObject::RegisterType("CFRunLoopTimer");
        return type;
    }
    OrvexCFRunLoopTimer() : OrvexCFRunLoopMember(Type()) {}
    ~OrvexCFRunLoopTimer() override
    {
        // After an invalidation info is already null, so the context is not released twice.
        if (context.release && context.info)
            context.release(context.info);
    }

    CFTimeInterval interval = 0;
    CFRunLoopTimerCallBack callout = nullptr;
    std::function<void(CFRunLoopTimerRef)> handler;
    // Under the lock: everything below.
    CFRunLoopTimerContext context = {0, nullptr, nullptr, nullptr, nullptr};
    CFAbsoluteTime fireDate = 0;
    // Set from the moment a pass picks the timer until its callout has returned. A loop run inside
    // the callout therefore neither fires the timer again nor stays awake because its date is
    // past.
    bool firing = false;
};

struct OrvexCFRunLoopSource : OrvexCFRunLoopMember
{
    static CFTypeID Type()
    {
        static const CFTypeID type = OrvexCFObject::RegisterType("CFRunLoopSource");
        return type;
    }
    OrvexCFRunLoopSource() : OrvexCFRunLoopMember(Type()) {}
    ~OrvexCFRunLoopSource() override
    {
        if (context.release && context.info)
            context.release(context.info);
    }
    // Two different sources are equal when they have the same equal function and the same order,
    // and that function accepts both infos. Without an equal function a source equals only itself.
    // The cast relies on CFEqual having compared the types.
    bool Equals(const OrvexCFObject& other) const override
    {
        const OrvexCFRunLoopSource& o = static_cast<const OrvexCFRunLoopSource&>(other);
        if (this == &o)
            return true;
        return context.equal && context.equal == o.context.equal && order == o.order &&
               context.equal(context.info, o.context.info);
    }

    // Under the lock: everything below. A source belongs to one loop at a time.
    CFRunLoopSourceContext context = {};
    // Atomic because CFRunLoopSourceSignal sets it without taking the lock.
    std::atomic<bool> signalled{false};
};

struct OrvexCFRunLoopObserver : OrvexCFRunLoopMember
{
    static CFTypeID Type()
    {
        static const CFTypeID type = OrvexCFObject::RegisterType("CFRunLoopObserver");
        return type;
    }
    OrvexCFRunLoopObserver() : OrvexCFRunLoopMember(Type()) {}
    ~OrvexCFRunLoopObserver() override
    {
        if (context.release && context.info)
            context.release(context.info);
    }

    CFOptionFlags activities = 0;
    bool repeats = true;
    CFRunLoopObserverCallBack callout = nullptr;
    std::function<void(CFRunLoopObserverRef, CFRunLoopActivity)> handler;
    // Under the lock: everything below.
    CFRunLoopObserverContext context = {0, nullptr, nullptr, nullptr, nullptr};
    // Keeps an observer from being called again by a loop that runs inside its own callout.
    bool firing = false;
};

namespace
{
OrvexCFRunLoop* Loop(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFRunLoop>(ref, RunLoopType());
}

template <class T> T* Member(CFTypeRef ref)
{
    return OrvexCFObject::As<T>(ref, T::Type());
}

OrvexCFRunLoop*& MainLoop()
{
    static OrvexCFRunLoop* main = nullptr;
    return main;
}

bool IsMainThread()
{
    // On Linux the first thread of a process has a thread id equal to the process id.
    return syscall(SYS_gettid) == getpid();
}

// The current thread's loop; a thread other than the main one owns its loop and releases it when
// it ends.
struct ThreadLoop
{
    // Runs at the end of the thread. The main loop is not owned here, so the main thread releases
    // nothing.
    ~ThreadLoop()
    {
        if (owned)
            loop->Release();
    }
    OrvexCFRunLoop* loop = nullptr;
    bool owned = false;
};

thread_local ThreadLoop tThreadLoop;

// The caller must hold the lock, since whichever thread asks first creates the main loop. It is
// made immortal, so stray releases cannot delete it.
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

// The three overloads let the templates below reach the right vector from the item's type. The
// second argument only picks the overload and is not read, so a typed null will do.
std::vector<OrvexCFRunLoopTimer*>& SetOf(OrvexCFRunLoop::Items& items, OrvexCFRunLoopTimer*)
{
    return items.timers;
}

std::vector<OrvexCFRunLoopSource*>& SetOf(OrvexCFRunLoop::Items& items, OrvexCFRunLoopSource*)
{
    return items.sources;
}

std::vector<OrvexCFRunLoopObserver*>& SetOf(OrvexCFRunLoop::Items& items, OrvexCFRunLoopObserver*)
{
    return items.observers;
}

// A source hears of each mode it joins and leaves; timers and observers do not.
void Joined(OrvexCFRunLoopMember*, OrvexCFRunLoop*, const std::string&, Deferred&) {}
void Left(OrvexCFRunLoopMember*, OrvexCFRunLoop*, const std::string&, Deferred&) {}

// For a source pointer this overload beats the empty one above, which takes the base type and so
// serves timers and observers. The callback, its info and the mode name are captured now, under
// the lock, while the call itself waits for the unlock. The action owns the name and releases it
// after the callback.
void Joined(OrvexCFRunLoopSource* s, OrvexCFRunLoop* rl, const std::string& mode,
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

// The mirror of Joined: cancel is called once for each named mode the source leaves. The name
// string is built here because the mode's entry may no longer exist when the action runs.
void Left(OrvexCFRunLoopSource* s, OrvexCFRunLoop* rl, const std::string& mode, Deferred& deferred)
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

// An invalidated timer or observer lets its context go at once; a source keeps it to the end.
template <class T> void ReleaseContext(T* item, Deferred& deferred)
{
    // Copies of the function and info go into the action, because the item itself may be deleted
    // before or while the action runs.
    if (item->context.release && item->context.info)
    {
        auto release = item->context.release;
        void* info = item->context.info;
        deferred.Call([release, info] { release(info); });
    }
    // Cleared even without a release function. The destructor tests info, so this is what prevents
    // a second release.
    item->context.info = nullptr;
}

void Invalidated(OrvexCFRunLoopTimer* t, Deferred& deferred)
{
    ReleaseContext(t, deferred);
}

void Invalidated(OrvexCFRunLoopObserver* o, Deferred& deferred)
{
    ReleaseContext(o, deferred);
}

// Its context, and with it the release of info, is left to the source's destructor.
void Invalidated(OrvexCFRunLoopSource*, Deferred&) {}

// Under the lock. Adds an item to one set of a loop: the set of a mode (named), or the common
// items (no name); the loop takes its reference with the first set.
template <class T>
void Join(OrvexCFRunLoop* rl, OrvexCFRunLoop::Items& items, T* item, const std::string* mode,
          Deferred& deferred)
{
    // An item already in the set stops here, so its count and the schedule callback are not
    // repeated.
    if (!AddOnce(SetOf(items, item), item))
        return;
    // One reference covers the whole loop. With two common modes, adding a timer to
    // kCFRunLoopCommonModes makes three memberships (the common set and both modes) but a single
    // Retain.
    if (item->memberships++ == 0)
    {
        item->loop = rl;
        item->Retain();
    }
    if (mode)
        Joined(item, rl, *mode, deferred);
}

// Undoes Join under the lock. An item that is not in the set is passed over, so callers may try
// sets without checking first.
template <class T>
void Leave(OrvexCFRunLoop* rl, OrvexCFRunLoop::Items& items, T* item, const std::string* mode,
           Deferred& deferred)
{
    if (!RemoveOnce(SetOf(items, item), item))
        return;
    if (mode)
        Left(item, rl, *mode, deferred);
    // The last set gives up the loop's reference. The release is deferred because it may delete
    // the item, whose destructor calls the user's release function.
    if (--item->memberships == 0)
    {
        item->loop = nullptr;
        deferred.Release(item);
    }
}

template <class T>
void LeaveAll(OrvexCFRunLoop* rl, OrvexCFRunLoop::Items& items, const std::string* mode,
              Deferred& deferred)
{
    // Works on a copy, since Leave erases from the vector it is taken from.
    const std::vector<T*> set = SetOf(items, static_cast<T*>(nullptr));
    for (T* item : set)
        Leave(rl, items, item, mode, deferred);
}

// Called under the lock. An invalid item, or one held by another loop, is ignored; it can join
// this loop only after leaving every set of the other one.
template <class T>
void AddLocked(OrvexCFRunLoop* rl, T* item, const std::string& mode, Deferred& deferred)
{
    if (!item->valid || (item->loop && item->loop != rl))
        return;
    if (mode == kCommonModesName)
    {
        // The common set remembers the item, so that a mode made common later receives it too.
        // Indexing modes creates the empty sets of a mode not seen before.
        Join(rl, rl->common, item, nullptr, deferred);
        for (const std::string& m : rl->commonModes)
            Join(rl, rl->modes[m], item, &m, deferred);
    }
    else
        Join(rl, rl->modes[mode], item, &mode, deferred);
    // The new item may be due before the date the loop is sleeping towards.
    WakeIfWaiting(rl);
}

// Removing from kCFRunLoopCommonModes takes the item out of each common mode, also one it was
// added to by name. Removing from a single mode leaves the other sets alone, so a common item can
// be absent from one common mode.
template <class T>
void RemoveLocked(OrvexCFRunLoop* rl, T* item, const std::string& mode, Deferred& deferred)
{
    if (item->loop != rl)
        return;
    if (mode == kCommonModesName)
    {
        Leave(rl, rl->common, item, nullptr, deferred);
        for (const std::string& m : rl->commonModes)
            Leave(rl, rl->modes[m], item, &m, deferred);
    }
    else if (auto found = rl->modes.find(mode); found != rl->modes.end())
        Leave(rl, found->second, item, &found->first, deferred);
}

// Takes the item out of all its loop's sets and lets go of its context. It is called under the
// lock; callers that may hold no other reference must keep the item alive through it.
template <class T> void InvalidateLocked(T* item, Deferred& deferred)
{
    if (!item->valid)
        return;
    // Set first and not reset anywhere here, so an item is invalidated once and AddLocked refuses
    // it from then on.
    item->valid = false;
    // The pointer is kept in a local because the Leave that empties the count sets item->loop to
    // null. The remaining modes are still visited but no longer hold the item.
    if (OrvexCFRunLoop* rl = item->loop)
    {
        Leave(rl, rl->common, item, nullptr, deferred);
        for (auto& m : rl->modes)
            Leave(rl, m.second, item, &m.first, deferred);
    }
    Invalidated(item, deferred);
}

// The public add and remove operations of every kind of member: the locked change of a member
// named by its reference in a mode named by its string.
template <class T>
void ChangeMembership(CFRunLoopRef rl, CFTypeRef ref, CFRunLoopMode mode,
                      void (*change)(OrvexCFRunLoop*, T*, const std::string&, Deferred&))
{
    // Nothing happens for a null loop or item or an empty mode name. The string is converted
    // before the lock is taken.
    OrvexCFRunLoop* loop = Loop(rl);
    T* item = Member<T>(ref);
    std::string name = OrvexCF::ToUTF8(mode);
    if (!loop || !item || name.empty())
        return;
    // Locals are destroyed in reverse order, so the guard unlocks first and then the deferred
    // callbacks run.
    Deferred deferred;
    std::lock_guard<std::mutex> guard(Lock());
    change(loop, item, name, deferred);
}

// An answer for kCFRunLoopCommonModes comes from the common set alone: an item added to the
// default mode by name is not reported there.
template <class T> Boolean ContainsMember(CFRunLoopRef rl, CFTypeRef ref, CFRunLoopMode mode)
{
    OrvexCFRunLoop* loop = Loop(rl);
    T* item = Member<T>(ref);
    std::string name = OrvexCF::ToUTF8(mode);
    if (!loop || !item)
        return false;
    std::lock_guard<std::mutex> guard(Lock());
    auto& set = SetOf(name == kCommonModesName ? loop->common : loop->modes[name], item);
    return std::find(set.begin(), set.end(), item) != set.end();
}

template <class T> void InvalidateMember(CFTypeRef ref)
{
    T* item = Member<T>(ref);
    if (!item)
        return;
    // The item may lose its last reference (the loop's) here; keep it until the end.
    item->Retain();
    {
        // This inner block ends with the unlock and then the deferred actions, so the user's
        // release function has returned before the item's last reference may go.
        Deferred deferred;
        std::lock_guard<std::mutex> guard(Lock());
        InvalidateLocked(item, deferred);
    }
    item->Release();
}

template <class T> Boolean MemberIsValid(CFTypeRef ref)
{
    T* item = Member<T>(ref);
    if (!item)
        return false;
    std::lock_guard<std::mutex> guard(Lock());
    return item->valid;
}

// Copies the struct as it stands, without retaining info. After a timer or observer is
// invalidated, the copy has a null info.
template <class T, class Context> void GetMemberContext(CFTypeRef ref, Context* context)
{
    T* item = Member<T>(ref);
    if (!item || !context)
        return;
    std::lock_guard<std::mutex> guard(Lock());
    *context = item->context;
}

// The context is copied and info is replaced by what the retain function returns, which may be a
// different pointer. It runs before the item is in a loop, so no lock is needed.
template <class T, class Context> void TakeContext(T* item, const Context* context)
{
    if (!context)
        return;
    item->context = *context;
    if (item->context.retain && item->context.info)
        item->context.info = const_cast<void*>(item->context.retain(item->context.info));
}

// Decides whether a run has a reason to go on. Observers do not count, while a source counts even
// when it is not signalled, because it may be later. A queued call that matches the mode counts as
// well.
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
    // When true is returned, nextFire may not cover all timers; the caller reads it only after a
    // false. It stays HUGE_VAL when no timer is ahead.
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
        // A timer being fired by an outer run still has its old, past date. Counting it would keep
        // a loop nested in its callout spinning without sleep.
        if (!t->valid || t->firing)
            continue;
        if (t->fireDate <= now)
            return true;
        *nextFire = std::min(*nextFire, t->fireDate);
    }
    return false;
}

// Whether an item picked for this pass is still valid and in the mode: an earlier callout of the
// pass may have invalidated it or taken it out.
template <class T> bool StillInMode(OrvexCFRunLoop* rl, const std::string& mode, T* item)
{
    // The mode is looked up afresh, as the callouts in between ran without the lock and could
    // change the sets.
    auto& set = SetOf(rl->modes[mode], item);
    return item->valid && std::find(set.begin(), set.end(), item) != set.end();
}

// A repeating timer re-armed for the date joins another repeating timer of the same period in
// the loop whose next firing comes at that date or within one period after it: timers of one
// period started at different moments come to share one wake-up of the loop, each put back by
// less than a period once (a timer alone keeps its phase). Under the lock.
CFAbsoluteTime JoinSamePeriod(OrvexCFRunLoop* rl, OrvexCFRunLoopTimer* timer, CFAbsoluteTime date)
{
    // The caller passes an interval above 0, so the divisions below are sound. For example, with a
    // period of 1.0, a date of 10.3 and another timer due at 10.0, steps is ceil(0.3) = 1 and the
    // result is 11.0, a delay of 0.7. From then on both fire together.
    const double interval = timer->interval;
    CFAbsoluteTime joined = date;
    // A timer due exactly at the date is found too: it must not let a later one win.
    bool found = false;
    auto look = [&](const std::vector<OrvexCFRunLoopTimer*>& timers)
    {
        for (OrvexCFRunLoopTimer* other : timers)
        {
            // The periods may differ by one part in a billion, which for 1 s is 1 ns, so intervals
            // computed in slightly different ways still count as the same.
            if (other == timer || !other->valid || other->interval <= 0 ||
                std::abs(other->interval - interval) > 1e-9 * interval)
                continue;
            // The other's first firing at the date or after it.
            const double steps = std::ceil((date - other->fireDate) / interval - 1e-6);
            // A timer due after the date gives a negative step count, which is raised to 0: its
            // own fire date is then the candidate, not an earlier point it will not fire at.
            const CFAbsoluteTime at = other->fireDate + std::max(steps, 0.0) * interval;
            // Only dates less than one period away qualify, and the nearest wins. A timer that was
            // set far ahead is therefore not followed.
            if (at >= date && at < date + interval && (!found || at < joined))
            {
                joined = at;
                found = true;
            }
        }
    };
    // A timer may be met in several sets; a repeated look gives the same date and changes nothing.
    for (const auto& mode : rl->modes)
        look(mode.second.timers);
    look(rl->common.timers);
    return joined;
}

// Fires the timers due in the mode in three steps: pick them under the lock, call each without it,
// then re-arm or invalidate each under the lock. A timer that becomes due during the callouts
// waits for the next pass.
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
        // The earliest date goes first; order decides only between equal dates.
        std::sort(due.begin(), due.end(),
                  [](OrvexCFRunLoopTimer* a, OrvexCFRunLoopTimer* b) {
                      return a->fireDate != b->fireDate ? a->fireDate < b->fireDate
                                                        : a->order < b->order;
                  });
        // The whole batch is marked and retained before the first callout, so a callout can
        // invalidate or release the others without leaving a dangling pointer in due. A nested run
        // leaves the marked timers to this pass.
        for (OrvexCFRunLoopTimer* t : due)
        {
            t->firing = true;
            t->Retain();
        }
    }
    for (OrvexCFRunLoopTimer* t : due)
    {
        // The release pairs with the Retain above. Deferred is declared ahead of both guards, so
        // on each way out of this iteration it runs after the unlock.
        Deferred deferred;
        deferred.Release(t);
        CFRunLoopTimerCallBack callout;
        void* info;
        CFAbsoluteTime firedDate;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (!StillInMode(rl, mode, t))
            {
                t->firing = false;
                continue;
            }
            // Taken while the lock is held, so that an invalidation on another thread cannot
            // change them halfway. firedDate is kept to see afterwards whether the callout moved
            // the date.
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
        // Invalidated during its callout: its context is already let go and it has left the loop,
        // so there is nothing to re-arm.
        if (!t->valid)
            continue;
        bool rearmed = t->fireDate > firedDate; // the callout set a later date: keep it
        if (t->interval > 0 && !rearmed)
        {
            CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
            // Missed firings are skipped while the phase is kept. With a period of 1.0, a firing
            // date of 10.0 and now at 12.5, steps is floor(2.5) + 1 = 3, so the next date is 13.0.
            // If the clock was set back meanwhile, max still moves the date on by one period.
            double steps = std::floor((now - firedDate) / t->interval) + 1;
            t->fireDate = firedDate + std::max(steps, 1.0) * t->interval;
            if (t->fireDate <= now) // rounding: never due again at once
                t->fireDate = now + t->interval;
            t->fireDate = JoinSamePeriod(rl, t, t->fireDate);
        }
        else if (t->interval <= 0 && !rearmed)
            InvalidateLocked(t, deferred);
    }
}

// Calls the mode's observers of the activity, in their order; one that is already being called
// (the activity came from a loop run inside its callout) is left out.
void NotifyObservers(OrvexCFRunLoop* rl, const std::string& mode, CFRunLoopActivity activity)
{
    // Works like FireTimers: pick and retain under the lock, call without it, then finish under
    // the lock. CFRunLoopRunInMode uses it before sleeping and on leaving.
    std::vector<OrvexCFRunLoopObserver*> due;
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto found = rl->modes.find(mode);
        if (found == rl->modes.end())
            return;
        for (OrvexCFRunLoopObserver* o : found->second.observers)
            if (o->valid && !o->firing && (o->activities & activity))
                due.push_back(o);
        // The sort is stable, so observers of equal order are called in the order they were added
        // to the mode.
        std::stable_sort(due.begin(), due.end(),
                         [](OrvexCFRunLoopObserver* a, OrvexCFRunLoopObserver* b)
                         { return a->order < b->order; });
        for (OrvexCFRunLoopObserver* o : due)
        {
            o->firing = true;
            o->Retain();
        }
    }
    for (OrvexCFRunLoopObserver* o : due)
    {
        Deferred deferred;
        // Balances the Retain above, once the lock is free again.
        deferred.Release(o);
        CFRunLoopObserverCallBack callout;
        void* info;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (!StillInMode(rl, mode, o))
            {
                o->firing = false;
                continue;
            }
            callout = o->callout;
            info = o->context.info;
        }
        if (o->handler)
            o->handler(o, activity);
        else if (callout)
            callout(o, activity, info);
        std::lock_guard<std::mutex> guard(Lock());
        o->firing = false;
        // An observer created without repeats is invalidated after its first call, which also
        // takes it out of its other modes.
        if (!o->repeats)
            InvalidateLocked(o, deferred);
    }
}

// Runs the queued functions that match the mode, oldest first, and tells whether there were any.
bool PerformCalls(OrvexCFRunLoop* rl, const std::string& mode)
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> guard(Lock());
        for (auto it = rl->calls.begin(); it != rl->calls.end();)
        {
            if (rl->CallMatches(*it, mode))
            {
                // The matching calls leave the queue before the first one runs. A call queued by
                // one of them therefore waits for the next pass instead of extending this one, and
                // a nested run cannot perform the same call twice.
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

// Performs the signalled sources of the mode by rising order. The result is true when any were
// picked, which CFRunLoopRunInMode counts as a source handled.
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
            // Cleared before perform is called, so a signal that arrives during the callback is
            // kept for the next pass.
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
            // An earlier source's callback may have invalidated this one; perform then stays null
            // and only the reference is given back.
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

// Accepts one string or an array of strings and skips other elements. Anything else, null
// included, gives an empty list, and PerformLater then queues nothing.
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

// The common path of queued functions and blocks. An unknown loop, an empty mode list or an empty
// function is ignored.
void PerformLater(CFRunLoopRef rl, CFTypeRef mode, std::function<void()> function)
{
    OrvexCFRunLoop* loop = Loop(rl);
    std::vector<std::string> modes = ModeNames(mode);
    if (!loop || modes.empty() || !function)
        return;
    std::lock_guard<std::mutex> guard(Lock());
    loop->calls.push_back({std::move(modes), std::move(function)});
    // The flag keeps a loop that is between passes from going to sleep, and the write ends a sleep
    // already under way.
    loop->wakeUpPending = true;
    Wake(loop);
}

OrvexCFRunLoopTimer* NewTimer(CFAbsoluteTime fireDate, CFTimeInterval interval, CFIndex order)
{
    OrvexCFRunLoopTimer* t = new OrvexCFRunLoopTimer;
    t->fireDate = fireDate;
    // Zero, negative and NaN intervals all become 0, which the rest of the code reads as "fires
    // once".
    t->interval = interval > 0 ? interval : 0;
    t->order = order;
    return t;
}

OrvexCFRunLoopObserver* NewObserver(CFOptionFlags activities, Boolean repeats, CFIndex order)
{
    OrvexCFRunLoopObserver* o = new OrvexCFRunLoopObserver;
    o->activities = activities;
    o->repeats = repeats;
    o->order = order;
    return o;
}
} // namespace

// Takes out whatever the loop still holds and drops its references. The main loop is immortal, so
// this concerns the loops of other threads.
OrvexCFRunLoop::~OrvexCFRunLoop()
{
    Deferred deferred;
    std::lock_guard<std::mutex> guard(Lock());
    auto drop = [&](Items& items, const std::string* mode)
    {
        LeaveAll<OrvexCFRunLoopTimer>(this, items, mode, deferred);
        LeaveAll<OrvexCFRunLoopSource>(this, items, mode, deferred);
        LeaveAll<OrvexCFRunLoopObserver>(this, items, mode, deferred);
    };
    // The common set goes without a name, so a source hears cancel only for the modes it had
    // really joined.
    drop(common, nullptr);
    for (auto& m : modes)
        drop(m.second, &m.first);
    if (wakeFd >= 0)
        close(wakeFd);
}

extern "C"
{
    const CFRunLoopMode kCFRunLoopDefaultMode = OrvexCFStringMakeConstant(kDefaultModeName);
    const CFRunLoopMode kCFRunLoopCommonModes = OrvexCFStringMakeConstant(kCommonModesName);

    CFTypeID CFRunLoopGetTypeID(void)
    {
        return RunLoopType();
    }

    // Creates the loop of the calling thread on first use and keeps it in thread-local storage.
    // The main thread shares the instance that CFRunLoopGetMain returns, hence the lock in that
    // case; another thread's new loop is not yet known to anyone else.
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

    // Runs the default mode until it is stopped or has nothing left to wait for. A time-out, which
    // comes after the limit used in CFRunLoopRunInMode, just starts another run.
    void CFRunLoopRun(void)
    {
        CFRunLoopRunResult result;
        do
            result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1.0e10, false);
        while (result != kCFRunLoopRunStopped && result != kCFRunLoopRunFinished);
    }

    // Runs the calling thread's loop in one mode. Each pass fires timers, performs queued calls
    // and sources, checks for a reason to return, tells the observers and sleeps until something
    // is due. Callouts may call it again, which nests another run on the same loop.
    CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode modeName, CFTimeInterval seconds,
                                          Boolean returnAfterSourceHandled)
    {
        OrvexCFRunLoop* rl = CFRunLoopGetCurrent();
        std::string mode = OrvexCF::ToUTF8(modeName);
        if (mode.empty() || mode == kCommonModesName)
            return kCFRunLoopRunFinished;
        typedef std::chrono::steady_clock Steady;
        // With a clock that counts nanoseconds in 64 bits, the 1.0e10 s that CFRunLoopRun passes
        // would be 1e19, above the maximum of about 9.2e18; the limit gives 1e18.
        const double limit = 1.0e9; // about 30 years: "forever" without overflowing the clock
        Steady::time_point deadline =
            Steady::now() +
            std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(
                std::isnan(seconds) ? 0.0 : std::min(seconds, limit)));
        OrvexCFRunLoop::Run run;
        run.mode = mode;
        {
            std::lock_guard<std::mutex> guard(Lock());
            // With nothing to wait for, the run ends before it starts and observers hear nothing
            // of it.
            if (IsEmptyLocked(rl, mode))
                return kCFRunLoopRunFinished;
            rl->runs.push_back(&run);
        }
        CFRunLoopRunResult result = 0;
        for (;;)
        {
            FireTimers(rl, mode);
            bool handled = PerformCalls(rl, mode);
            // PerformSources stands first so that it runs even when calls were handled; the other
            // way round, || would skip it. Timers do not count as handled.
            handled = PerformSources(rl, mode) || handled;
            {
                // The first reason that applies becomes the result, so a handled source is
                // reported even if the run was also stopped or its time is up. With seconds at 0
                // the deadline is already reached, which makes exactly one pass without sleep.
                std::lock_guard<std::mutex> guard(Lock());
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
                    // The entry points into this stack frame, so it must be gone before the
                    // function returns.
                    rl->runs.erase(std::find(rl->runs.begin(), rl->runs.end(), &run));
                    break;
                }
            }
            // The pass is over: its observers (the window server's drawing) see it before the
            // loop sleeps or starts the next pass.
            NotifyObservers(rl, mode, kCFRunLoopBeforeWaiting);
            // The lock is held from the check for work until waiting is set. Whoever adds a timer
            // under the lock therefore either is seen by the check or finds waiting true and wakes
            // the loop.
            std::unique_lock<std::mutex> lock(Lock());
            CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
            CFAbsoluteTime nextFire;
            if (!rl->wakeUpPending && !run.stopped && !HasWorkLocked(rl, mode, now, &nextFire))
            {
                Steady::time_point until = deadline;
                if (nextFire < HUGE_VAL)
                {
                    // Timer dates follow CFAbsoluteTime while the sleep uses the steady clock, so
                    // the distance to the next firing is carried over, not the date. The earlier
                    // of it and the deadline ends the sleep.
                    double wait = std::min(std::max(nextFire - now, 0.0), limit);
                    until = std::min(until,
                                     Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                         std::chrono::duration<double>(wait)));
                }
                rl->waiting = true;
                lock.unlock();
                Sleep(rl, until);
                lock.lock();
                rl->waiting = false;
            }
            // The request has been met by reaching the next pass. If the flag prevented the sleep,
            // the counter was not read and the next sleep ends early, which costs one extra pass.
            rl->wakeUpPending = false;
        }
        // Sent after the entry was removed, so an exit observer that asks for the current mode
        // gets the enclosing run's mode, or null.
        NotifyObservers(rl, mode, kCFRunLoopExit);
        return result;
    }

    // Marks the innermost run only. The run returns after its current pass, and the wake ends a
    // sleep it may be in. With no run in progress there is nothing to mark, and a later run is not
    // stopped by it.
    void CFRunLoopStop(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        if (!loop->runs.empty())
            loop->runs.back()->stopped = true;
        Wake(loop);
    }

    // Takes no lock. The flag covers a loop that has not yet checked whether to sleep, and the
    // counter covers one that has checked or is already asleep.
    void CFRunLoopWakeUp(CFRunLoopRef rl)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        if (!loop)
            return;
        loop->wakeUpPending = true;
        Wake(loop);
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
            // Copied under the lock, because the entry lives on the running thread's stack and may
            // vanish once the lock is released.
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
        // The set merges the common modes with those that have sets, so a name in both appears
        // once. The strings are made after the unlock.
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
            // The array keeps its own reference through kCFTypeArrayCallBacks, so the one from
            // MakeString is given back.
            CFArrayAppendValue(array, s);
            CFRelease(s);
        }
        return array;
    }

    // Makes a mode common and gives it the items added to the common modes so far. A mode that is
    // already common is left as it is, and there is no call here that makes it uncommon again.
    void CFRunLoopAddCommonMode(CFRunLoopRef rl, CFRunLoopMode modeName)
    {
        OrvexCFRunLoop* loop = Loop(rl);
        std::string mode = OrvexCF::ToUTF8(modeName);
        if (!loop || mode.empty() || mode == kCommonModesName)
            return;
        Deferred deferred;
        std::lock_guard<std::mutex> guard(Lock());
        auto inserted = loop->commonModes.insert(mode);
        if (!inserted.second)
            return;
        // Elements of a std::set stay in place, so the pointer holds while the items join.
        const std::string* name = &*inserted.first;
        // The mode may have items of its own already; Join passes over those it finds there.
        OrvexCFRunLoop::Items& items = loop->modes[mode];
        for (OrvexCFRunLoopTimer* t : loop->common.timers)
            Join(loop, items, t, name, deferred);
        for (OrvexCFRunLoopSource* s : loop->common.sources)
            Join(loop, items, s, name, deferred);
        for (OrvexCFRunLoopObserver* o : loop->common.observers)
            Join(loop, items, o, name, deferred);
        WakeIfWaiting(loop);
    }

    void CFRunLoopPerformFunction(CFRunLoopRef rl, CFTypeRef mode, void (*fn)(void* info),
                                  void* info)
    {
        // Tested here because the lambda around a null function would no longer look empty to
        // PerformLater.
        if (fn)
            PerformLater(rl, mode, [fn, info] { fn(info); });
    }

    CFTypeID CFRunLoopTimerGetTypeID(void)
    {
        return OrvexCFRunLoopTimer::Type();
    }

    CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate,
                                           CFTimeInterval interval, CFOptionFlags, CFIndex order,
                                           CFRunLoopTimerCallBack callout,
                                           CFRunLoopTimerContext* context)
    {
        OrvexCFRunLoopTimer* t = NewTimer(fireDate, interval, order);
        t->callout = callout;
        TakeContext(t, context);
        return t;
    }

    void CFRunLoopAddTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        ChangeMembership<OrvexCFRunLoopTimer>(rl, timer, mode, &AddLocked<OrvexCFRunLoopTimer>);
    }

    void CFRunLoopRemoveTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        ChangeMembership<OrvexCFRunLoopTimer>(rl, timer, mode, &RemoveLocked<OrvexCFRunLoopTimer>);
    }

    Boolean CFRunLoopContainsTimer(CFRunLoopRef rl, CFRunLoopTimerRef timer, CFRunLoopMode mode)
    {
        return ContainsMember<OrvexCFRunLoopTimer>(rl, timer, mode);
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
        // 0 means "none found yet" during the search and "no timer" as the answer, the same as for
        // an unknown loop or mode.
        CFAbsoluteTime next = 0;
        for (OrvexCFRunLoopTimer* t : found->second.timers)
            if (t->valid && (next == 0 || t->fireDate < next))
                next = t->fireDate;
        return next;
    }

    void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
    {
        InvalidateMember<OrvexCFRunLoopTimer>(timer);
    }

    Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
    {
        return MemberIsValid<OrvexCFRunLoopTimer>(timer);
    }

    CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Member<OrvexCFRunLoopTimer>(timer);
        if (!t)
            return 0;
        std::lock_guard<std::mutex> guard(Lock());
        return t->fireDate;
    }

    // Has no effect on an invalid timer. From within the timer's own callout, only a date later
    // than the one that just fired counts as re-arming; otherwise FireTimers computes the next
    // date or invalidates the timer.
    void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer, CFAbsoluteTime fireDate)
    {
        OrvexCFRunLoopTimer* t = Member<OrvexCFRunLoopTimer>(timer);
        if (!t)
            return;
        std::lock_guard<std::mutex> guard(Lock());
        if (!t->valid)
            return;
        t->fireDate = fireDate;
        // The loop may be asleep until the old date and has to work out its sleep again.
        if (t->loop)
            WakeIfWaiting(t->loop);
    }

    CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Member<OrvexCFRunLoopTimer>(timer);
        return t ? t->interval : 0;
    }

    Boolean CFRunLoopTimerDoesRepeat(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Member<OrvexCFRunLoopTimer>(timer);
        return t && t->interval > 0;
    }

    CFIndex CFRunLoopTimerGetOrder(CFRunLoopTimerRef timer)
    {
        OrvexCFRunLoopTimer* t = Member<OrvexCFRunLoopTimer>(timer);
        return t ? t->order : 0;
    }

    void CFRunLoopTimerGetContext(CFRunLoopTimerRef timer, CFRunLoopTimerContext* context)
    {
        GetMemberContext<OrvexCFRunLoopTimer>(timer, context);
    }

    CFTypeID CFRunLoopSourceGetTypeID(void)
    {
        return OrvexCFRunLoopSource::Type();
    }

    CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef, CFIndex order,
                                             CFRunLoopSourceContext* context)
    {
        // Only version 0 of the context is accepted, since its fields are read in that layout.
        if (!context || context->version != 0)
            return nullptr;
        OrvexCFRunLoopSource* s = new OrvexCFRunLoopSource;
        s->order = order;
        TakeContext(s, context);
        return s;
    }

    void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode)
    {
        ChangeMembership<OrvexCFRunLoopSource>(rl, source, mode, &AddLocked<OrvexCFRunLoopSource>);
    }

    void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode)
    {
        ChangeMembership<OrvexCFRunLoopSource>(rl, source, mode,
                                               &RemoveLocked<OrvexCFRunLoopSource>);
    }

    Boolean CFRunLoopContainsSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode)
    {
        return ContainsMember<OrvexCFRunLoopSource>(rl, source, mode);
    }

    // Only marks the source and does not wake the loop. A sleeping loop notices the mark when
    // something else ends its sleep, so callers on other threads follow with CFRunLoopWakeUp.
    void CFRunLoopSourceSignal(CFRunLoopSourceRef source)
    {
        OrvexCFRunLoopSource* s = Member<OrvexCFRunLoopSource>(source);
        if (!s)
            return;
        // No lock: any thread may signal (the performing pass checks the source is still valid).
        s->signalled = true;
    }

    void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source)
    {
        InvalidateMember<OrvexCFRunLoopSource>(source);
    }

    Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source)
    {
        return MemberIsValid<OrvexCFRunLoopSource>(source);
    }

    CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source)
    {
        OrvexCFRunLoopSource* s = Member<OrvexCFRunLoopSource>(source);
        return s ? s->order : 0;
    }

    void CFRunLoopSourceGetContext(CFRunLoopSourceRef source, CFRunLoopSourceContext* context)
    {
        GetMemberContext<OrvexCFRunLoopSource>(source, context);
    }

    CFTypeID CFRunLoopObserverGetTypeID(void)
    {
        return OrvexCFRunLoopObserver::Type();
    }

    CFRunLoopObserverRef CFRunLoopObserverCreate(CFAllocatorRef, CFOptionFlags activities,
                                                 Boolean repeats, CFIndex order,
                                                 CFRunLoopObserverCallBack callout,
                                                 CFRunLoopObserverContext* context)
    {
        OrvexCFRunLoopObserver* o = NewObserver(activities, repeats, order);
        o->callout = callout;
        TakeContext(o, context);
        return o;
    }

    void CFRunLoopAddObserver(CFRunLoopRef rl, CFRunLoopObserverRef observer, CFRunLoopMode mode)
    {
        ChangeMembership<OrvexCFRunLoopObserver>(rl, observer, mode,
                                                 &AddLocked<OrvexCFRunLoopObserver>);
    }

    void CFRunLoopRemoveObserver(CFRunLoopRef rl, CFRunLoopObserverRef observer, CFRunLoopMode mode)
    {
        ChangeMembership<OrvexCFRunLoopObserver>(rl, observer, mode,
                                                 &RemoveLocked<OrvexCFRunLoopObserver>);
    }

    Boolean CFRunLoopContainsObserver(CFRunLoopRef rl, CFRunLoopObserverRef observer,
                                      CFRunLoopMode mode)
    {
        return ContainsMember<OrvexCFRunLoopObserver>(rl, observer, mode);
    }

    void CFRunLoopObserverInvalidate(CFRunLoopObserverRef observer)
    {
        InvalidateMember<OrvexCFRunLoopObserver>(observer);
    }

    Boolean CFRunLoopObserverIsValid(CFRunLoopObserverRef observer)
    {
        return MemberIsValid<OrvexCFRunLoopObserver>(observer);
    }
}

void CFRunLoopPerformBlock(CFRunLoopRef rl, CFTypeRef mode, std::function<void()> block)
{
    PerformLater(rl, mode, std::move(block));
}

// Has no context: the state the handler needs is captured in the function object, which is
// destroyed with the timer and not when the timer is invalidated.
CFRunLoopTimerRef
CFRunLoopTimerCreateWithHandler(CFAllocatorRef, CFAbsoluteTime fireDate, CFTimeInterval interval,
                                CFOptionFlags, CFIndex order,
                                std::function<void(CFRunLoopTimerRef timer)> block)
{
    OrvexCFRunLoopTimer* t = NewTimer(fireDate, interval, order);
    t->handler = std::move(block);
    return t;
}

CFRunLoopObserverRef CFRunLoopObserverCreateWithHandler(
    CFAllocatorRef, CFOptionFlags activities, Boolean repeats, CFIndex order,
    std::function<void(CFRunLoopObserverRef observer, CFRunLoopActivity activity)> block)
{
    OrvexCFRunLoopObserver* o = NewObserver(activities, repeats, order);
    o->handler = std::move(block);
    return o;
}
