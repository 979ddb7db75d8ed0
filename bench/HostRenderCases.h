#pragma once

// The bundles loaded through the host stand-in as a host loads them, and the render cases of the
// render bench: an instance of its own (stereo or mono) at a stage count, rendered block by block
// over pink noise, with one automatable parameter (or all of them, or none) moved on before every
// block. Shared by the render bench (time) and the render count (a fixed number of calls, for an
// instruction counter).

#include "AAX_IEffectParameters.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "platform/aax/host/CHostString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace RenderBench
{

constexpr double SampleRate = 48000.0;

// Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase.
constexpr int ParamCount = 9;
const float Settings[ParamCount] = {-3.0f, 50.0f, 67.0f, 39.0f, 24.0f, 72.0f, 0.48f, 0.0f, 0.0f};

inline std::vector<float> Noise(int length, unsigned seed)
{
    std::vector<float> samples(static_cast<size_t>(length));
    for (float& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

// Pink noise (white noise through a sum of first-order low passes), about -12 dBFS.
inline std::vector<float> PinkNoise(int length, unsigned seed)
{
    std::vector<float> samples(static_cast<size_t>(length));
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    for (float& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        sample = 0.25f * (b0 + b1 + b2 + white * 0.1848f);
    }
    return samples;
}

// A folder of this run's own, made empty and removed at the end, holding the user's
// configuration folder (XDG_CONFIG_HOME) while it lives: the settings the plug-in writes stay
// with the run, and no run sees another's (or the user's) settings.
class CRunFolder
{
public:
    CRunFolder()
    {
        const char* temporary = getenv("TMPDIR");
        std::string pattern = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
        pattern += "/orvex-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
        {
            perror("orvex bench: cannot make a folder of its own");
            abort();
        }
        path = pattern;
        setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    }
    ~CRunFolder() { Remove(); }
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    void Remove()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

private:
    std::string path;
};

// The stereo bundle with one initialised instance on the settings above.
struct CPluginUnderTest
{
    CPluginUnderTest()
    {
        std::string error;
        if (!bundle.Load(ORVEX_STEREO_BUNDLE, error))
        {
            Fail(error);
        }
        instance = std::make_unique<AAXHost::CHostInstance>(bundle);
        instance->SetSampleRate(SampleRate);
        if (!instance->Create(error))
        {
            Fail(error);
        }
        AAX_IEffectParameters& parameters = *instance->GetParameters();
        for (int i = 0; i < ParamCount; ++i)
        {
            const std::string id = "P" + std::to_string(i + 1);
            double normalized = 0.0;
            parameters.GetParameterValueFromString(
                id.c_str(), &normalized, AAXHost::CHostString(std::to_string(Settings[i]).c_str()));
            instance->SetParameterNormalized(id.c_str(), normalized);
        }
        // One host call delivers the processor's address to its field.
        std::vector<float> in(16, 0.0f);
        std::vector<float> out(16, 0.0f);
        const float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {out.data(), out.data()};
        instance->Render(inputs, outputs, 16);
        memcpy(processorField, instance->GetPrivateData(1), sizeof(void*));
    }
    ~CPluginUnderTest()
    {
        instance.reset();
        bundle.Unload();
    }

    [[noreturn]] void Fail(const std::string& error)
    {
        fprintf(stderr, "%s\n", error.c_str());
        folder.Remove();
        abort();
    }

    // First, so that it is made before the plug-in runs and removed after it has gone.
    CRunFolder folder;
    AAXHost::CHostBundle bundle;
    std::unique_ptr<AAXHost::CHostInstance> instance;
    alignas(void*) unsigned char processorField[sizeof(void*)];
};

inline CPluginUnderTest& Plugin()
{
    static CPluginUnderTest plugin;
    return plugin;
}

inline double Normalized(AAX_IEffectParameters& parameters, const char* id, float value)
{
    double normalized = 0.0;
    parameters.GetParameterValueFromString(id, &normalized,
                                           AAXHost::CHostString(std::to_string(value).c_str()));
    return normalized;
}

// The mono bundle, loaded once after the stereo one (whose run folder it shares).
inline AAXHost::CHostBundle& MonoBundle()
{
    static AAXHost::CHostBundle* const bundle = []
    {
        Plugin();
        auto* loaded = new AAXHost::CHostBundle;
        std::string error;
        if (!loaded->Load(ORVEX_MONO_BUNDLE, error))
        {
            Plugin().Fail(error);
        }
        return loaded;
    }();
    return *bundle;
}

// The settings a renderer starts from (Stages aside, which each case sets): the bench's own, the
// defaults (Wet 0 %: the steady block passes the input through), and a mix without feedback or
// sweep. A loop that skips what stands at a zero in the steady block shows in the last two.
struct SBaseSettings
{
    const char* name;
    float values[ParamCount];
};
const SBaseSettings BaseSettings[] = {
    {"bench", {-3.0f, 50.0f, 67.0f, 50.0f, 0.0f, 50.0f, 1.0f, 0.0f, 0.0f}},
    {"defaults", {0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 70.0f, 0.4f, 0.0f, 0.0f}},
    {"still", {0.0f, 100.0f, 67.0f, 0.0f, 0.0f, 70.0f, 0.0f, 0.0f, 0.0f}},
};
constexpr int BaseCount = static_cast<int>(sizeof BaseSettings / sizeof BaseSettings[0]);

// The settings of a renderer at a stage count, from base settings (an index of BaseSettings).
inline std::vector<float> RendererSettings(float stages, int base = 0)
{
    std::vector<float> settings(BaseSettings[base].values, BaseSettings[base].values + ParamCount);
    settings[4] = stages;
    return settings;
}

// An instance of its own (stereo or mono) at a stage count, rendered through the host stand-in:
// by default the bench's settings, Depth 50 %, Rate 1 Hz, Feedback 50 %, Gain -3 dB, Dry 50 %,
// Wet 67 %; a second of pink noise.
class CHostRenderer
{
public:
    static constexpr int NoiseLength = 48 * 1024;

    CHostRenderer(float stages, bool mono, int base = 0)
        : instance(mono ? MonoBundle() : Plugin().bundle), left(PinkNoise(NoiseLength, 1)),
          right(PinkNoise(NoiseLength, 2)), outLeft(NoiseLength), outRight(NoiseLength)
    {
        std::string error;
        instance.SetSampleRate(SampleRate);
        if (!instance.Create(error))
        {
            Plugin().Fail(error);
        }
        const std::vector<float> settings = RendererSettings(stages, base);
        AAX_IEffectParameters& parameters = *instance.GetParameters();
        for (int i = 0; i < ParamCount; ++i)
        {
            const std::string id = "P" + std::to_string(i + 1);
            instance.SetParameterNormalized(id.c_str(),
                                            Normalized(parameters, id.c_str(), settings[i]));
        }
        // The first calls deliver the processor's address and settle the parameters.
        for (int b = 0; b < 4; ++b)
        {
            Render(512);
        }
        position = 0;
    }

    AAX_IEffectParameters& Parameters() { return *instance.GetParameters(); }
    AAXHost::CHostInstance& Instance() { return instance; }

    // The next block of the noise (the length divides the noise's).
    void Render(int length)
    {
        const float* inputs[2] = {left.data() + position, right.data() + position};
        float* outputs[2] = {outLeft.data() + position, outRight.data() + position};
        instance.Render(inputs, outputs, length);
        position = (position + length) % NoiseLength;
    }

    const float* Output() const { return outLeft.data(); }

private:
    AAXHost::CHostInstance instance;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> outLeft;
    std::vector<float> outRight;
    int position = 0;
};

// The parameters a ramp case moves (host parameter indices; Shape, a switch, is left out), the
// case that moves all of them, and the steady cases: at the stage count, and half a stage
// above it, the middle of a Stages ramp (which moves between the count and one more).
constexpr int RampedParams[] = {0, 1, 2, 3, 4, 5, 6, 8};
constexpr int AllParams = 9;
constexpr int NoParam = 10;
constexpr int HalfStageMore = 11;

// The stage count a case's renderer is set to.
inline float CaseStages(int stages, int moved)
{
    return static_cast<float>(stages) + (moved == HalfStageMore ? 0.5f : 0.0f);
}

// A value of parameter param moved up (0 .. 1) from the renderer's setting at its stage count.
inline float RampValue(int param, int stages, float up, int baseSettings = 0)
{
    const float base = RendererSettings(static_cast<float>(stages), baseSettings)[param];
    switch (param)
    {
    case 0:
        return base - 3.0f + 6.0f * up; // -6 .. 0 dB
    case 4:
        return base + up; // between the stage count and one more
    case 6:
        return 0.5f + up; // 0.5 .. 1.5 Hz
    case 8:
        return 50.0f * up; // 0 .. 50 %
    default:
        // The percentages, 40 points around the setting, within 100 % (Dry at its default).
        return std::min(base - 20.0f, 60.0f) + 40.0f * up;
    }
}

// The host's changes of a ramp case: the parameter (or all of them, or none) moves on before
// every block, up and back over 64 blocks, so that every block ramps it.
class CHostRamp
{
public:
    CHostRamp(CHostRenderer& renderer, int stages, int moved, int base = 0) : renderer(renderer)
    {
        for (int param : RampedParams)
        {
            if (moved != AllParams && moved != param)
            {
                continue;
            }
            SChange change{"P" + std::to_string(param + 1), {}};
            for (int step = 0; step < 64; ++step)
            {
                const int up = step < 32 ? step : 64 - step;
                change.values.push_back(
                    Normalized(renderer.Parameters(), change.id.c_str(),
                               RampValue(param, stages, static_cast<float>(up) / 32.0f, base)));
            }
            changes.push_back(change);
        }
    }

    // The host's change before the next block.
    void Change()
    {
        for (const SChange& change : changes)
        {
            renderer.Instance().SetParameterNormalized(change.id.c_str(), change.values[next]);
        }
        next = (next + 1) % 64;
        if (next == 0)
        {
            // The host's record of automation would grow without end.
            renderer.Instance().ClearAutomationEvents();
        }
    }

private:
    struct SChange
    {
        std::string id;
        std::vector<double> values;
    };
    CHostRenderer& renderer;
    std::vector<SChange> changes;
    size_t next = 0;
};

} // namespace RenderBench
