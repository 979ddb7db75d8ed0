#pragma once

// What the adapter's tests share: the two bundles loaded once per process through the host
// stand-in, exactly as a host loads them, with their global settings kept in the test process's
// own configuration folder (see tests/support/TestMain.cpp), and small helpers to render and to
// load state documents.

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "platform/aax/host/CHostString.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace AAXTest
{

constexpr AAX_CTypeID kControlsChunk = AAX_FourCC('e', 'l', 'c', 'k');
constexpr AAX_CTypeID kStateChunk = AAX_FourCC('s', 'k', 'r', 'v');

inline const char* BundlePath(bool mono)
{
    return mono ? ORVEX_MONO_BUNDLE : ORVEX_STEREO_BUNDLE;
}

// The bundle of one build, loaded on first use and kept until the process ends.
inline AAXHost::CHostBundle& Bundle(bool mono)
{
    static std::unique_ptr<AAXHost::CHostBundle> bundles[2];
    std::unique_ptr<AAXHost::CHostBundle>& bundle = bundles[mono ? 1 : 0];
    if (!bundle)
    {
        bundle = std::make_unique<AAXHost::CHostBundle>();
        std::string error;
        if (!bundle->Load(BundlePath(mono), error))
        {
            ADD_FAILURE() << error;
        }
    }
    return *bundle;
}

// An initialised instance of a build at a sample rate.
inline std::unique_ptr<AAXHost::CHostInstance> MakeInstance(bool mono = false,
                                                            double rate = 48000.0)
{
    auto instance = std::make_unique<AAXHost::CHostInstance>(Bundle(mono));
    instance->SetSampleRate(rate);
    std::string error;
    EXPECT_TRUE(instance->Create(error)) << error;
    return instance;
}

// Buffers for one instance: one vector per host channel.
struct CBuffers
{
    CBuffers(int inputs, int outputs, int length, float value = 0.0f)
        : in(size_t(inputs), std::vector<float>(size_t(length), value)),
          out(size_t(outputs), std::vector<float>(size_t(length), 0.0f))
    {
        for (auto& channel : in)
        {
            inPointers.push_back(channel.data());
        }
        for (auto& channel : out)
        {
            outPointers.push_back(channel.data());
        }
    }
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<const float*> inPointers;
    std::vector<float*> outPointers;
};

inline void Render(AAXHost::CHostInstance& instance, CBuffers& buffers, int length)
{
    instance.Render(buffers.inPointers.data(), buffers.outPointers.data(), length);
}

// Renders a signal (one vector per host input) in blocks, after a one-sample silent pre-roll
// that lets the settings chosen before it settle (as the host tool does); one vector per host
// output.
inline std::vector<std::vector<float>> RenderSignal(AAXHost::CHostInstance& instance,
                                                    const std::vector<std::vector<float>>& in,
                                                    int block, bool preRoll = true)
{
    const size_t inputs = size_t(instance.GetInputChannelCount());
    const size_t outputs = size_t(instance.GetOutputChannelCount());
    const int frames = int(in[0].size());
    std::vector<std::vector<float>> out(outputs, std::vector<float>(size_t(frames), 0.0f));
    std::vector<const float*> inPointers(inputs);
    std::vector<float*> outPointers(outputs);
    if (preRoll)
    {
        const float zeros[2] = {0.0f, 0.0f};
        float sink[2] = {0.0f, 0.0f};
        for (size_t c = 0; c < inputs; ++c)
        {
            inPointers[c] = &zeros[c];
        }
        for (size_t c = 0; c < outputs; ++c)
        {
            outPointers[c] = &sink[c];
        }
        instance.Render(inPointers.data(), outPointers.data(), 1);
    }
    for (int start = 0; start < frames; start += block)
    {
        const int length = std::min(block, frames - start);
        for (size_t c = 0; c < inputs; ++c)
        {
            inPointers[c] = in[c].data() + start;
        }
        for (size_t c = 0; c < outputs; ++c)
        {
            outPointers[c] = out[c].data() + start;
        }
        instance.Render(inPointers.data(), outPointers.data(), length);
    }
    return out;
}

// A state document whose own MIDI input mappings (not the global defaults) map controller 7 on
// any channel to Gain (-20 to +20 dB) and to Dry (0 to 50 %).
inline const char kControllerSevenState[] =
    "<Preset><version>2</version><progName>MIDI</progName>"
    "<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings>"
    "<settingCount>10</settingCount>"
    "<setting1><channel>0</channel><version>1</version><number>7</number><enabled>1</enabled>"
    "<curve>Linear</curve><min>-20</min><max>20</max></setting1>"
    "<setting2><channel>0</channel><version>1</version><number>7</number><enabled>1</enabled>"
    "<curve>Linear</curve><min>0</min><max>50</max></setting2>"
    "</MIDIInputSettings></Preset>";

inline AAX_CMidiPacket MIDIPacket(uint8_t status, uint8_t data1, uint8_t data2)
{
    AAX_CMidiPacket packet{};
    packet.length = 3;
    packet.data[0] = status;
    packet.data[1] = data1;
    packet.data[2] = data2;
    return packet;
}

// A state chunk holding a document text.
inline std::vector<unsigned char> StateChunk(const std::string& text)
{
    std::vector<unsigned char> chunk(AAX_kChunkHeaderSize + text.size() + 1, 0);
    reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->chunkID = kStateChunk;
    reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->size = int32_t(text.size() + 1);
    memcpy(chunk.data() + AAX_kChunkHeaderSize, text.data(), text.size());
    return chunk;
}

inline double Normalized(AAXHost::CHostInstance& instance, const char* id)
{
    double value = -1.0;
    EXPECT_EQ(AAX_SUCCESS, instance.GetParameters()->GetParameterNormalizedValue(id, &value));
    return value;
}

inline std::string ValueText(AAXHost::CHostInstance& instance, const char* id)
{
    AAXHost::CHostString text;
    instance.GetParameters()->GetParameterValueString(id, &text, 32);
    return text.Str();
}

} // namespace AAXTest
