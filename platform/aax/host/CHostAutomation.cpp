#include "platform/aax/host/CHostAutomation.h"

#include "AAX_Errors.h"

#include <string.h>

namespace AAXHost
{

namespace
{

thread_local bool tInRenderCall = false;

bool IsTouchChange(CAutomationEvent::EKind kind)
{
    return kind == CAutomationEvent::Touch || kind == CAutomationEvent::ReleaseRequest ||
           kind == CAutomationEvent::Unregister;
}

// A log of a long render with automation output would grow without bound: the latest events are
// kept.
constexpr size_t kMaxEvents = 100000;

} // namespace

CHostAutomation::CRenderCallScope::CRenderCallScope() : outer(tInRenderCall)
{
    tInRenderCall = true;
}

CHostAutomation::CRenderCallScope::~CRenderCallScope()
{
    tInRenderCall = outer;
}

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
    if (tInRenderCall)
    {
        // The latest touch change still queued, else the recorded state (which an event leaves
        // the queue only after it has changed).
        const int32_t entry = Find(id);
        const bool found = queued.FindNewest(
            [&](const CQueuedEvent& event)
            {
                const bool names =
                    event.entry >= 0 ? event.entry == entry : strcmp(event.id, id) == 0;
                if (names && IsTouchChange(event.kind))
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
    return registered != nullptr ? registered : held.id.c_str();
}

std::vector<std::pair<int32_t, double>> CHostAutomation::TakeRequests()
{
    std::vector<std::pair<int32_t, double>> taken;
    // Most looks find nothing: they take no lock.
    if (!requestsPending.load(std::memory_order_acquire) && queued.IsEmpty())
    {
        return taken;
    }
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    taken.swap(requests);
    requestsPending.store(false, std::memory_order_relaxed);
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

void CHostAutomation::ClearEvents()
{
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    events.clear();
}

bool CHostAutomation::IsRegistered(const char* id) const
{
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    const int32_t entry = Find(id);
    return entry >= 0 && entries[size_t(entry)].registered;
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
    if (entry < 0 || !entries[size_t(entry)].posted)
    {
        return false;
    }
    value = entries[size_t(entry)].postedValue;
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
        if (event.entry < 0)
        {
            // An identifier longer than any of a plug-in's is lost with its event.
            const size_t length = strlen(id);
            if (length >= sizeof event.id)
            {
                return AAX_ERROR_NULL_OBJECT;
            }
            memcpy(event.id, id, length + 1);
        }
        return queued.Push(event) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
    }
    std::lock_guard<std::mutex> hold(lock);
    TakeQueued();
    const int32_t entry = Find(id);
    Apply(kind, entry >= 0 ? entry : Add(id), id, value);
    return AAX_SUCCESS;
}

// Under the lock. Each event leaves the queue once it is recorded, so that a look from inside a
// render call finds it in one place or the other.
void CHostAutomation::TakeQueued() const
{
    while (const CQueuedEvent* event = queued.Front())
    {
        Apply(event->kind, event->entry >= 0 ? event->entry : Add(event->id), event->address,
              event->value);
        queued.Pop();
    }
}

// Under the lock. Without room for another parameter the event is lost.
void CHostAutomation::Apply(CAutomationEvent::EKind kind, int32_t entry, const char* address,
                            double value) const
{
    if (entry < 0)
    {
        return;
    }
    if (events.size() >= kMaxEvents)
    {
        events.erase(events.begin(), events.begin() + kMaxEvents / 2);
    }
    events.push_back({kind, entry, value});
    CEntry& held = entries[size_t(entry)];
    switch (kind)
    {
    case CAutomationEvent::Register:
        held.registered = true;
        // No other entry keeps the address: it is this parameter's now.
        for (int32_t i = 0; i < entryCount.load(std::memory_order_relaxed); ++i)
        {
            if (entries[size_t(i)].registeredAs.load(std::memory_order_relaxed) == address)
            {
                entries[size_t(i)].registeredAs.store(nullptr, std::memory_order_relaxed);
            }
        }
        held.registeredAs.store(address, std::memory_order_release);
        break;
    case CAutomationEvent::Unregister:
        held.registered = false;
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
        requests.emplace_back(entry, value);
        requestsPending.store(true, std::memory_order_release);
        break;
    case CAutomationEvent::CurrentValue:
        held.posted = true;
        held.postedValue = value;
        break;
    }
}

} // namespace AAXHost
