/*
 * Drives one effect component of a loaded bundle through its life and answers what the plug-in
 * asks of the host meanwhile. Create builds the field block first and the effect-parameters object
 * second, because initialisation may already post packets into those fields. The plug-in reaches
 * the instance through the object given to Initialize, which leads to the controller and the
 * automation delegate. What it posts is laid into a private field's image and picked up by
 * PrepareFields at the next render call, so parameter changes reach the algorithm without the
 * render call taking the packet lock. Teardown runs backwards: view, editor, then parameters,
 * while the service objects still exist.
 */
#include "platform/aax/host/CHostInstance.h"

#include "AAX_Errors.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IHostController.h"
#include "AAX_SPlugInChunk.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostMIDINode.h"

#include <string.h>

namespace AAXHost
{

namespace
{

// A stored chunk handed back to the plug-in: the header is copied so that the data size always
// tells what the host really holds. A chunk shorter than its header is malformed.
AAX_Result CopyHeldChunk(const std::vector<unsigned char>& chunk, std::vector<unsigned char>& copy,
                         AAX_SPlugInChunk*& header)
{
    // This test comes first because the header is read below through a cast, and a shorter chunk
    // would be read past its end.
    if (chunk.size() < AAX_kChunkHeaderSize)
    {
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    copy = chunk;
    // The header points into copy, so it is valid only while the caller keeps copy alive and does
    // not resize it.
    header = reinterpret_cast<AAX_SPlugInChunk*>(copy.data());
    // A stored chunk whose header declares another data size than it holds was cut short or
    // damaged: it is not handed to the plug-in.
    if (header->size < 0 || size_t(header->size) != chunk.size() - AAX_kChunkHeaderSize)
    {
        // The negative case is tested before the cast to size_t, which would turn it into a huge
        // number. A chunk with 40 bytes after its header passes only when the header says 40.
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    return AAX_SUCCESS;
}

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
        // The value is only noted here for GetLatency and GetSignalLatency. It starts at 0, and
        // Create does not reset it, so a value set before a second Create stays until the plug-in
        // sets another.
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
        // The queue is filled by QueueMIDITransfer, possibly on another thread, so the test for
        // empty, the read and the removal happen under one lock.
        std::lock_guard<std::mutex> hold(owner.transferLock);
        if (owner.transfers.empty() || port == nullptr || packet == nullptr)
        {
            // An empty queue gives the same error as a null pointer, and this is how a caller
            // reading in a loop learns that nothing is left. A null pointer consumes no packet.
            return AAX_ERROR_NULL_OBJECT;
        }
        *port = owner.transfers.front().first;
        *packet = owner.transfers.front().second;
        // Packets leave from the front, in the order in which they were queued.
        owner.transfers.erase(owner.transfers.begin());
        return AAX_SUCCESS;
    }
    ~CController() override = default;

private:
    CHostInstance& owner;
    uint32_t references = 1;
};

// The object the plug-in receives in Initialize. It offers no service itself: QueryInterface hands
// out the controller or the automation delegate, both owned by the instance and held here by
// reference.
class CHostInstance::CHostObject : public AAX_IUnknown
{
public:
    CHostObject(CController& controller, CHostAutomation& automation)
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
            // The reference is added for the caller, following the COM rule that a pointer got
            // from QueryInterface is released by whoever asked for it.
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
    CHostAutomation& automation;
    uint32_t references = 1;
};

// Tells the editor which native view to draw in. The list of sizes belongs to the instance, so
// requests stay readable after the container is gone.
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
        // The request is recorded and accepted, but no view is resized here; whoever owns the
        // native view reads the list through GetViewSizeRequests.
        sizes.push_back(size);
        return AAX_SUCCESS;
    }

private:
    std::vector<AAX_Point>& sizes;
    void* view;
    AAX_EViewContainer_Type type;
};

// An index out of range does not fail here: effect or component stays null and Create reports it.
// With a valid effect and component index -1, effect is set, component is null and both stem
// formats stay None.
CHostInstance::CHostInstance(const CHostBundle& bundle, int effectIndex, int componentIndex)
    : bundle(bundle), component(nullptr), effect(nullptr), sampleRate(44100.0),
      inputFormat(AAX_eStemFormat_None), outputFormat(AAX_eStemFormat_None), latency(0),
      maxBlockLength(8192), controller(), automation(),
      midiIn(std::make_unique<CHostMIDINode>(true)),
      midiOut(std::make_unique<CHostMIDINode>(false)), parameters(nullptr), gui(nullptr),
      bufferLength(0)
{
    controller = std::make_unique<CController>(*this);
    automation = std::make_unique<CHostAutomation>();
    // Made last because it binds references to the two objects created just above.
    hostObject = std::make_unique<CHostObject>(*controller, *automation);
    if (const CHostCollection::CEffect* found = bundle.GetEffect(effectIndex))
    {
        effect = found->descriptor;
        const auto& components = effect->GetComponents();
        if (componentIndex >= 0 && componentIndex < int(components.size()))
        {
            component = components[size_t(componentIndex)];
            // The component's own formats are the defaults. SetStemFormats can replace them, and
            // must do so before Create, which sizes the buffer lists from them.
            inputFormat =
                component->GetProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_None);
            outputFormat =
                component->GetProperty(AAX_eProperty_OutputStemFormat, AAX_eStemFormat_None);
        }
    }
}

CHostInstance::~CHostInstance()
{
    // Runs while the members still exist, so a plug-in that calls its host during Uninitialize
    // still finds the controller, the automation and the MIDI nodes.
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
    // A second Create starts over. The old instance has to go first, because the fields and buffer
    // lists it works with are rebuilt below.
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
            // Built in place in a deque, since a field holds an atomic and cannot be moved. A
            // vector would need to move its elements when it grows.
            privateFields.emplace_back(field.index, size_t(field.size));
        }
    }
    for (auto& field : privateFields)
    {
        // A field's index is its slot number, so the block must be longer than the highest index.
        // The slot keeps this address for good, which is why later packets are copied into bytes
        // instead of replacing the buffer.
        fieldBlock[size_t(field.index)] = field.bytes.data();
    }
    // Sized here, so that rendering allocates nothing.
    inputPointers.assign(size_t(GetInputChannelCount()), nullptr);
    outputPointers.assign(size_t(GetOutputChannelCount()), nullptr);
    // Must follow the two assignments above: the slots store the addresses of the lists' contents,
    // and sizing a list again could move them.
    BindFields();

    parameters = create();
    if (parameters == nullptr)
    {
        error = "the plug-in could not create an instance";
        return false;
    }
    for (auto& field : privateFields)
    {
        // Gives the plug-in the chance to fill the field's starting state, before Initialize can
        // post anything over it.
        parameters->ResetFieldData(field.index, field.bytes.data(), uint32_t(field.bytes.size()));
        // Packets are laid over the image, so it has to start from the same bytes. Otherwise a
        // packet covering only part of a field would bring zeros back into the rest.
        field.image = field.bytes;
    }
    const AAX_Result initialized = parameters->Initialize(hostObject.get());
    if (initialized != AAX_SUCCESS)
    {
        error =
            "the plug-in failed to initialise an instance (" + std::to_string(initialized) + ")";
        // The object exists although its initialisation failed, so it is released here and
        // GetParameters returns null afterwards.
        Destroy();
        return false;
    }
    AnnounceMaxBlockLength();
    return true;
}

void CHostInstance::SetMaxBlockLength(int32_t length)
{
    // Keeps the length within 1 and kLargestBlock: 0 becomes 1, 512 stays 512, and 2000000 becomes
    // 1048576.
    maxBlockLength = length < 1 ? 1 : (length > kLargestBlock ? kLargestBlock : length);
    AnnounceMaxBlockLength();
}

void CHostInstance::AnnounceMaxBlockLength()
{
    // Before Create there is nobody to tell; the value is kept and Create announces it once
    // Initialize has succeeded.
    if (parameters != nullptr)
    {
        parameters->NotificationReceived(kAAX_Notification_MaxBufferLength, &maxBlockLength,
                                         uint32_t(sizeof maxBlockLength));
    }
}

void CHostInstance::Destroy()
{
    // The editor was initialised with the parameters object, so it has to be gone before that
    // object is released.
    CloseGUI();
    if (parameters != nullptr)
    {
        parameters->Uninitialize();
        parameters->Release();
        parameters = nullptr;
    }
}

AAX_Result CHostInstance::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    // Null data is accepted only for an empty packet, which copies nothing.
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
                // A packet longer than its field is refused whole, not cut, and gives the same
                // error as an unknown field. A shorter one is allowed and changes only the first
                // bytes.
                return AAX_ERROR_INVALID_FIELD_INDEX;
            }
            if (size == 0)
            {
                return AAX_SUCCESS;
            }
            // Posting threads share the image and posterCopy, so they take turns. The render call
            // waits for nobody here, as it exchanges copies through the atomic alone.
            std::lock_guard<std::mutex> hold(packetLock);
            mine.Post(data, size);
            return AAX_SUCCESS;
        }
    }
    return AAX_ERROR_INVALID_FIELD_INDEX;
}

// Packets to one field are laid over each other in order on the posting side; the render call
// takes the field as the last of them left it. Three copies pass it over without a lock: the
// posting side fills its own and swaps it for the one in the middle, which the render call swaps
// for its own when the middle one is fresh.
void CHostInstance::CPrivateField::Post(const void* data, uint32_t size)
{
    // The image collects packets: 4 bytes posted to an 8-byte field change the first 4 and keep
    // the last 4. The whole image is then copied, so a copy that is never taken loses nothing.
    memcpy(image.data(), data, size);
    memcpy(copies.data() + size_t(posterCopy) * image.size(), image.data(), image.size());
    // Copies start as poster 0, render 1, middle 2. The first post fills copy 0, stores 0|4 = 4 in
    // the middle and gets 2 back. A second post before any render fills copy 2, stores 6 and gets
    // 0 back. The release half makes the filled copy visible to the render call.
    posterCopy = middle.exchange(posterCopy | kFresh, std::memory_order_acq_rel) & ~kFresh;
}

void CHostInstance::CPrivateField::TakePosted()
{
    // Without this test, a call with nothing new would swap an older copy in and bring back
    // outdated values.
    if ((middle.load(std::memory_order_acquire) & kFresh) == 0)
    {
        return;
    }
    // Continuing the two posts above: the middle holds 6, so the render call gets copy 2 and
    // leaves its own copy 1, unmarked, for the posting side. The missing mark tells the next call
    // that nothing is new.
    renderCopy = middle.exchange(renderCopy, std::memory_order_acq_rel) & ~kFresh;
    // Copied into bytes because the field block points there; the algorithm reads the same address
    // in every call.
    memcpy(bytes.data(), copies.data() + size_t(renderCopy) * bytes.size(), bytes.size());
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
    // Reached only when the plug-in accepted the value. It lets the plug-in turn the new value
    // into packets, which the next render call picks up.
    return parameters->GenerateCoefficients();
}

int32_t CHostInstance::FindParameter(const char* id)
{
    return automation->Resolve(id);
}

AAX_Result CHostInstance::SetParameterNormalized(int32_t parameter, double normalizedValue)
{
    // The index is one returned by FindParameter. An index without an identifier is refused below,
    // after the check for a created instance.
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
        // Takes the waiting requests out of the queue, so those made while answering them form the
        // next round. The limit of 16 rounds ends the call even when a plug-in asks again every
        // time.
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
        // Once per round, after all its values are set, so the coefficients are worked out from
        // the complete set of changes.
        parameters->GenerateCoefficients();
    }
    return delivered;
}

std::vector<CAutomationEvent> CHostInstance::GetAutomationEvents() const
{
    return automation->GetEvents();
}

size_t CHostInstance::GetLostAutomationEvents() const
{
    return automation->GetLostEvents();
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

bool CHostInstance::QueueMIDIInput(const AAX_CMidiPacket& packet)
{
    return midiIn->Queue(packet);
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
        // A reference into the block, so assigning to slot below sets the field's pointer itself.
        void*& slot = fieldBlock[size_t(field.index)];
        switch (field.kind)
        {
        case EFieldKind::PrivateData:
            // Already set by Create, which pointed these slots at the fields' own bytes.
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
            // Each MIDI field that is not a local input shares the output node. The cast to the
            // interface matters because the slot is a void pointer, from which the plug-in reads
            // an AAX_IMIDINode.
            slot = field.midiType == AAX_eMIDINodeType_LocalInput
                       ? static_cast<AAX_IMIDINode*>(midiIn.get())
                       : static_cast<AAX_IMIDINode*>(midiOut.get());
            break;
        }
    }
}

void CHostInstance::PrepareFields(const float* const* inputs, float* const* outputs, int32_t length)
{
    for (CPrivateField& field : privateFields)
    {
        // Fields are taken one by one, so packets posted to two fields while this loop runs may
        // arrive in different render calls.
        field.TakePosted();
    }
    midiIn->BeginCall();
    // The algorithm reads the length through its slot, which points at this member.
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
            const CHostAutomation::CRenderCallScope scope;
            // The procedure takes a begin and end pointer over a list of field blocks; a single
            // instance is a list of one.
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
    // Up to 16 targets leave this vector empty, which allocates nothing; 17 targets make it hold
    // 17 entries.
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
        // Instances that were skipped leave no gap: of three targets whose second was not created,
        // the blocks of the first and third land in entries 0 and 1, and used is 2.
        blocks[used++] = instance.fieldBlock.data();
        // The last usable target's procedure renders all the blocks, which is why the targets must
        // share one component.
        proc = instance.component->GetProcessProc();
    }
    if (proc != nullptr && used != 0)
    {
        const CHostAutomation::CRenderCallScope scope;
        proc(blocks, blocks + used);
    }
    // Covers all targets, including those skipped above.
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
            // The address stays valid until the next Create rebuilds the fields. Its contents
            // change when a render call takes a posted packet.
            return mine.bytes.data();
        }
    }
    return nullptr;
}

AAX_Result CHostInstance::SaveChunk(AAX_CTypeID chunkID, std::vector<unsigned char>& chunk)
{
    // The result is cleared first and filled only by the swap at the end, so a failure leaves it
    // empty.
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
    // Tells the plug-in how much room follows the header, and stands as the data size if the
    // plug-in leaves it alone.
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
    // A plug-in may use less than it announced: with 100 bytes announced and 60 declared, the last
    // 40 are dropped. The stored length then matches the header, as CopyHeldChunk demands on the
    // way back.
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
    // The plug-in works on this copy, so it cannot change the caller's stored chunk.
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
    // Starts as 0, so a plug-in that does not fill it in counts as different.
    AAX_CBoolean same = 0;
    const AAX_Result result = parameters->CompareActiveChunk(header, &same);
    equal = same != 0;
    return result;
}

bool CHostInstance::OpenGUI(std::string& error)
{
    // Opening twice keeps the existing editor and its recorded size requests.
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
    // Cleared before the editor exists, so that requests made during its initialisation are kept.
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
    // The editor must let go of the old container before the assignment below destroys it.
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
    // The editor is told first and the container destroyed after, or the editor would be left with
    // a dangling pointer. The container goes even when the editor reports an error, which is
    // passed on.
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
    // Has to run while gui is still set, since DetachView does nothing without an editor.
    DetachView();
    gui->Uninitialize();
    gui->Release();
    gui = nullptr;
}

} // namespace AAXHost
