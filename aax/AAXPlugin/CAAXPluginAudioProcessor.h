#pragma once

// The render object of one effect instance: turns one host buffer into one filter call. It
// applies incoming MIDI control changes, ramps every changed parameter linearly across the
// buffer, switches the bypass, detects silent input, runs the filter through the core's bypass
// manager and, when the core's output data is due, publishes the output parameters (as
// automation or MIDI control changes) and the filter's curves, surfaces and strings.
//
// Configured on the main thread (channel counts, then sample rate) before its address is posted
// to the algorithm; from then on only the host's audio thread calls Process. Nothing is
// allocated per call. A new sample rate or largest block length may come from the main thread
// while audio runs: it waits until the audio thread is out of Process, and a block that comes
// meanwhile passes its input through unprocessed (the audio thread never waits).

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "aax/AAXPlugin/CAAXPluginVariationsFiller.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class AAX_IMIDINode;
struct AAX_CMidiStream;

namespace Orvex::Audio::Plugin
{
class CAudioPluginInternals;
}

namespace OrvexExt::AAXPlugin
{

class CAAXPluginParamsAdapter;
class CAAXPluginConstParamsAdapter;

// The algorithm's data fields, by field index.
enum EAAXPluginField
{
    eFieldBypassPacket = 0,
    eFieldProcessor = 1,
    eFieldAudioIn = 2,
    eFieldAudioOut = 3,
    eFieldBufferLength = 4,
    eFieldMIDIIn = 5,
    eFieldMIDIOut = 6
};

class CAAXPluginAudioProcessor
{
public:
    // None is owned.
    CAAXPluginAudioProcessor(Orvex::Audio::Plugin::CAudioPluginInternals* core,
                             CAAXPluginParamsAdapter* inputParams,
                             CAAXPluginConstParamsAdapter* outputParams);
    ~CAAXPluginAudioProcessor();
    CAAXPluginAudioProcessor(const CAAXPluginAudioProcessor&) = delete;
    CAAXPluginAudioProcessor& operator=(const CAAXPluginAudioProcessor&) = delete;

    void SetHostChannelCounts(int inputs, int outputs);
    // Passes the rate to the core and restarts the ramps from the current values.
    void SetSampleRate(double sampleRate);
    // The host's largest block: the core sizes its buffers for it.
    void SetMaxBlockLength(int length);

    // Audio thread: one host buffer of one instance's field block.
    void Process(void* const* fields);
    // Audio thread: the control changes of the input node's packets (the stream it gave for
    // this block, which holds some) applied to the mapped input parameters.
    void ApplyMIDIInput(const AAX_CMidiStream& stream);
    // Audio thread: output parameters to the host and the MIDI output node (may be null), then
    // the filter's published outputs.
    void PublishOutputs(AAX_IMIDINode* node);

private:
    // Held by the main thread while it reconfigures the core: waits until no block is being
    // processed; blocks that start meanwhile are passed through.
    class CReconfiguration
    {
    public:
        explicit CReconfiguration(CAAXPluginAudioProcessor& processor);
        ~CReconfiguration();
        CReconfiguration(const CReconfiguration&) = delete;
        CReconfiguration& operator=(const CReconfiguration&) = delete;

    private:
        CAAXPluginAudioProcessor& processor;
        std::lock_guard<std::mutex> hold;
    };

    // The filter parameters that have an adapter.
    int UsedParamCount() const;
    // Audio thread: the block's parameter variations (a ramp for each changed value), read at
    // the adapters' change count changeCount.
    void PrepareVariations(int32_t length, uint64_t changeCount);
    // Audio thread: the input copied to the output (missing inputs as silence).
    void PassThrough(float* const* hostInputs, float* const* hostOutputs, int32_t length) const;

    Orvex::Audio::Plugin::CAudioPluginInternals* core;
    CAAXPluginParamsAdapter* inputParams;
    CAAXPluginConstParamsAdapter* outputParams;
    int hostInputChannels;
    int hostOutputChannels;
    Orvex::Audio::DSP::CAudioStream* inputStreams;
    Orvex::Audio::DSP::CAudioStream* outputStreams;
    int inputStreamCount;
    int outputStreamCount;
    // The channel sets over the streams, made once: a block only re-points the streams.
    Orvex::Audio::DSP::CAudioStreams* inputSet;
    Orvex::Audio::DSP::CAudioStreams* outputSet;
    // What each block gives the filter of its parameters.
    CAAXPluginVariationsFiller filler;
    // The last block found every value as the one before it and gave the filter none, at the
    // adapters' change count settledChangeCount: until the count moves, blocks need no values.
    bool valuesSettled;
    uint64_t settledChangeCount;
    // Adapters (as TakeChangedBits gives them) the next block reads whether they changed or not:
    // all of them until the first sample rate has been set.
    uint64_t unreadBits;
    // Bypass, a parameter with steps, takes a new step where a call ends, as the filter's own
    // steps do: a call runs on the value the last one ended on (heldBypass), or on the value it
    // reads when no call has run since the sample rate was set.
    float heldBypass;
    bool bypassHeld;
    std::atomic<bool> processing;
    std::atomic<bool> reconfiguring;
    std::mutex reconfigurationLock;
    // What filter channels without a host buffer read (silence) and write (discarded).
    float zeroSample;
    float scratchSample;
};

} // namespace OrvexExt::AAXPlugin

// The render procedure given to the host: each instance whose processor has arrived in its
// private data field is processed; the others are left as the host gave them.
void AAXPluginRenderAudio(void** const* instancesBegin, void** const* instancesEnd);
