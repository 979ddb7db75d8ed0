#pragma once

// A phaser at a sample rate, fed whole signals block by block through the filter interface.

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/ILegacyPresets.h"
#include "effects/phaser/CPhaser.h"

#include <array>
#include <cmath>
#include <vector>

namespace DSPTests
{

// Gain (dB), Dry, Wet, Feedback (%), Stages, Depth (%), Rate (Hz), Shape, Phase (%).
using Params = std::array<float, 9>;

inline Params PlainParams()
{
    return Params{0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

// The values of factory preset index.
inline Params PresetParams(int index)
{
    const PluginsFilters::CPhaser phaser;
    const auto& values = phaser.GetPresets().GetAt(index)->GetValues();
    Params params{};
    for (int i = 0; i < 9; ++i)
    {
        params[i] = values.GetValueAt(i);
    }
    return params;
}

struct SPhaserRig
{
    explicit SPhaserRig(double sampleRate = 48000.0)
    {
        bool applyDefaults = true;
        phaser.SetSampleRate(sampleRate, applyDefaults);
    }

    void Set(const Params& values)
    {
        const Orvex::Audio::DSP::CParamsValues vector(9, values.data());
        phaser.SetParamValues(vector);
    }

    // Processes input in blocks; variations, when given, go with every block.
    std::vector<float> Run(const std::vector<float>& input, int blockLength = 512,
                           Orvex::Audio::DSP::IParamsVariations* variations = nullptr)
    {
        std::vector<float> output(input.size(), 0.0f);
        for (size_t start = 0; start < input.size(); start += blockLength)
        {
            const int length =
                static_cast<int>(std::min<size_t>(blockLength, input.size() - start));
            Orvex::Audio::DSP::CAudioStream in(const_cast<float*>(input.data() + start), length);
            Orvex::Audio::DSP::CAudioStream out(output.data() + start, length);
            Orvex::Audio::DSP::CAudioStreams inputs(1, &in, false);
            Orvex::Audio::DSP::CAudioStreams outputs(1, &out, false);
            phaser.Process(
                Orvex::Audio::DSP::CProcessBlock{&inputs, &outputs, length, variations, 0});
        }
        return output;
    }

    PluginsFilters::CPhaser phaser;
};

// Whether a render gives a block of these samples to the filter's tail processing: every sample
// within 1e-10 of zero.
inline bool RenderedAsSilence(const float* samples, int length)
{
    for (int k = 0; k < length; ++k)
    {
        if (std::fabs(static_cast<double>(samples[k])) > 1e-10)
        {
            return false;
        }
    }
    return true;
}

inline std::vector<float> Impulse(int length)
{
    std::vector<float> signal(length, 0.0f);
    signal[0] = 1.0f;
    return signal;
}

inline std::vector<float> Sine(int length, double frequency, double sampleRate, float amplitude)
{
    std::vector<float> signal(length);
    for (int k = 0; k < length; ++k)
    {
        signal[k] =
            amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * k / sampleRate));
    }
    return signal;
}

inline double Rms(const std::vector<float>& signal, size_t from)
{
    double sum = 0.0;
    for (size_t k = from; k < signal.size(); ++k)
    {
        sum += static_cast<double>(signal[k]) * signal[k];
    }
    return std::sqrt(sum / static_cast<double>(signal.size() - from));
}

} // namespace DSPTests
