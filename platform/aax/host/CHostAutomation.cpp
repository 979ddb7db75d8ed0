/*
 * Records a plug-in's automation posts as per-parameter state plus an event log. The delegate
 * calls that post all end in Record, which branches on a thread-local flag: outside a render call
 * it locks, drains the queue, then applies and logs; inside one it applies at once if no queued
 * post still has a state to change, and otherwise leaves the whole change to the queue. TakeQueued
 * joins the two paths, so each function that takes the lock calls it before looking at entries or
 * events. The count of waiting state changes, queuedStates, is what keeps both paths in posting
 * order.
 */
#include "platform/aax/host/CHostAutomation.h"

#include "AAX_Errors.h"

#include <string.h>

namespace AAXHost
{

namespace
{

// Per thread, so while one thread renders, the others still take the locked path.
thread_local bool tInRenderCall = false;

bool IsTouchChange(CAutomationEvent::EKind kind)
{
    // Unregister belongs here because Apply clears the touched flag for it as well.
    return kind == CAutomationEvent::Touch || kind == CAutomationEvent::ReleaseRequest ||
           kind == CAutomationEvent::Unregister;
}

// A log of a long render with automation output would grow without bound: the latest events are
// kept.
constexpr size_t kMaxEvents = 100000;

} // namespace

CHostAutomation::CRenderCallScope::CRenderCallScope() : outer(tInRenderCall)
{
    // The earlier value is kept so that scopes can nest: when an inner scope ends it puts back
    // true, and only the outermost one returns the thread to false.
    tInRenderCall = true;
}

CHostAutomation::CRenderCallScope::~CRenderCallScope()
{
    tInRenderCall = outer;
}

// The entries are all made here and the vector keeps this size, because render calls index it
// without the lock and its atomics could not be moved anyway.
CHostAutomation::CHostAutomation() : entries(kMaxEntries), queued(kMaxQueued) {}

CHostAutomation::~CHostAutomation() = default;

AAX_Result CHostAutomation::QueryInterface(AAX_CTypeID, void** out)
{
    *out = nullptr;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result CHostAutomation::RegisterParameter(AAX_CParamID id)
{
    return Record(CAutomationEvent::Register, id, 0.0);
}

AAX_Result CHostAutomation::UnregisterParameter(AAX_CParamID id)
{
    return Record(CAutomationEvent::Unregister, id, 0.0);
}

AAX_Result CHostAutomation::PostSetValueRequest(AAX_CParamID id, double value) const
{
    return Record(CAutomationEvent::SetRequest, id, value);
}

AAX_Result CHostAutomation::PostCurrentValue(AAX_CParamID id, double value) const
{
    return Record(CAutomationEvent::CurrentValue, id, value);
}

AAX_Result CHostAutomation::PostTouchRequest(AAX_CParamID id)
{
    return Record(CAutomationEvent::Touch, id, 0.0);
}

AAX_Result CHostAutomation::PostReleaseRequest(AAX_CParamID id)
{
    return Record(CAutomationEvent::ReleaseRequest, id, 0.0);
}

AAX_Result CHostAutomation::GetTouchState(AAX_CParamID id, AAX_CBoolean* touched)
{
    if (id == nullptr || touched == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    // A render call must not wait for the lock, so it answers from the atomics and the queue;
    // other threads go through IsTouched, which drains the queue first.
    if (tInRenderCall)
    {
        // The entry holds the state unless a post still waits in the queue to change it: then
        // the latest such touch change there answers.
        const int32_t entry = Find(id);
        const bool found = queuedStates.load(std::memory_order_acquire) != 0 &&
                           queued.FindNewest(
                               [&](const CQueuedEvent& event)
                               {
                                   // An event queued with entry -1 is matched by its text, since
                                   // the host may have made the entry after the event was queued.
                                   // Events with an entry carry no text to compare.
                                   const bool names = event.entry >= 0 ? event.entry == entry
                                                                       : strcmp(event.id, id) == 0;
                                   // Applied events are passed over because their change is
                                   // already in the entry.
                                   if (!event.applied && names && IsTouchChange(event.kind))
                                   {
                                       *touched = event.kind == CAutomationEvent::Touch ? 1 : 0;
                                       return true;
                                   }
                                   return false;
                               });
        if (!found)
        {
            *touched = entry >= 0 && entries[size_t(entry)].touched.load() ? 1 : 0;
        }
        return AAX_SUCCESS;
    }
    *touched = IsTouched(id) ? 1 : 0;
    return AAX_SUCCESS;
}

int32_t CHostAutomation::Resolve(const char* id)
{
    if (id == nullptr)
    {
        return -1;
    }
    std::lock_guard<std::mutex> hold(lock);
    // Drained first, so that names waiting in the queue get their entries in the order they were
    // posted, ahead of this one.
    TakeQueued();
    const int32_t found = Find(id);
    return found >= 0 ? found : Add(id);
}

const char* CHostAutomation::IdentifierOf(int32_t entry) const
{
    if (entry < 0 || entry >= entryCount.load(std::memory_order_acquire))
    {
        return nullptr;
    }
    const CEntry& held = entries[size_t(entry)];
    const char* registered = held.registeredAs.load(std::memory_order_acquire);
    // Either pointer can be handed out without the lock: an entry's text is written once and its
    // entry stays in place.
    return registered != nullptr ? registered : held.id.c_str();
}

std::vector<std::pair<int32_t, double>> CHostAutomation::TakeRequests()
{
    std::vector<std::pair<int32_t, double>> taken;
    // Most looks find nothing: they take no lock.
    if (!queued.IsEmpty())
    {
        std::lock_guard<std::mutex> hold(lock);
        TakeQueued();
    }
    // Cleared before the look, so that a request made meanwhile is found now or next time.
    if (!requestsPending.exchange(false, std::memory_order_acq_rel))
    {
        return taken;
    }
    const int32_t count = entryCount.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        CEntry& entry = entries[size_t(i)];
        // The flag is cleared before the value is read. A request arriving between the two may be
        // returned now and again next time, but it is not lost; in the other order its flag could
        // be cleared with only the older value taken.
        if (entry.requested.exchange(false, std::memory_order_acq_rel))
        {
            taken.emplace_back(i, entry.requestedValue.load(std::memory_order_acquire));
        }
    }
    return taken;
}

std::vector<CAutomationEvent> CHostAutomation::GetEvents() const
{
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    std::vector<CAutomationEvent> listed;
    listed.reserve(events.size());
    for (const CLoggedEvent& event : events)
    {
        listed.push_back({event.kind, entries[size_t(event.entry)].id, event.value});
    }
    return listed;
}

size_t CHostAutomation::GetLostEvents() const
{
    return lostEvents.load(std::memory_order_relaxed);
}

void CHostAutomation::ClearEvents()
{
    std::lock_guard<std::mutex> hold(lock);
    // Posts made before the clear are drained so that they don't turn up in the log later. Their
    // state changes still take effect; only the log is emptied.
    TakeQueued();
    events.clear();
}

bool CHostAutomation::IsRegistered(const char* id) const
{
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    const int32_t entry = Find(id);
    return entry >= 0 && entries[size_t(entry)].registered.load();
}

bool CHostAutomation::IsTouched(const char* id) const
{
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    const int32_t entry = Find(id);
    return entry >= 0 && entries[size_t(entry)].touched.load();
}

bool CHostAutomation::GetPosted(const char* id, double& value) const
{
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    const int32_t entry = Find(id);
    // Nothing resets posted, so the last value stays readable after the parameter is unregistered.
    // When the answer is false, value is left as it was.
    if (entry < 0 || !entries[size_t(entry)].posted.load(std::memory_order_acquire))
    {
        return false;
    }
    value = entries[size_t(entry)].postedValue.load();
    return true;
}

// Inside render calls too: an entry's text is written before the count that publishes it, and
// never again.
int32_t CHostAutomation::Find(const char* id) const
{
    if (id == nullptr)
    {
        return -1;
    }
    const int32_t count = entryCount.load(std::memory_order_acquire);
    // A parameter that changes often is usually the one named last.
    const int32_t last = lastFound.load(std::memory_order_relaxed);
    // Compares addresses, not text, so the usual case costs one comparison. With no entries yet,
    // last is 0 and count is 0, and the test stops before reading one.
    if (last < count && entries[size_t(last)].registeredAs.load(std::memory_order_relaxed) == id)
    {
        return last;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (entries[size_t(i)].registeredAs.load(std::memory_order_relaxed) == id)
        {
            lastFound.store(i, std::memory_order_relaxed);
            return i;
        }
    }
    // Text is compared only when no registered address matches, as for an unregistered parameter
    // or a name held in the caller's own string.
    for (int32_t i = 0; i < count; ++i)
    {
        if (strcmp(entries[size_t(i)].id.c_str(), id) == 0)
        {
            return i;
        }
    }
    return -1;
}

// Under the lock: a new entry, or -1 without room.
int32_t CHostAutomation::Add(const char* id) const
{
    // Relaxed is enough, since the count changes only under the lock that the caller holds.
    const int32_t count = entryCount.load(std::memory_order_relaxed);
    if (size_t(count) == entries.size())
    {
        return -1;
    }
    entries[size_t(count)].id = id;
    entryCount.store(count + 1, std::memory_order_release);
    return count;
}

AAX_Result CHostAutomation::Record(CAutomationEvent::EKind kind, AAX_CParamID id,
                                   double value) const
{
    if (id == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (tInRenderCall)
    {
        CQueuedEvent event;
        event.kind = kind;
        event.entry = Find(id);
        event.address = id;
        event.value = value;
        // A known entry is not enough. Suppose Register and Touch of a new name are queued and the
        // host has drained only the first: the entry exists, but the touch still waits. A release
        // applied now would be undone when that touch is drained, so it has to queue behind it.
        event.applied = event.entry >= 0 && queuedStates.load(std::memory_order_acquire) == 0;
        if (event.applied)
        {
            Apply(kind, event.entry, id, value);
            // The state is already changed, so a full queue costs only the log line and the post
            // still succeeds.
            if (!queued.Push(event))
            {
                lostEvents.fetch_add(1, std::memory_order_relaxed);
            }
            return AAX_SUCCESS;
        }
        if (event.entry < 0)
        {
            // An identifier longer than any of a plug-in's is lost with its event.
            const size_t length = strlen(id);
            // The text must fit with its terminator: 63 characters pass, 64 do not.
            if (length >= sizeof event.id)
            {
                return AAX_ERROR_NULL_OBJECT;
            }
            memcpy(event.id, id, length + 1);
        }
        // Counted before the push, because the host may drain the event as soon as it is in the
        // queue; its decrement would otherwise come first and wrap the unsigned count below 0.
        queuedStates.fetch_add(1, std::memory_order_relaxed);
        if (!queued.Push(event))
        {
            queuedStates.fetch_sub(1, std::memory_order_relaxed);
            lostEvents.fetch_add(1, std::memory_order_relaxed);
            // Unlike the applied case above, the state change itself is lost here, so the caller
            // is told.
            return AAX_ERROR_NULL_OBJECT;
        }
        return AAX_SUCCESS;
    }
    std::lock_guard<std::mutex> hold(lock);
    // Earlier posts from render calls take effect before this one.
    TakeQueued();
    int32_t entry = Find(id);
    if (entry < 0)
    {
        entry = Add(id);
    }
    if (entry >= 0)
    {
        Apply(kind, entry, id, value);
        Log(kind, entry, value);
    }
    return AAX_SUCCESS;
}

// Under the lock. Each event leaves the queue once it has changed its entry, so that a look from
// inside a render call finds the change in one place or the other. Without room for another
// parameter the event is lost.
void CHostAutomation::TakeQueued() const
{
    while (const CQueuedEvent* event = queued.Front())
    {
        int32_t entry = event->entry;
        if (entry < 0)
        {
            // Found when an earlier event made it.
            entry = Find(event->id);
            if (entry < 0)
            {
                entry = Add(event->id);
            }
        }
        if (entry >= 0)
        {
            if (!event->applied)
            {
                Apply(event->kind, entry, event->address, event->value);
            }
            Log(event->kind, entry, event->value);
        }
        // Done even when no entry could be made; a count left above 0 would send every later
        // render post through the queue.
        if (!event->applied)
        {
            // The release pairs with the acquire loads in Record and GetTouchState: a render call
            // that reads 0 also sees the changes Apply made.
            queuedStates.fetch_sub(1, std::memory_order_release);
        }
        // Popped last, since event points into the queue and is read up to here.
        queued.Pop();
    }
}

// Inside render calls too: it changes only the entries' atomics.
void CHostAutomation::Apply(CAutomationEvent::EKind kind, int32_t entry, const char* address,
                            double value) const
{
    CEntry& held = entries[size_t(entry)];
    switch (kind)
    {
    case CAutomationEvent::Register:
        held.registered.store(true);
        // No other entry keeps the address: it is this parameter's now.
        for (int32_t i = 0; i < entryCount.load(std::memory_order_acquire); ++i)
        {
            if (entries[size_t(i)].registeredAs.load(std::memory_order_relaxed) == address)
            {
                entries[size_t(i)].registeredAs.store(nullptr, std::memory_order_relaxed);
            }
        }
        // Stored after the loop, which also clears this entry's own address when a parameter
        // registers again with the same one.
        held.registeredAs.store(address, std::memory_order_release);
        break;
    case CAutomationEvent::Unregister:
        // A pending set request and the last posted value are left in place; only registration,
        // touch and address end here.
        held.registered.store(false);
        held.touched.store(false);
        held.registeredAs.store(nullptr, std::memory_order_release);
        break;
    case CAutomationEvent::Touch:
        held.touched.store(true);
        break;
    case CAutomationEvent::ReleaseRequest:
        held.touched.store(false);
        break;
    case CAutomationEvent::SetRequest:
        held.requestedValue.store(value, std::memory_order_relaxed);
        held.requested.store(true, std::memory_order_release);
        // Set last: if it came before the entry's flag, TakeRequests could clear it, find nothing,
        // and leave the request waiting until another one is posted.
        requestsPending.store(true, std::memory_order_release);
        break;
    case CAutomationEvent::CurrentValue:
        held.postedValue.store(value, std::memory_order_relaxed);
        held.posted.store(true, std::memory_order_release);
        break;
    }
}

// Under the lock.
void CHostAutomation::Log(CAutomationEvent::EKind kind, int32_t entry, double value) const
{
    if (events.size() >= kMaxEvents)
    {
        // Drops the oldest half at once, so the costly shift comes once in 50000 events: at 100000
        // held, 50000 remain and the new one makes 50001. Events dropped here are not added to
        // lostEvents.
        events.erase(events.begin(), events.begin() + kMaxEvents / 2);
    }
    events.push_back({kind, entry, value});
}

} // namespace AAXHost
