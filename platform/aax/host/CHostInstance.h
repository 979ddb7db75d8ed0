#pragma once

// One effect instance run the way a host runs it: made by the description's creation procedure,
// initialised with a host object that offers the controller (sample rate, stem formats, packets
// to the algorithm's private data, latency, MIDI transfers) and the automation delegate (touch,
// set request, release), rendered by calling the render procedure with field blocks, stored and
// restored as chunks, and shown through the GUI creation procedure and a view container.
//
// Threads: Render runs on the caller's thread (the host's audio thread); everything else on the
// host's main thread. Packets posted by the plug-in reach the algorithm's fields at the start of
// the next Render. Set requests from the plug-in wait until DeliverAutomation, which answers
// the latest of each parameter as a host does: UpdateParameterNormalizedValue, then
// GenerateCoefficients. A
// render call takes no lock and allocates nothing: what the plug-in asks of the host inside it
// (automation, MIDI output) goes into bounded queues that the main thread's next look records,
// and packets and MIDI input reach it the same way.

#include "AAX_IMIDINode.h"
#include "AAX_IViewContainer.h"
#include "platform/aax/host/CHostAutomation.h"
#include "platform/aax/host/CHostCollection.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AAX_IEffectParameters;
class AAX_IEffectGUI;

namespace AAXHost
{

class CHostBundle;
class CHostMIDINode;

class CHostInstance
{
public:
    // The instance of effect effectIndex's component componentIndex of a loaded bundle, which
    // must outlive it.
    explicit CHostInstance(const CHostBundle& bundle, int effectIndex = 0, int componentIndex = 0);
    ~CHostInstance();
    CHostInstance(const CHostInstance&) = delete;
    CHostInstance& operator=(const CHostInstance&) = delete;

    // The longest block a host of this stand-in renders with.
    static constexpr int32_t kLargestBlock = 1 << 20;

    // Before Create: the rate (default 44100) and stem formats (default: the component's).
    void SetSampleRate(double rate) { sampleRate = rate; }
    // The largest block length Render will be called with (default 8192, at most kLargestBlock),
    // announced to the instance as hosts announce it: after its initialisation, before the first
    // render, and at once when it is set on a created instance (from the thread that calls this,
    // which may be another than the one rendering, as in a host).
    void SetMaxBlockLength(int32_t length);
    int32_t GetMaxBlockLength() const { return maxBlockLength; }
    void SetStemFormats(AAX_EStemFormat input, AAX_EStemFormat output);

    // Creates the effect-parameters object and initialises it. error says why on failure.
    bool Create(std::string& error);
    // Closes the editor, uninitialises and releases the effect-parameters object.
    void Destroy();

    AAX_IEffectParameters* GetParameters() const { return parameters; }
    const CHostComponentDescriptor* GetComponent() const { return component; }
    const CHostEffectDescriptor* GetEffect() const { return effect; }
    int GetInputChannelCount() const;
    int GetOutputChannelCount() const;
    int32_t GetLatency() const;

    // A change made on the host's side (automation playback, the host's own controls).
    AAX_Result SetParameterNormalized(const char* id, double normalizedValue);
    // The same for a parameter found once: what a host keeps with its parameter, so that a change
    // neither builds nor compares a text. -1 when the host can keep no more parameters.
    int32_t FindParameter(const char* id);
    AAX_Result SetParameterNormalized(int32_t parameter, double normalizedValue);
    // Answers the plug-in's pending set requests, the latest of each parameter; the number
    // delivered.
    int DeliverAutomation();
    std::vector<CAutomationEvent> GetAutomationEvents() const;
    // Events of render calls the list lost to a full queue (the parameters' states are kept).
    size_t GetLostAutomationEvents() const;
    void ClearAutomationEvents();
    bool IsRegistered(const char* id) const;
    bool IsTouched(const char* id) const;
    // The last value the plug-in posted as current; false when it posted none.
    bool GetPostedValue(const char* id, double& normalizedValue) const;

    // MIDI received by the input node in the next Render; false when the node already holds as
    // many packets as it has room for.
    bool QueueMIDIInput(const AAX_CMidiPacket& packet);
    // What the plug-in posted to its output node since the last call.
    std::vector<AAX_CMidiPacket> TakeMIDIOutput();
    // MIDI for the plug-in's DoMIDITransfers.
    void QueueMIDITransfer(AAX_CFieldIndex port, const AAX_CMidiPacket& packet);

    // One render call for this instance: inputs and outputs hold one buffer per host channel.
    // Allocates nothing (nor does RenderTogether for up to 16 instances).
    void Render(const float* const* inputs, float* const* outputs, int32_t length);
    struct CRenderTarget
    {
        CHostInstance* instance;
        const float* const* inputs;
        float* const* outputs;
    };
    // One render call for several instances of the same component.
    static void RenderTogether(const std::vector<CRenderTarget>& targets, int32_t length);

    // The bytes of a private data field as the algorithm sees them; null for other fields.
    const void* GetPrivateData(AAX_CFieldIndex field) const;

    // A chunk as the host stores it: header and data. GetChunkSize, allocation, GetChunk.
    AAX_Result SaveChunk(AAX_CTypeID chunkID, std::vector<unsigned char>& chunk);
    // Hands a stored chunk back (header and data). A chunk shorter than its header, or whose
    // header declares another data size than it holds, is refused as malformed.
    AAX_Result RestoreChunk(const std::vector<unsigned char>& chunk);
    AAX_Result CompareChunk(const std::vector<unsigned char>& chunk, bool& equal);

    // The editor: created by the GUI procedure and initialised; then a view may be attached.
    bool OpenGUI(std::string& error);
    AAX_IEffectGUI* GetGUI() const { return gui; }
    AAX_Result GetViewSize(AAX_Point& size) const;
    // Hands the editor a view container over nativeView of the given kind.
    AAX_Result AttachView(void* nativeView,
                          AAX_EViewContainer_Type type = AAX_eViewContainer_Type_NSView);
    AAX_Result DetachView();
    // Sizes the editor asked its containers for, in order, since the editor was opened.
    std::vector<AAX_Point> GetViewSizeRequests() const;
    void CloseGUI();

private:
    class CHostObject;
    class CController;
    class CViewContainer;
    struct CPrivateField
    {
        CPrivateField(AAX_CFieldIndex index, size_t size)
            : index(index), bytes(size), image(size), copies(3 * size)
        {
        }
        // Under packetLock.
        void Post(const void* data, uint32_t size);
        // Render call.
        void TakePosted();

        static constexpr int kFresh = 4;
        AAX_CFieldIndex index;
        // What the algorithm reads.
        std::vector<unsigned char> bytes;
        // The field as the packets posted so far leave it (under packetLock).
        std::vector<unsigned char> image;
        // Three copies of the image, one the posting side's, one the render call's, and one in
        // the middle, marked fresh when the render call has not taken it yet.
        std::vector<unsigned char> copies;
        int posterCopy = 0;
        int renderCopy = 1;
        std::atomic<int> middle{2};
    };

    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size);
    void AnnounceMaxBlockLength();
    // Points the field block's slots at the buffer lists, the length and the MIDI nodes, once.
    void BindFields();
    // Audio thread: the call's buffers and length into the bound slots' targets.
    void PrepareFields(const float* const* inputs, float* const* outputs, int32_t length);
    // One call of the render procedure; blocks has room for count field blocks.
    static void RenderTargets(const CRenderTarget* targets, size_t count, void*** blocks,
                              int32_t length);

    const CHostBundle& bundle;
    const CHostComponentDescriptor* component;
    const CHostEffectDescriptor* effect;
    double sampleRate;
    AAX_EStemFormat inputFormat;
    AAX_EStemFormat outputFormat;
    int32_t latency;
    int32_t maxBlockLength;

    std::unique_ptr<CHostObject> hostObject;
    std::unique_ptr<CController> controller;
    std::unique_ptr<CHostAutomation> automation;
    std::unique_ptr<CHostMIDINode> midiIn;
    std::unique_ptr<CHostMIDINode> midiOut;
    std::unique_ptr<CViewContainer> viewContainer;

    AAX_IEffectParameters* parameters;
    AAX_IEffectGUI* gui;

    // The field block and what its pointers point to.
    std::vector<void*> fieldBlock;
    std::deque<CPrivateField> privateFields;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    int32_t bufferLength;

    std::vector<AAX_Point> viewSizes;

    // Posting threads take turns under it; the render call does not take it.
    std::mutex packetLock;

    mutable std::mutex transferLock;
    std::vector<std::pair<AAX_CFieldIndex, AAX_CMidiPacket>> transfers;
};

} // namespace AAXHost
