#include "aax/AAXPlugin/CAAXPluginAudioProcessor.h"

#include "AAX_IMIDINode.h"
#include "aax/AAXPlugin/CAAXPluginParamsAdapter.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CProcessBlock.h"
#include "audio/dsp/IFilter.h"
#include "audio/dsp/IOutputDataSync.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "datamodel/Controls/GetResponseCurve.h"
#include "datamodel/Objects/ParamSteps.h"
#include "math/IFunction.h"

#include <math.h>
#include <string.h>

#include <thread>

namespace OrvexExt::AAXPlugin
{

using namespace Orvex::Audio;

namespace
{

float ResponseCurveValue(int type, float x)
{
    const Orvex::Math::IFunction* positionToValue = nullptr;
    const Orvex::Math::IFunction* valueToPosition = nullptr;
    Orvex::DataModel::Controls::GetResponseCurve(type, positionToValue, valueToPosition);
    return positionToValue != nullptr ? positionToValue->Evaluate(x) : x;
}

} // namespace

CAAXPluginAudioProcessor::CAAXPluginAudioProcessor(Plugin::CAudioPluginInternals* core,
                                                   CAAXPluginParamsAdapter* inputParams,
                                                   CAAXPluginConstParamsAdapter* outputParams)
    : core(core), inputParams(inputParams), outputParams(outputParams), hostInputChannels(0),
      hostOutputChannels(0), inputStreams(nullptr), outputStreams(nullptr), inputStreamCount(0),
      outputStreamCount(0), inputSet(nullptr), outputSet(nullptr),
      filler(core->GetFilter()->GetParamInfos()), valuesSettled(false), settledChangeCount(0),
      unreadBits(~0ull), heldBypass(0.0f), bypassHeld(false), processing(false),
      reconfiguring(false), zeroSample(0.0f), scratchSample(0.0f)
{
    filler.Restart(UsedParamCount());
    DSP::IProcessInfo& info = core->GetFilter()->GetProcessInfo();
    inputStreamCount = info.GetInputs().GetCount();
    outputStreamCount = info.GetOutputs().GetCount();
    if (inputStreamCount > 0)
    {
        inputStreams = new DSP::CAudioStream[size_t(inputStreamCount)];
    }
    if (outputStreamCount > 0)
    {
        outputStreams = new DSP::CAudioStream[size_t(outputStreamCount)];
    }
    inputSet = new DSP::CAudioStreams(inputStreamCount, inputStreams, false);
    outputSet = new DSP::CAudioStreams(outputStreamCount, outputStreams, false);
}

CAAXPluginAudioProcessor::~CAAXPluginAudioProcessor()
{
    delete inputSet;
    delete outputSet;
    delete[] inputStreams;
    delete[] outputStreams;
}

CAAXPluginAudioProcessor::CReconfiguration::CReconfiguration(CAAXPluginAudioProcessor& processor)
    : processor(processor), hold(processor.reconfigurationLock)
{
    // Both flags are sequentially consistent: either the audio thread sees this one before it
    // starts a block, or this thread sees that block and waits for its end.
    processor.reconfiguring.store(true);
    while (processor.processing.load())
    {
        std::this_thread::yield();
    }
}

CAAXPluginAudioProcessor::CReconfiguration::~CReconfiguration()
{
    processor.reconfiguring.store(false);
}

int CAAXPluginAudioProcessor::UsedParamCount() const
{
    // The adapters hold Bypass first, then the filter's parameters.
    const int adapters = inputParams->GetCount() - 1;
    const int filterParams = core->GetFilter()->GetParamInfos().GetCount();
    const int count = filterParams < adapters ? filterParams : adapters;
    return count > 0 ? count : 0;
}

void CAAXPluginAudioProcessor::SetHostChannelCounts(int inputs, int outputs)
{
    hostInputChannels = inputs;
    hostOutputChannels = outputs;
}

void CAAXPluginAudioProcessor::SetSampleRate(double sampleRate)
{
    const CReconfiguration reconfiguration(*this);
    bool applyDefaults = true;
    core->SetSampleRate(sampleRate, applyDefaults);
    // The adapters are sized once, when the instance is made (before its sample rate is set).
    const int count = UsedParamCount();
    // Every value is as read here: a change from now on sets its bit again.
    inputParams->TakeChangedBits();
    unreadBits = 0;
    for (int i = 0; i < count; ++i)
    {
        filler.Read(i, inputParams->GetAt(i + 1).GetValue());
    }
    filler.Restart(count);
    // The next block looks at the values again, Bypass included, and writes every entry.
    valuesSettled = false;
    bypassHeld = false;
}

void CAAXPluginAudioProcessor::SetMaxBlockLength(int length)
{
    // Hosts announce their block again and again, also while audio runs: an announcement that
    // changes no buffer leaves the blocks that come meanwhile processed, not passed through.
    {
        const std::lock_guard<std::mutex> hold(reconfigurationLock);
        if (core->ReservationFor(length) == core->GetReservedBlockLength())
        {
            return;
        }
    }
    const CReconfiguration reconfiguration(*this);
    core->SetMaxBlockLength(length);
}

void CAAXPluginAudioProcessor::PrepareVariations(int32_t length, uint64_t changeCount)
{
    // Each value is read once: the main thread may change it meanwhile. Only the adapters that
    // changed since the last block are read: the others hold the values last read.
    const int count = filler.GetCount();
    CAAXPluginParamsAdapter& params = *inputParams;
    const uint64_t touched = params.TakeChangedBits() | unreadBits;
    unreadBits = 0;
    uint32_t changed = 0;
    if (count < 63)
    {
        // Filter parameter i is adapter i + 1.
        for (uint64_t left = (touched >> 1) & ((uint64_t(1) << count) - 1); left != 0;
             left &= left - 1)
        {
            const int i = __builtin_ctzll(left);
            changed |= filler.Read(i, params.GetElement(i + 1).GetValue());
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            if (((touched >> (i + 1 < 63 ? i + 1 : 63)) & 1u) != 0)
            {
                changed |= filler.Read(i, params.GetElement(i + 1).GetValue());
            }
        }
    }
    // The filter runs on every value and gets none this block: until one changes, every block
    // is like this one.
    valuesSettled = filler.Fill(changed, length);
    settledChangeCount = changeCount;
}

void CAAXPluginAudioProcessor::PassThrough(float* const* hostInputs, float* const* hostOutputs,
                                           int32_t length) const
{
    for (int c = 0; c < hostOutputChannels; ++c)
    {
        if (c < hostInputChannels)
        {
            memmove(hostOutputs[c], hostInputs[c], sizeof(float) * size_t(length));
        }
        else
        {
            memset(hostOutputs[c], 0, sizeof(float) * size_t(length));
        }
    }
}

void CAAXPluginAudioProcessor::Process(void* const* fields)
{
    DSP::IFilter& filter = *core->GetFilter();
    // A negative length from the host is taken as an empty call.
    const int32_t hostLength = *static_cast<const int32_t*>(fields[eFieldBufferLength]);
    const int32_t length = hostLength > 0 ? hostLength : 0;
    float* const* hostInputs = static_cast<float* const*>(fields[eFieldAudioIn]);
    float* const* hostOutputs = static_cast<float* const*>(fields[eFieldAudioOut]);

    // Most blocks bring no MIDI: the node's buffer is looked at here.
    AAX_IMIDINode* const midiIn = static_cast<AAX_IMIDINode*>(fields[eFieldMIDIIn]);
    const AAX_CMidiStream* const midiStream = midiIn != nullptr ? midiIn->GetNodeBuffer() : nullptr;
    if (midiStream != nullptr && midiStream->packets != nullptr && midiStream->count != 0)
    {
        ApplyMIDIInput(*midiStream);
    }

    // A call without frames renders nothing and leaves everything as it was: a value changed
    // before it is taken by the next call that has frames, as if this one had not been made.
    if (length == 0)
    {
        return;
    }

    processing.store(true);
    if (reconfiguring.load())
    {
        processing.store(false);
        PassThrough(hostInputs, hostOutputs, length);
        return;
    }

    // A steady block after a steady block with no value changed since: the filter gets no
    // values, as before, and none is read. The count is read before the values.
    const uint64_t changeCount = inputParams->GetChangeCount();
    if (!valuesSettled || changeCount != settledChangeCount)
    {
        PrepareVariations(length, changeCount);
    }

    // A host that ends a call on the frame of a Bypass step (a ramp's halfway frame) has it
    // taken on that frame: its cross-fade starts with the next call.
    const float bypass = inputParams->GetElement(0).GetValue();
    core->GetBypassManager().SetBypass(
        Orvex::DataModel::Objects::ParamSteps::StepAt(bypassHeld ? heldBypass : bypass, 2) == 1);
    heldBypass = bypass;
    bypassHeld = true;

    // Streams over the host's buffers; filter channels the host lacks read silence and write
    // into a scratch sample.
    zeroSample = 0.0f;
    scratchSample = 0.0f;
    const int inputs = inputStreamCount;
    const int outputs = outputStreamCount;
    const int hostInputsUsed = hostInputChannels < inputs ? hostInputChannels : inputs;
    const int hostOutputsUsed = hostOutputChannels < outputs ? hostOutputChannels : outputs;
    for (int c = 0; c < inputs; ++c)
    {
        if (c < hostInputsUsed)
        {
            inputStreams[c].Set(hostInputs[c], length, 1);
        }
        else
        {
            inputStreams[c].Set(&zeroSample, length, 0);
        }
    }
    for (int c = 0; c < outputs; ++c)
    {
        if (c < hostOutputsUsed)
        {
            outputStreams[c].Set(hostOutputs[c], length, 1);
        }
        else
        {
            outputStreams[c].Set(&scratchSample, length, 0);
        }
    }

    bool silent = true;
    for (int c = 0; c < hostInputsUsed && silent; ++c)
    {
        const float* samples = hostInputs[c];
        for (int32_t s = 0; s < length; ++s)
        {
            if (fabs(double(samples[s])) > 1e-10)
            {
                silent = false;
                break;
            }
        }
    }

    const DSP::CProcessBlock block = {inputSet, outputSet, length, &filler.GetVariations(), 0};
    if (silent && inputs != 0)
    {
        core->GetBypassManager().ProcessTail(filter, block);
    }
    else
    {
        core->GetBypassManager().Process(filter, block);
    }
    DSP::IOutputDataSync* sync = core->CountProcessedSamples(length);

    if (outputs == 0)
    {
        PassThrough(hostInputs, hostOutputs, length);
    }

    if (sync->IsDataDue())
    {
        sync->ResetCounter();
        PublishOutputs(static_cast<AAX_IMIDINode*>(fields[eFieldMIDIOut]));
    }
    processing.store(false, std::memory_order_release);
}

void CAAXPluginAudioProcessor::ApplyMIDIInput(const AAX_CMidiStream& stream)
{
    Plugin::CMIDICCMessage message;
    bool seen = false;
    Orvex::Containers::IVector<Plugin::IMIDICCSetting>& settings =
        core->GetMIDIController().GetInputCCSettings();
    for (uint32_t p = 0; p < stream.count; ++p)
    {
        const AAX_CMidiPacket& packet = stream.packets[p];
        if ((packet.data[0] & 0xF0) != 0xB0)
        {
            continue;
        }
        const int channel = (packet.data[0] & 0x0F) + 1;
        const int controller = packet.data[1] & 0x7F;
        const int value = packet.data[2] & 0x7F;
        message.SetChannel(channel);
        message.SetControlNumber(controller);
        message.SetValue(value);
        seen = true;
        const int count = settings.GetCount() < inputParams->GetCount() ? settings.GetCount()
                                                                        : inputParams->GetCount();
        for (int i = 0; i < count; ++i)
        {
            const Plugin::IMIDICCSetting& setting = settings.GetAt(i);
            if (!setting.IsEnabled() ||
                (setting.GetChannel() != 0 && setting.GetChannel() != channel) ||
                setting.GetControlNumber() != controller)
            {
                continue;
            }
            const float x = float(value) * (1.0f / 127.0f);
            const float y = ResponseCurveValue(setting.GetCurve(), x);
            const float min = setting.GetMin();
            const float max = setting.GetMax();
            inputParams->GetMutableAt(i).SetValue(min + (max - min) * y);
        }
    }
    if (seen)
    {
        core->GetMIDIController().GetLastMessage().SetMessage(message, true);
    }
}

void CAAXPluginAudioProcessor::PublishOutputs(AAX_IMIDINode* node)
{
    DSP::IFilter& filter = *core->GetFilter();
    filter.Reset();
    Plugin::CMIDIController& midi = core->GetMIDIController();
    const Orvex::Containers::IVector<Plugin::IAutomationSetting>& automation =
        midi.GetAutomationOutputSettings();
    const Orvex::Containers::IVector<Plugin::IMIDICCSetting>& midiOutput =
        midi.GetOutputCCSettings();
    const Orvex::Containers::IConstValueVector<float>& values = filter.GetOutputParamValues();
    const int count = filter.GetOutputParamInfos().GetCount();
    for (int i = 0; i < count && i < outputParams->GetCount(); ++i)
    {
        const float value = values.GetValueAt(i);
        if (i < automation.GetCount() && automation.GetAt(i).IsEnabled())
        {
            outputParams->GetMutableAt(i).SetValue(value);
        }
        else
        {
            outputParams->GetElement(i).UpdateFromProcessor(value);
        }
        if (node == nullptr || i >= midiOutput.GetCount() || !midiOutput.GetAt(i).IsEnabled())
        {
            continue;
        }
        const Plugin::IMIDICCSetting& setting = midiOutput.GetAt(i);
        const float min = setting.GetMin();
        const float max = setting.GetMax();
        float x = value - min;
        if (max != min)
        {
            x = x / (max - min);
        }
        x = x > 1.0f ? 1.0f : x;
        x = x < 0.0f ? 0.0f : x;
        const float y = ResponseCurveValue(setting.GetCurve(), x);
        float scaled = y * 127.0f + 0.5f;
        scaled = scaled > 127.0f ? 127.0f : scaled;
        scaled = scaled < 0.0f ? 0.0f : scaled;
        // Channel 0 means any channel for input mappings; an output goes on a real channel.
        int channel = setting.GetChannel();
        channel = channel < 1 ? 1 : (channel > 16 ? 16 : channel);
        AAX_CMidiPacket packet{};
        packet.timestamp = 0;
        packet.length = 3;
        packet.data[0] = uint8_t(0xB0 + channel - 1);
        packet.data[1] = uint8_t(setting.GetControlNumber() & 0x7F);
        packet.data[2] = uint8_t(scaled);
        packet.data[3] = 0;
        packet.isImmediate = false;
        node->PostMIDIPacket(&packet);
    }
    core->PublishOutputData();
}

} // namespace OrvexExt::AAXPlugin

void AAXPluginRenderAudio(void** const* instancesBegin, void** const* instancesEnd)
{
    using OrvexExt::AAXPlugin::CAAXPluginAudioProcessor;
    for (void** const* instance = instancesBegin; instance < instancesEnd; ++instance)
    {
        void** fields = *instance;
        if (fields == nullptr || fields[OrvexExt::AAXPlugin::eFieldProcessor] == nullptr)
        {
            continue;
        }
        // The private data field holds the processor's address, posted at initialisation.
        CAAXPluginAudioProcessor* processor = nullptr;
        memcpy(&processor, fields[OrvexExt::AAXPlugin::eFieldProcessor], sizeof(processor));
        if (processor != nullptr)
        {
            processor->Process(fields);
        }
    }
}
