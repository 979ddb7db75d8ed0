#pragma once

// An instance of the plug-in core over a filter, with host-side parameters and a render loop
// like the adapter's, for the internals' tests.

#include "../PluginTestSupport.h"
#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/IFilter.h"
#include "audio/dsp/IOutputDataSync.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "effects/phaser/CPhaser.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex::Audio::Plugin::Tests
{

// The data folder of the bank fixture.
inline std::string BankDataFolder()
{
    return std::string(ORVEX_TEST_DATA_DIR) + "/BankData";
}

class CTestInstance
{
public:
    explicit CTestInstance(DSP::IFilter* filter = new PluginsFilters::CPhaser(),
                           CTestStaticSettings* settings = nullptr, bool withGUI = true,
                           bool withModel = true)
        : ownSettings(settings == nullptr ? new CTestStaticSettings() : nullptr),
          settings(settings != nullptr ? settings : ownSettings.get()),
          gui(withGUI ? new CRecordingGUI() : nullptr),
          model(withModel ? new CRecordingModel() : nullptr),
          internals(filter, 50.0, gui, nullptr, this->settings, model)
    {
    }

    // The adapter's effect initialisation.
    void Initialise(double sampleRate = 44100.0)
    {
        inputs = std::make_unique<CHostParams>(internals.GetInputParamInfos());
        outputs = std::make_unique<CHostParams>(internals.GetOutputParamInfos());
        bool applyDefaults = true;
        internals.SetSampleRate(sampleRate, applyDefaults);
        PushParameters();
        internals.InitConnections(inputs.get(), outputs.get());
    }

    // The filter's parameter values from the host-side parameters (Bypass excluded).
    void PushParameters()
    {
        const int count = inputs->GetCount() - 1;
        std::vector<float> values(count > 0 ? count : 0);
        for (int i = 0; i < count; ++i)
            values[i] = inputs->Value(i + 1);
        DSP::CParamsValues vector(count, values.data());
        internals.GetFilter()->SetParamValues(vector);
    }

    // One block through the bypass manager, then the output timing, as the render does.
    // in and out hold channels * length samples, channel after channel. Answers whether the
    // output data was published.
    bool Render(std::vector<float>& in, std::vector<float>& out, int channels, int length)
    {
        PushParameters();
        std::vector<DSP::CAudioStream> inStreams(channels);
        std::vector<DSP::CAudioStream> outStreams(channels);
        for (int c = 0; c < channels; ++c)
        {
            inStreams[c].Set(in.data() + c * length, length);
            outStreams[c].Set(out.data() + c * length, length);
        }
        DSP::CAudioStreams inputSet(channels, inStreams.data(), false);
        DSP::CAudioStreams outputSet(channels, outStreams.data(), false);
        const DSP::CProcessBlock block = {&inputSet, &outputSet, length, nullptr, 0};
        internals.GetBypassManager().SetBypass(inputs->Value(0) > 0.5f);
        internals.GetBypassManager().Process(*internals.GetFilter(), block);
        internals.CountProcessedSamples(length);
        DSP::IOutputDataSync* sync = internals.GetOutputDataSync();
        if (!sync->IsDataDue())
            return false;
        sync->ResetCounter();
        internals.PublishOutputData();
        return true;
    }

    std::unique_ptr<CTestStaticSettings> ownSettings;
    CTestStaticSettings* settings;
    CRecordingGUI* gui;
    CRecordingModel* model;
    CAudioPluginInternalsBase internals;
    std::unique_ptr<CHostParams> inputs;
    std::unique_ptr<CHostParams> outputs;
};

} // namespace Orvex::Audio::Plugin::Tests
