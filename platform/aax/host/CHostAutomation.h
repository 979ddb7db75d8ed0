#pragma once

// The host's automation delegate of one instance: its record of what the plug-in posts
// (registration, touch, set request, current value, release), with one entry per identifier the
// plug-in has named, kept in room made beforehand: an entry is never moved or removed, so its
// index names the parameter for good.
//
// Threads: inside a render call (while a CRenderCallScope lives on the calling thread) a post
// takes no lock and allocates nothing. What a parameter's state is (registered, touched, its
// latest set request and current value) is kept in its entry at once, so no amount of posts
// between two looks of the host loses it; the event log is fed through a bounded queue, and an
// event beyond the queue's room is lost from the log (and counted), as in a host's full queue.
// A post naming an identifier the host has no entry of yet travels whole through the queue,
// since only the host's threads make entries; so do later posts while such a one still waits,
// to keep their order. Every other operation runs on the host's other threads, which take turns
// under the record's lock and first record what the queue holds, in order.

#include "AAX_IHostAutomationDelegate.h"
#include "platform/aax/host/THostQueue.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace AAXHost
{

struct CAutomationEvent
{
    enum EKind
    {
        Register,
        Unregister,
        Touch,
        SetRequest,
        CurrentValue,
        ReleaseRequest
    };
    EKind kind;
    std::string id;
    double value;
};

class CHostAutomation : public AAX_IHostAutomationDelegate
{
public:
    // Marks the thread that makes it as inside a render call until it ends.
    class CRenderCallScope
    {
    public:
        CRenderCallScope();
        ~CRenderCallScope();
        CRenderCallScope(const CRenderCallScope&) = delete;
        CRenderCallScope& operator=(const CRenderCallScope&) = delete;

    private:
        const bool outer;
    };

    CHostAutomation();
    ~CHostAutomation() override;

    // The instance owns the record: reference counts only guard against misuse.
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    AAX_Result QueryInterface(AAX_CTypeID, void** out) override;
    AAX_Result RegisterParameter(AAX_CParamID id) override;
    AAX_Result UnregisterParameter(AAX_CParamID id) override;
    AAX_Result PostSetValueRequest(AAX_CParamID id, double value) const override;
    AAX_Result PostCurrentValue(AAX_CParamID id, double value) const override;
    AAX_Result PostTouchRequest(AAX_CParamID id) override;
    AAX_Result PostReleaseRequest(AAX_CParamID id) override;
    AAX_Result GetTouchState(AAX_CParamID id, AAX_CBoolean* touched) override;

    // The entry of a parameter the plug-in named (made for one it has not named yet, while there
    // is room); -1 when there is none.
    int32_t Resolve(const char* id);
    // What a call to the plug-in names the entry's parameter by: the address it registered with
    // while it is registered, else the identifier's text. Null for no entry.
    const char* IdentifierOf(int32_t entry) const;
    // The latest set request of each parameter asked to change since the last take, by the
    // entries they name: a later request replaces an earlier one not yet taken.
    std::vector<std::pair<int32_t, double>> TakeRequests();
    std::vector<CAutomationEvent> GetEvents() const;
    // Events posted inside render calls that the log lost to a full queue.
    size_t GetLostEvents() const;
    void ClearEvents();
    bool IsRegistered(const char* id) const;
    bool IsTouched(const char* id) const;
    bool GetPosted(const char* id, double& value) const;

    // Room for the identifiers a plug-in names, many more than a plug-in has parameters.
    static constexpr size_t kMaxEntries = 1024;
    // Room for the posts of render calls between two looks of the host: a mapped control change
    // posts three for each parameter it moves.
    static constexpr size_t kMaxQueued = 4096;

private:
    // The state is written inside render calls and by the host's threads alike.
    struct CEntry
    {
        std::string id;
        // The address the parameter registered with, while it is registered.
        std::atomic<const char*> registeredAs{nullptr};
        std::atomic<bool> registered{false};
        std::atomic<bool> touched{false};
        // The latest set request, waiting while requested is set: the value is written first.
        std::atomic<double> requestedValue{0.0};
        std::atomic<bool> requested{false};
        std::atomic<double> postedValue{0.0};
        std::atomic<bool> posted{false};
    };
    struct CLoggedEvent
    {
        CAutomationEvent::EKind kind;
        int32_t entry;
        double value;
    };
    // A post made inside a render call: the entry of its parameter or, for one the host has no
    // entry of yet, its identifier's text; the address it came with, which a registration keeps
    // (never read through here); and whether it still has to change the entry's state or only
    // goes to the log.
    struct CQueuedEvent
    {
        CAutomationEvent::EKind kind;
        int32_t entry;
        const char* address;
        char id[64];
        double value;
        bool applied;
    };

    int32_t Find(const char* id) const;
    int32_t Add(const char* id) const;
    AAX_Result Record(CAutomationEvent::EKind kind, AAX_CParamID id, double value) const;
    void TakeQueued() const;
    void Apply(CAutomationEvent::EKind kind, int32_t entry, const char* address,
               double value) const;
    void Log(CAutomationEvent::EKind kind, int32_t entry, double value) const;

    // Entries, their count and the queue are read inside render calls without the lock; the
    // rest is the lock's.
    mutable std::mutex lock;
    mutable std::vector<CEntry> entries;
    mutable std::atomic<int32_t> entryCount{0};
    // The entry Find found last by its address.
    mutable std::atomic<int32_t> lastFound{0};
    mutable THostQueue<CQueuedEvent> queued;
    mutable std::vector<CLoggedEvent> events;
    // Posts in the queue that still have to change an entry's state; only render calls add.
    mutable std::atomic<size_t> queuedStates{0};
    mutable std::atomic<size_t> lostEvents{0};
    // Set after an entry's request, cleared before the entries are looked through.
    mutable std::atomic<bool> requestsPending{false};
    uint32_t references = 1;
};

} // namespace AAXHost
