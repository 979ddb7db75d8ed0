#pragma once

// The render object of one effect instance: turns one host buffer into one filter call. It
// applies incoming MIDI control changes, ramps every changed parameter linearly across the
// buffer, switches the bypass, detects silent input, runs the filter through the core's bypass
// manager and, when the core's output data is due, publishes the output parameters (as
// automation or MIDI control changes) and the filter's curves, surfaces and strings.
//
// Configured on the main thread (channel counts, then sample rate) before its address is posted
// to the algorithm; from then on only the host's audio thread calls Process. Nothing is
// allocated per call.

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CParamsValues.h"

class AAX_IMIDINode;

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

    // Audio thread: one host buffer of one instance's field block.
    void Process(void* const* fields);
    // Audio thread: control changes of the input node applied to the mapped input parameters.
    void ApplyMIDIInput(AAX_IMIDINode* node);
    // Audio thread: output parameters to the host and the MIDI output node (may be null), then
    // the filter's published outputs.
    void PublishOutputs(AAX_IMIDINode* node);

private:
    Orvex::Audio::Plugin::CAudioPluginInternals* core;
    CAAXPluginParamsAdapter* inputParams;
    CAAXPluginConstParamsAdapter* outputParams;
    int hostInputChannels;
    int hostOutputChannels;
    Orvex::Audio::DSP::CAudioStream* inputStreams;
    Orvex::Audio::DSP::CAudioStream* outputStreams;
    int inputStreamCount;
    int outputStreamCount;
    Orvex::Audio::DSP::CDynamicParamsVariations variations;
    Orvex::Audio::DSP::CParamsValues previousValues;
    bool rampInLastBlock;
    // What filter channels without a host buffer read (silence) and write (discarded).
    float zeroSample;
    float scratchSample;
};

} // namespace OrvexExt::AAXPlugin

// The render procedure given to the host: each instance whose processor has arrived in its
// private data field is processed; the others are left as the host gave them.
void AAXPluginRenderAudio(void** const* instancesBegin, void** const* instancesEnd);
