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

int FilterParamCount(DSP::IFilter& filter)
{
    return filter.GetParamInfos().GetCount();
}

} // namespace

CAAXPluginAudioProcessor::CAAXPluginAudioProcessor(Plugin::CAudioPluginInternals* core,
                                                   CAAXPluginParamsAdapter* inputParams,
                                                   CAAXPluginConstParamsAdapter* outputParams)
    : core(core), inputParams(inputParams), outputParams(outputParams), hostInputChannels(0),
      hostOutputChannels(0), inputStreams(nullptr), outputStreams(nullptr), inputStreamCount(0),
      outputStreamCount(0), inputSet(nullptr), outputSet(nullptr),
      variations(2, FilterParamCount(*core->GetFilter())),
      filterParamCount(FilterParamCount(*core->GetFilter())), previousValues(nullptr),
      currentValues(nullptr), steppedParams(nullptr), rampInLastBlock(true), valuesSettled(false),
      settledChangeCount(0), usedParamCount(-1), startsApart(~0u), incrementsSet(~0u), unconsumedBits(~0ull),
      heldBypass(0.0f),
      bypassHeld(false), processing(false),
      reconfiguring(false), zeroSample(0.0f), scratchSample(0.0f)
{
    if (filterParamCount > 0)
    {
        previousValues = new float[size_t(filterParamCount)]();
        currentValues = new float[size_t(filterParamCount)]();
        steppedParams = new bool[size_t(filterParamCount)]();
        auto& infos = core->GetFilter()->GetParamInfos();
        for (int i = 0; i < filterParamCount; ++i)
        {
            steppedParams[i] = Orvex::DataModel::Objects::ParamSteps::HasSteps(infos.GetAt(i));
        }
    }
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
    delete[] previousValues;
    delete[] currentValues;
    delete[] steppedParams;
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
    const int count = filterParamCount < adapters ? filterParamCount : adapters;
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
    const int count = UsedParamCount();
    // The adapters are sized once, when the instance is made (before its sample rate is set).
    usedParamCount = count;
    // Every value is as read here: a change from now on sets its bit again.
    inputParams->TakeChangedBits();
    unconsumedBits = 0;
    for (int i = 0; i < count; ++i)
    {
        previousValues[i] = inputParams->GetAt(i + 1).GetValue();
        currentValues[i] = previousValues[i];
    }
    // The next block looks at the values again, Bypass included, and writes every entry.
    valuesSettled = false;
    startsApart = ~0u;
    incrementsSet = ~0u;
    bypassHeld = false;
}

void CAAXPluginAudioProcessor::SetMaxBlockLength(int length)
{
    const CReconfiguration reconfiguration(*this);
    core->SetMaxBlockLength(length);
}

void CAAXPluginAudioProcessor::PrepareVariations(int32_t length, uint64_t changeCount)
{
    valuesSettled = false;
    // Each value is read once: the main thread may change it meanwhile. The lists are held in
    // locals, which the stores to the values cannot change.
    const int count = usedParamCount >= 0 ? usedParamCount : UsedParamCount();
    CAAXPluginParamsAdapter& params = *inputParams;
    float* const current = currentValues;
    float* const previous = previousValues;
    // The parameters that changed, a bit each (every bit where they have more than the bits).
    // Only the adapters that changed since the last block are read (and those whose change the
    // last one left for this one): the others hold the values last read.
    const bool bitEach = count <= 32;
    const uint64_t touched = params.TakeChangedBits() | unconsumedBits;
    unconsumedBits = 0;
    uint32_t changed = 0;
    const auto readValue = [&](int i) __attribute__((always_inline))
    {
        const float value = params.GetElement(i + 1).GetValue();
        current[i] = value;
        changed |= value != previous[i] ? (bitEach ? 1u << i : ~0u) : 0u;
    };
    if (count < 63)
    {
        // Filter parameter i is adapter i + 1.
        for (uint64_t left = (touched >> 1) & ((uint64_t(1) << count) - 1); left != 0;
             left &= left - 1)
        {
            readValue(__builtin_ctzll(left));
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            if (((touched >> (i + 1 < 63 ? i + 1 : 63)) & 1u) != 0)
            {
                readValue(i);
            }
        }
    }
    // The entries kept from the last blocks stay: only those that may differ from a value held
    // (a start or an increment written for a change) and those of the parameters that changed
    // are written, and the filter is told which (MarkWritten).
    DSP::CDynamicParamsValues& start = variations.GetMutableVariation(0);
    const auto forEach = [bitEach, count](uint32_t mask, auto&& f) __attribute__((always_inline))
    {
        if (!bitEach)
        {
            for (int i = 0; i < count; ++i)
            {
                f(i);
            }
            return;
        }
        for (; mask != 0; mask &= mask - 1)
        {
            f(__builtin_ctz(mask));
        }
    };
    const uint32_t all = bitEach ? (count == 32 ? ~0u : (1u << count) - 1u) : ~0u;
    if (changed == 0)
    {
        // Once after a ramp the filter settles on the values it ended on; after that it gets
        // none, and nothing is rewritten.
        const bool valuesSent = rampInLastBlock;
        if (valuesSent)
        {
            variations.SetVariationCount(1);
            // Unchanged, the current values are the previous ones.
            const uint32_t written = startsApart & all;
            forEach(written, [&](int i) { start.SetValueAt(i, previous[i]); });
            startsApart = 0;
            variations.MarkWritten(written);
        }
        else if (variations.GetVariationCount() != 0)
        {
            variations.SetVariationCount(0);
        }
        rampInLastBlock = false;
        // The filter runs on every value and gets none this block: until one changes, every
        // block is like this one.
        valuesSettled = !valuesSent;
        settledChangeCount = changeCount;
        return;
    }

    // Ramps: a changed parameter runs from its previous value to the new one across the block.
    // One with steps has no values between them: it holds its previous step through the block
    // and takes the new one where the block ends, where a ramp reaches its new value (a host
    // that ends a block on the frame of a step has it taken on that frame).
    // The orders keep their storage and size from block to block (made with two, they never
    // reallocate): only their count moves, and an entry holds what was last written to it.
    if (variations.GetVariationCount() != 2)
    {
        variations.SetVariationCount(2);
    }
    DSP::CDynamicParamsValues& increment = variations.GetMutableVariation(1);
    bool stepTaken = false;
    // Whether an increment is not zero (else the ramp's order is left out, as trimmed).
    bool ramped = false;
    const uint32_t written = (changed | startsApart | incrementsSet) & all;
    forEach(written,
            [&](int i)
            {
                const float newValue = current[i];
                const float oldValue = previous[i];
                start.SetValueAt(i, newValue);
                increment.SetValueAt(i, 0.0f);
                if (newValue != oldValue)
                {
                    start.SetValueAt(i, oldValue);
                    previous[i] = newValue;
                    if (steppedParams[i])
                    {
                        stepTaken = true;
                        return;
                    }
                    const float difference = newValue - oldValue;
                    const float perSample = float(double(difference) / double(length));
                    increment.SetValueAt(i, perSample);
                    ramped |= perSample != 0.0f;
                }
            });
    // A changed parameter's start is its old value, apart from the new one it now holds.
    startsApart = changed;
    incrementsSet = changed;
    variations.MarkWritten(written);
    if (!ramped)
    {
        variations.SetVariationCount(rampInLastBlock ? 1 : 0);
        rampInLastBlock = stepTaken;
    }
    else
    {
        rampInLastBlock = true;
    }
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

    const DSP::CProcessBlock block = {inputSet, outputSet, length, &variations, 0};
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
