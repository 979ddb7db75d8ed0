#include "platform/aax/host/CHostInstance.h"

#include "AAX_Errors.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IHostAutomationDelegate.h"
#include "AAX_IHostController.h"
#include "AAX_SPlugInChunk.h"
#include "platform/aax/host/CHostBundle.h"

#include <string.h>

#include <thread>

namespace AAXHost
{

namespace
{

// A stored chunk handed back to the plug-in: the header is copied so that the data size always
// tells what the host really holds. A chunk shorter than its header is malformed.
AAX_Result CopyHeldChunk(const std::vector<unsigned char>& chunk, std::vector<unsigned char>& copy,
                         AAX_SPlugInChunk*& header)
{
    if (chunk.size() < AAX_kChunkHeaderSize)
    {
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    copy = chunk;
    header = reinterpret_cast<AAX_SPlugInChunk*>(copy.data());
    // A stored chunk whose header declares another data size than it holds was cut short or
    // damaged: it is not handed to the plug-in.
    if (header->size < 0 || size_t(header->size) != chunk.size() - AAX_kChunkHeaderSize)
    {
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    return AAX_SUCCESS;
}

// Set on a thread while it is inside a call of the render procedure: what the plug-in asks of
// the host there is answered without allocating (a host's audio thread allocates nothing).
thread_local bool tInRenderCall = false;

class CRenderCallScope
{
public:
    CRenderCallScope() : outer(tInRenderCall) { tInRenderCall = true; }
    ~CRenderCallScope() { tInRenderCall = outer; }
    CRenderCallScope(const CRenderCallScope&) = delete;
    CRenderCallScope& operator=(const CRenderCallScope&) = delete;

private:
    const bool outer;
};

// A lock for short sections that another thread holds only rarely: taken and given back without
// a call into the system while no other thread holds it.
class CShortLock
{
public:
    void lock()
    {
        while (held.exchange(true, std::memory_order_acquire))
        {
            while (held.load(std::memory_order_relaxed))
            {
                std::this_thread::yield();
            }
        }
    }
    void unlock() { held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held{false};
};

} // namespace

// Reference counts of the host's service objects only guard against misuse: the instance owns
// them and they live as long as it.
class CHostInstance::CController : public AAX_IHostController
{
public:
    explicit CController(CHostInstance& owner) : owner(owner) {}
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    AAX_Result QueryInterface(AAX_CTypeID, void** out) override
    {
        *out = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    }
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override
    {
        if (rate == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        *rate = owner.sampleRate;
        return AAX_SUCCESS;
    }
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override
    {
        if (format == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        *format = owner.inputFormat;
        return AAX_SUCCESS;
    }
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override
    {
        if (format == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        *format = owner.outputFormat;
        return AAX_SUCCESS;
    }
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        return owner.PostPacket(field, data, size);
    }
    AAX_Result SetSignalLatency(int32_t samples) override
    {
        owner.latency = samples;
        return AAX_SUCCESS;
    }
    AAX_Result GetSignalLatency(int32_t* samples) const override
    {
        if (samples == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        *samples = owner.latency;
        return AAX_SUCCESS;
    }
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override
    {
        std::lock_guard<std::mutex> hold(owner.transferLock);
        if (owner.transfers.empty() || port == nullptr || packet == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        *port = owner.transfers.front().first;
        *packet = owner.transfers.front().second;
        owner.transfers.erase(owner.transfers.begin());
        return AAX_SUCCESS;
    }
    ~CController() override = default;

private:
    CHostInstance& owner;
    uint32_t references = 1;
};

// The host's record of the plug-in's parameters, one entry per identifier the plug-in has named,
// kept in storage made beforehand: an entry is never moved or removed, so its index names the
// parameter for good. A parameter registers with its identifier's own storage, which lives as
// long as it is registered: a call that passes that same address is the parameter's without a
// look at the text.
class CHostInstance::CAutomation : public AAX_IHostAutomationDelegate
{
public:
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    AAX_Result QueryInterface(AAX_CTypeID, void** out) override
    {
        *out = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    }
    AAX_Result RegisterParameter(AAX_CParamID id) override
    {
        return Record(CAutomationEvent::Register, id, 0.0);
    }
    AAX_Result UnregisterParameter(AAX_CParamID id) override
    {
        return Record(CAutomationEvent::Unregister, id, 0.0);
    }
    AAX_Result PostSetValueRequest(AAX_CParamID id, double value) const override
    {
        return Record(CAutomationEvent::SetRequest, id, value);
    }
    AAX_Result PostCurrentValue(AAX_CParamID id, double value) const override
    {
        return Record(CAutomationEvent::CurrentValue, id, value);
    }
    AAX_Result PostTouchRequest(AAX_CParamID id) override
    {
        return Record(CAutomationEvent::Touch, id, 0.0);
    }
    AAX_Result PostReleaseRequest(AAX_CParamID id) override
    {
        return Record(CAutomationEvent::ReleaseRequest, id, 0.0);
    }
    AAX_Result GetTouchState(AAX_CParamID id, AAX_CBoolean* touched) override
    {
        if (id == nullptr || touched == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        std::lock_guard<CShortLock> hold(lock);
        const int32_t entry = Find(id);
        if (tInRenderCall)
        {
            // The latest queued change of the parameter's touch, else the recorded state.
            for (size_t i = queuedCount; i-- > 0;)
            {
                const CQueuedEvent& event = queued[i];
                if (Names(event, entry, id) && (event.kind == CAutomationEvent::Touch ||
                                                event.kind == CAutomationEvent::ReleaseRequest ||
                                                event.kind == CAutomationEvent::Unregister))
                {
                    *touched = event.kind == CAutomationEvent::Touch ? 1 : 0;
                    return AAX_SUCCESS;
                }
            }
        }
        else
        {
            TakeQueued();
        }
        *touched = entry >= 0 && entries[size_t(entry)].touched ? 1 : 0;
        return AAX_SUCCESS;
    }
    CAutomation() : entries(kMaxEntries), queued(kMaxQueued), queuedCount(0) {}
    ~CAutomation() override = default;

    // The entry of a parameter the plug-in named (made for one it has not named yet, while there
    // is room); -1 when there is none. Main thread.
    int32_t Resolve(const char* id)
    {
        if (id == nullptr)
        {
            return -1;
        }
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        const int32_t found = Find(id);
        return found >= 0 ? found : Add(id);
    }
    // What a call to the plug-in names the entry's parameter by: the address it registered
    // with while it is registered, else the identifier's text. Null for no entry.
    const char* IdentifierOf(int32_t entry) const
    {
        if (entry < 0 || entry >= entryCount.load(std::memory_order_acquire))
        {
            return nullptr;
        }
        const CEntry& held = entries[size_t(entry)];
        const char* registered = held.registeredAs.load(std::memory_order_acquire);
        return registered != nullptr ? registered : held.id.c_str();
    }

    // Set requests are kept in order; a later request for the same parameter does not replace an
    // earlier one, so every request is answered. The entries the requests name.
    std::vector<std::pair<int32_t, double>> TakeRequests()
    {
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        std::vector<std::pair<int32_t, double>> taken;
        taken.swap(requests);
        return taken;
    }
    std::vector<CAutomationEvent> GetEvents() const
    {
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        std::vector<CAutomationEvent> listed;
        listed.reserve(events.size());
        for (const CLoggedEvent& event : events)
        {
            listed.push_back({event.kind, entries[size_t(event.entry)].id, event.value});
        }
        return listed;
    }
    void ClearEvents()
    {
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        events.clear();
    }
    bool IsRegistered(const char* id) const
    {
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        const int32_t entry = Find(id);
        return entry >= 0 && entries[size_t(entry)].registered;
    }
    bool IsTouched(const char* id) const
    {
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        const int32_t entry = Find(id);
        return entry >= 0 && entries[size_t(entry)].touched;
    }
    bool GetPosted(const char* id, double& value) const
    {
        std::lock_guard<CShortLock> hold(lock);
        TakeQueued();
        const int32_t entry = Find(id);
        if (entry < 0 || !entries[size_t(entry)].posted)
        {
            return false;
        }
        value = entries[size_t(entry)].postedValue;
        return true;
    }

private:
    struct CEntry
    {
        std::string id;
        // The address the parameter registered with, while it is registered.
        std::atomic<const char*> registeredAs{nullptr};
        bool registered = false;
        bool touched = false;
        bool posted = false;
        double postedValue = 0.0;
    };
    struct CLoggedEvent
    {
        CAutomationEvent::EKind kind;
        int32_t entry;
        double value;
    };
    // An event recorded inside a render call, kept in storage made beforehand: the entry of its
    // parameter, or (for one the host has no entry of yet) its identifier.
    struct CQueuedEvent
    {
        CAutomationEvent::EKind kind;
        int32_t entry;
        char id[64];
        double value;
    };

    // The entry named by id (under the lock): first by the address a parameter registered with,
    // then by the text.
    int32_t Find(const char* id) const
    {
        if (id == nullptr)
        {
            return -1;
        }
        const int32_t count = entryCount.load(std::memory_order_relaxed);
        // A parameter that changes often is usually the one named last.
        if (lastFound < count &&
            entries[size_t(lastFound)].registeredAs.load(std::memory_order_relaxed) == id)
        {
            return lastFound;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            if (entries[size_t(i)].registeredAs.load(std::memory_order_relaxed) == id)
            {
                lastFound = i;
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
    // A new entry (under the lock, outside render calls); -1 without room.
    int32_t Add(const char* id) const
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
    static bool Names(const CQueuedEvent& event, int32_t entry, const char* id)
    {
        return event.entry >= 0 ? event.entry == entry : strcmp(event.id, id) == 0;
    }

    AAX_Result Record(CAutomationEvent::EKind kind, AAX_CParamID id, double value) const
    {
        if (id == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        std::lock_guard<CShortLock> hold(lock);
        if (tInRenderCall)
        {
            // Recorded on the main thread's next look. Beyond the queue's room (or with an
            // identifier longer than any of a plug-in's), the event is lost, as a full host
            // queue loses it.
            if (queuedCount == queued.size())
            {
                return AAX_ERROR_NULL_OBJECT;
            }
            CQueuedEvent& event = queued[queuedCount];
            event.kind = kind;
            event.entry = Find(id);
            event.value = value;
            if (event.entry < 0)
            {
                const size_t length = strlen(id);
                if (length >= sizeof event.id)
                {
                    return AAX_ERROR_NULL_OBJECT;
                }
                memcpy(event.id, id, length + 1);
            }
            ++queuedCount;
            return AAX_SUCCESS;
        }
        TakeQueued();
        const int32_t entry = Find(id);
        Apply(kind, entry >= 0 ? entry : Add(id), id, value);
        return AAX_SUCCESS;
    }

    // The events recorded inside render calls, in order (main thread, under the lock).
    void TakeQueued() const
    {
        for (size_t i = 0; i < queuedCount; ++i)
        {
            const CQueuedEvent& event = queued[i];
            Apply(event.kind, event.entry >= 0 ? event.entry : Add(event.id), event.id,
                  event.value);
        }
        queuedCount = 0;
    }

    void Apply(CAutomationEvent::EKind kind, int32_t entry, const char* id, double value) const
    {
        // Without room for another parameter the event is lost.
        if (entry < 0)
        {
            return;
        }
        // A long render with automation output would grow the log without bound: keep the
        // latest events only.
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
                if (entries[size_t(i)].registeredAs.load(std::memory_order_relaxed) == id)
                {
                    entries[size_t(i)].registeredAs.store(nullptr, std::memory_order_relaxed);
                }
            }
            held.registeredAs.store(id, std::memory_order_release);
            break;
        case CAutomationEvent::Unregister:
            held.registered = false;
            held.touched = false;
            held.registeredAs.store(nullptr, std::memory_order_release);
            break;
        case CAutomationEvent::Touch:
            held.touched = true;
            break;
        case CAutomationEvent::ReleaseRequest:
            held.touched = false;
            break;
        case CAutomationEvent::SetRequest:
            requests.emplace_back(entry, value);
            break;
        case CAutomationEvent::CurrentValue:
            held.posted = true;
            held.postedValue = value;
            break;
        }
    }

    static constexpr size_t kMaxEvents = 100000;
    // Room for the events of render calls between two looks of the main thread: a mapped
    // control change posts three per parameter it moves.
    static constexpr size_t kMaxQueued = 4096;
    // Room for the identifiers a plug-in names, many more than a plug-in has parameters.
    static constexpr size_t kMaxEntries = 1024;
    mutable CShortLock lock;
    mutable std::vector<CEntry> entries;
    mutable std::atomic<int32_t> entryCount{0};
    // The entry Find found last by its address (under the lock).
    mutable int32_t lastFound = 0;
    mutable std::vector<CLoggedEvent> events;
    mutable std::vector<std::pair<int32_t, double>> requests;
    mutable std::vector<CQueuedEvent> queued;
    mutable size_t queuedCount;
    uint32_t references = 1;
};

class CHostInstance::CHostObject : public AAX_IUnknown
{
public:
    CHostObject(CController& controller, CAutomation& automation)
        : controller(controller), automation(automation)
    {
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    AAX_Result QueryInterface(AAX_CTypeID id, void** out) override
    {
        if (out == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        if (id == kAAX_IID_HostController)
        {
            controller.AddRef();
            *out = static_cast<AAX_IHostController*>(&controller);
            return AAX_SUCCESS;
        }
        if (id == kAAX_IID_HostAutomationDelegate)
        {
            automation.AddRef();
            *out = static_cast<AAX_IHostAutomationDelegate*>(&automation);
            return AAX_SUCCESS;
        }
        *out = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    }
    ~CHostObject() override = default;

private:
    CController& controller;
    CAutomation& automation;
    uint32_t references = 1;
};

// A MIDI node: the input node's buffer holds the packets queued for the current call; the output
// node collects what the plug-in posts.
class CHostInstance::CMIDINode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override
    {
        stream.count = uint32_t(current.size());
        stream.packets = current.empty() ? nullptr : current.data();
        return &stream;
    }
    CMIDINode() { posted.reserve(kPostedRoom); }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override
    {
        if (packet == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        std::lock_guard<std::mutex> hold(lock);
        // Inside a render call the packets go into the room made beforehand; beyond it they are
        // lost, as in a host's full output buffer.
        if (tInRenderCall && posted.size() == posted.capacity())
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        posted.push_back(*packet);
        return AAX_SUCCESS;
    }

    void Queue(const AAX_CMidiPacket& packet)
    {
        std::lock_guard<std::mutex> hold(lock);
        queued.push_back(packet);
        anyQueued.store(true, std::memory_order_release);
    }
    // At the start of a render call: the queued packets become the node's buffer. A call without
    // queued packets takes no lock.
    void BeginCall()
    {
        if (!anyQueued.load(std::memory_order_acquire))
        {
            return;
        }
        std::lock_guard<std::mutex> hold(lock);
        current.swap(queued);
        queued.clear();
        anyQueued.store(false, std::memory_order_relaxed);
    }
    void EndCall() { current.clear(); }
    std::vector<AAX_CMidiPacket> TakePosted()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<AAX_CMidiPacket> taken;
        taken.swap(posted);
        posted.reserve(kPostedRoom);
        return taken;
    }

private:
    static constexpr size_t kPostedRoom = 1024;
    std::mutex lock;
    std::atomic<bool> anyQueued{false};
    std::vector<AAX_CMidiPacket> queued;
    std::vector<AAX_CMidiPacket> current;
    std::vector<AAX_CMidiPacket> posted;
    AAX_CMidiStream stream{0, nullptr};
};

class CHostInstance::CViewContainer : public AAX_IViewContainer
{
public:
    CViewContainer(void* view, AAX_EViewContainer_Type type, std::vector<AAX_Point>& sizes)
        : sizes(sizes), view(view), type(type)
    {
    }
    AAX_EViewContainer_Type GetType() override { return type; }
    void* GetPtr() override { return view; }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        sizes.push_back(size);
        return AAX_SUCCESS;
    }

private:
    std::vector<AAX_Point>& sizes;
    void* view;
    AAX_EViewContainer_Type type;
};

CHostInstance::CHostInstance(const CHostBundle& bundle, int effectIndex, int componentIndex)
    : bundle(bundle), component(nullptr), effect(nullptr), sampleRate(44100.0),
      inputFormat(AAX_eStemFormat_None), outputFormat(AAX_eStemFormat_None), latency(0),
      maxBlockLength(8192), controller(), automation(), midiIn(std::make_unique<CMIDINode>()),
      midiOut(std::make_unique<CMIDINode>()), parameters(nullptr), gui(nullptr), bufferLength(0)
{
    controller = std::make_unique<CController>(*this);
    automation = std::make_unique<CAutomation>();
    hostObject = std::make_unique<CHostObject>(*controller, *automation);
    if (const CHostCollection::CEffect* found = bundle.GetEffect(effectIndex))
    {
        effect = found->descriptor;
        const auto& components = effect->GetComponents();
        if (componentIndex >= 0 && componentIndex < int(components.size()))
        {
            component = components[size_t(componentIndex)];
            inputFormat =
                component->GetProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_None);
            outputFormat =
                component->GetProperty(AAX_eProperty_OutputStemFormat, AAX_eStemFormat_None);
        }
    }
}

CHostInstance::~CHostInstance()
{
    Destroy();
}

void CHostInstance::SetStemFormats(AAX_EStemFormat input, AAX_EStemFormat output)
{
    inputFormat = input;
    outputFormat = output;
}

int CHostInstance::GetInputChannelCount() const
{
    return AAX_StemFormatChannelCount(inputFormat);
}

int CHostInstance::GetOutputChannelCount() const
{
    return AAX_StemFormatChannelCount(outputFormat);
}

int32_t CHostInstance::GetLatency() const
{
    return latency;
}

bool CHostInstance::Create(std::string& error)
{
    Destroy();
    if (!bundle.IsLoaded() || effect == nullptr || component == nullptr)
    {
        error = "the bundle has no such effect component";
        return false;
    }
    if (component->GetProcessProc() == nullptr)
    {
        error = "the effect has no render procedure";
        return false;
    }
    auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
        effect->GetProcPtr(kAAX_ProcPtrID_Create_EffectParameters));
    if (create == nullptr)
    {
        error = "the effect has no effect-parameters procedure";
        return false;
    }

    // The field block: private data is zero until the plug-in posts to it.
    fieldBlock.assign(size_t(component->GetFieldBlockSize()), nullptr);
    privateFields.clear();
    for (const auto& field : component->GetFields())
    {
        if (field.kind == EFieldKind::PrivateData)
        {
            const size_t size = size_t(field.size);
            privateFields.push_back({field.index, std::vector<unsigned char>(size),
                                     std::vector<unsigned char>(size), 0});
        }
    }
    for (auto& field : privateFields)
    {
        fieldBlock[size_t(field.index)] = field.bytes.data();
    }
    // Sized here, so that rendering allocates nothing.
    inputPointers.assign(size_t(GetInputChannelCount()), nullptr);
    outputPointers.assign(size_t(GetOutputChannelCount()), nullptr);
    BindFields();

    parameters = create();
    if (parameters == nullptr)
    {
        error = "the plug-in could not create an instance";
        return false;
    }
    for (auto& field : privateFields)
    {
        parameters->ResetFieldData(field.index, field.bytes.data(), uint32_t(field.bytes.size()));
    }
    const AAX_Result initialized = parameters->Initialize(hostObject.get());
    if (initialized != AAX_SUCCESS)
    {
        error =
            "the plug-in failed to initialise an instance (" + std::to_string(initialized) + ")";
        Destroy();
        return false;
    }
    AnnounceMaxBlockLength();
    return true;
}

void CHostInstance::SetMaxBlockLength(int32_t length)
{
    maxBlockLength = length < 1 ? 1 : (length > kLargestBlock ? kLargestBlock : length);
    AnnounceMaxBlockLength();
}

void CHostInstance::AnnounceMaxBlockLength()
{
    if (parameters != nullptr)
    {
        parameters->NotificationReceived(kAAX_Notification_MaxBufferLength, &maxBlockLength,
                                         uint32_t(sizeof maxBlockLength));
    }
}

void CHostInstance::Destroy()
{
    CloseGUI();
    if (parameters != nullptr)
    {
        parameters->Uninitialize();
        parameters->Release();
        parameters = nullptr;
    }
    std::lock_guard<std::mutex> hold(packetLock);
    for (auto& field : privateFields)
    {
        field.pendingSize = 0;
    }
    packetsPending.store(false);
}

AAX_Result CHostInstance::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    if (data == nullptr && size != 0)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    for (auto& mine : privateFields)
    {
        if (mine.index == field)
        {
            if (size > mine.bytes.size())
            {
                return AAX_ERROR_INVALID_FIELD_INDEX;
            }
            if (size == 0)
            {
                return AAX_SUCCESS;
            }
            // Packets to one field are laid over each other in order, into room made with the
            // field: the render call copies what they wrote, allocating and freeing nothing.
            std::lock_guard<std::mutex> hold(packetLock);
            memcpy(mine.pending.data(), data, size);
            mine.pendingSize = size > mine.pendingSize ? size : mine.pendingSize;
            packetsPending.store(true, std::memory_order_release);
            return AAX_SUCCESS;
        }
    }
    return AAX_ERROR_INVALID_FIELD_INDEX;
}

void CHostInstance::ApplyPendingPackets()
{
    // Most render calls find nothing posted: they take no lock.
    if (!packetsPending.load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard<std::mutex> hold(packetLock);
    for (auto& field : privateFields)
    {
        if (field.pendingSize != 0)
        {
            memcpy(field.bytes.data(), field.pending.data(), field.pendingSize);
            field.pendingSize = 0;
        }
    }
    packetsPending.store(false, std::memory_order_relaxed);
}

AAX_Result CHostInstance::SetParameterNormalized(const char* id, double normalizedValue)
{
    if (parameters == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    const AAX_Result result = parameters->UpdateParameterNormalizedValue(
        id, normalizedValue, AAX_eUpdateSource_Unspecified);
    if (result != AAX_SUCCESS)
    {
        return result;
    }
    return parameters->GenerateCoefficients();
}

int32_t CHostInstance::FindParameter(const char* id)
{
    return automation->Resolve(id);
}

AAX_Result CHostInstance::SetParameterNormalized(int32_t parameter, double normalizedValue)
{
    const char* id = automation->IdentifierOf(parameter);
    if (parameters == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (id == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    const AAX_Result result = parameters->UpdateParameterNormalizedValue(
        id, normalizedValue, AAX_eUpdateSource_Unspecified);
    if (result != AAX_SUCCESS)
    {
        return result;
    }
    return parameters->GenerateCoefficients();
}

int CHostInstance::DeliverAutomation()
{
    if (parameters == nullptr)
    {
        return 0;
    }
    int delivered = 0;
    // Answering a request may make the plug-in ask again (a framework listener reacting to the
    // change): keep going until the queue stays empty, within reason.
    for (int round = 0; round < 16; ++round)
    {
        auto requests = automation->TakeRequests();
        if (requests.empty())
        {
            break;
        }
        for (const auto& request : requests)
        {
            parameters->UpdateParameterNormalizedValue(automation->IdentifierOf(request.first),
                                                       request.second,
                                                       AAX_eUpdateSource_Unspecified);
            ++delivered;
        }
        parameters->GenerateCoefficients();
    }
    return delivered;
}

std::vector<CAutomationEvent> CHostInstance::GetAutomationEvents() const
{
    return automation->GetEvents();
}

void CHostInstance::ClearAutomationEvents()
{
    automation->ClearEvents();
}

bool CHostInstance::IsRegistered(const char* id) const
{
    return automation->IsRegistered(id);
}

bool CHostInstance::IsTouched(const char* id) const
{
    return automation->IsTouched(id);
}

bool CHostInstance::GetPostedValue(const char* id, double& normalizedValue) const
{
    return automation->GetPosted(id, normalizedValue);
}

void CHostInstance::QueueMIDIInput(const AAX_CMidiPacket& packet)
{
    midiIn->Queue(packet);
}

std::vector<AAX_CMidiPacket> CHostInstance::TakeMIDIOutput()
{
    return midiOut->TakePosted();
}

void CHostInstance::QueueMIDITransfer(AAX_CFieldIndex port, const AAX_CMidiPacket& packet)
{
    std::lock_guard<std::mutex> hold(transferLock);
    transfers.emplace_back(port, packet);
}

void CHostInstance::BindFields()
{
    for (const auto& field : component->GetFields())
    {
        void*& slot = fieldBlock[size_t(field.index)];
        switch (field.kind)
        {
        case EFieldKind::PrivateData:
            break;
        case EFieldKind::AudioIn:
            slot = inputPointers.data();
            break;
        case EFieldKind::AudioOut:
            slot = outputPointers.data();
            break;
        case EFieldKind::AudioBufferLength:
            slot = &bufferLength;
            break;
        case EFieldKind::MIDINode:
            slot = field.midiType == AAX_eMIDINodeType_LocalInput
                       ? static_cast<AAX_IMIDINode*>(midiIn.get())
                       : static_cast<AAX_IMIDINode*>(midiOut.get());
            break;
        }
    }
}

void CHostInstance::PrepareFields(const float* const* inputs, float* const* outputs, int32_t length)
{
    ApplyPendingPackets();
    midiIn->BeginCall();
    bufferLength = length;
    // The slots point at these lists since Create: only the buffers change from call to call.
    const size_t inputCount = inputPointers.size();
    const size_t outputCount = outputPointers.size();
    for (size_t c = 0; c < inputCount; ++c)
    {
        // The interface's input buffers are writable float pointers; the plug-in only reads them.
        inputPointers[c] = const_cast<float*>(inputs[c]);
    }
    for (size_t c = 0; c < outputCount; ++c)
    {
        outputPointers[c] = outputs[c];
    }
}

void CHostInstance::Render(const float* const* inputs, float* const* outputs, int32_t length)
{
    // RenderTargets for this instance alone, without its list of blocks.
    if (parameters != nullptr && component != nullptr)
    {
        PrepareFields(inputs, outputs, length);
        const AAX_CProcessProc proc = component->GetProcessProc();
        if (proc != nullptr)
        {
            void** block = fieldBlock.data();
            const CRenderCallScope scope;
            proc(&block, &block + 1);
        }
    }
    midiIn->EndCall();
}

void CHostInstance::RenderTogether(const std::vector<CRenderTarget>& targets, int32_t length)
{
    // The field block list lives on the stack for the usual few instances.
    constexpr size_t onStack = 16;
    void** stackBlocks[onStack];
    std::vector<void**> heapBlocks(targets.size() > onStack ? targets.size() : 0);
    void*** blocks = targets.size() > onStack ? heapBlocks.data() : stackBlocks;
    RenderTargets(targets.data(), targets.size(), blocks, length);
}

void CHostInstance::RenderTargets(const CRenderTarget* targets, size_t count, void*** blocks,
                                  int32_t length)
{
    size_t used = 0;
    AAX_CProcessProc proc = nullptr;
    for (size_t t = 0; t < count; ++t)
    {
        CHostInstance& instance = *targets[t].instance;
        if (instance.parameters == nullptr || instance.component == nullptr)
        {
            continue;
        }
        instance.PrepareFields(targets[t].inputs, targets[t].outputs, length);
        blocks[used++] = instance.fieldBlock.data();
        proc = instance.component->GetProcessProc();
    }
    if (proc != nullptr && used != 0)
    {
        const CRenderCallScope scope;
        proc(blocks, blocks + used);
    }
    for (size_t t = 0; t < count; ++t)
    {
        targets[t].instance->midiIn->EndCall();
    }
}

const void* CHostInstance::GetPrivateData(AAX_CFieldIndex field) const
{
    for (const auto& mine : privateFields)
    {
        if (mine.index == field)
        {
            return mine.bytes.data();
        }
    }
    return nullptr;
}

AAX_Result CHostInstance::SaveChunk(AAX_CTypeID chunkID, std::vector<unsigned char>& chunk)
{
    chunk.clear();
    if (parameters == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    uint32_t size = 0;
    AAX_Result result = parameters->GetChunkSize(chunkID, &size);
    if (result != AAX_SUCCESS)
    {
        return result;
    }
    std::vector<unsigned char> stored(AAX_kChunkHeaderSize + size, 0);
    auto* header = reinterpret_cast<AAX_SPlugInChunk*>(stored.data());
    header->size = int32_t(size);
    header->chunkID = chunkID;
    result = parameters->GetChunk(chunkID, header);
    if (result != AAX_SUCCESS)
    {
        return result;
    }
    // A plug-in that declares more data than the host allocated for it is refused.
    if (header->size < 0 || uint32_t(header->size) > size)
    {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    stored.resize(AAX_kChunkHeaderSize + size_t(header->size));
    chunk.swap(stored);
    return AAX_SUCCESS;
}

AAX_Result CHostInstance::RestoreChunk(const std::vector<unsigned char>& chunk)
{
    if (parameters == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    std::vector<unsigned char> copy;
    AAX_SPlugInChunk* header = nullptr;
    const AAX_Result copied = CopyHeldChunk(chunk, copy, header);
    if (copied != AAX_SUCCESS)
    {
        return copied;
    }
    return parameters->SetChunk(header->chunkID, header);
}

AAX_Result CHostInstance::CompareChunk(const std::vector<unsigned char>& chunk, bool& equal)
{
    equal = false;
    if (parameters == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    std::vector<unsigned char> copy;
    AAX_SPlugInChunk* header = nullptr;
    const AAX_Result copied = CopyHeldChunk(chunk, copy, header);
    if (copied != AAX_SUCCESS)
    {
        return copied;
    }
    AAX_CBoolean same = 0;
    const AAX_Result result = parameters->CompareActiveChunk(header, &same);
    equal = same != 0;
    return result;
}

bool CHostInstance::OpenGUI(std::string& error)
{
    if (gui != nullptr)
    {
        return true;
    }
    if (parameters == nullptr || effect == nullptr)
    {
        error = "no instance to open an editor for";
        return false;
    }
    auto create = reinterpret_cast<AAX_CCreateEffectGUIProc>(
        effect->GetProcPtr(kAAX_ProcPtrID_Create_EffectGUI));
    if (create == nullptr)
    {
        error = "the effect has no editor procedure";
        return false;
    }
    viewSizes.clear();
    gui = create();
    if (gui == nullptr)
    {
        error = "the plug-in could not create its editor";
        return false;
    }
    const AAX_Result initialized = gui->Initialize(parameters);
    if (initialized != AAX_SUCCESS)
    {
        error = "the plug-in failed to initialise its editor (" + std::to_string(initialized) + ")";
        CloseGUI();
        return false;
    }
    return true;
}

AAX_Result CHostInstance::GetViewSize(AAX_Point& size) const
{
    if (gui == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    return gui->GetViewSize(&size);
}

AAX_Result CHostInstance::AttachView(void* nativeView, AAX_EViewContainer_Type type)
{
    if (gui == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    DetachView();
    viewContainer = std::make_unique<CViewContainer>(nativeView, type, viewSizes);
    return gui->SetViewContainer(viewContainer.get());
}

AAX_Result CHostInstance::DetachView()
{
    if (gui == nullptr || viewContainer == nullptr)
    {
        return AAX_SUCCESS;
    }
    const AAX_Result result = gui->SetViewContainer(nullptr);
    viewContainer.reset();
    return result;
}

std::vector<AAX_Point> CHostInstance::GetViewSizeRequests() const
{
    return viewSizes;
}

void CHostInstance::CloseGUI()
{
    if (gui == nullptr)
    {
        return;
    }
    DetachView();
    gui->Uninitialize();
    gui->Release();
    gui = nullptr;
}

} // namespace AAXHost
