#pragma once

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include <mutex>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The process-wide static configuration: the data paths P (built first) and the default
// settings over them. The first LoadDefaultSettings gives the defaults the first instance's
// parameter descriptions and loads the global settings; later calls change nothing, but they
// return only once that first load is complete, so no caller reads half-loaded defaults.
template <class P>
class TAudioPluginConfig : public virtual CAudioPluginInternalsBase::IStaticSettings
{
public:
    TAudioPluginConfig() : loaded(), dataPaths(), defaultSettings(&dataPaths) {}

    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;

    void LoadDefaultSettings(const CAudioPluginInternalsBase::TParamInfos* inputs,
                             const CAudioPluginInternalsBase::TParamInfos* outputs) override
    {
        // Instances may be created on several threads: the first caller loads, and the others
        // wait here until it has finished.
        std::call_once(loaded,
                       [&]
                       {
                           const CNoDescriptions none;
                           defaultSettings.SetParameterInfos(
                               inputs != nullptr ? *inputs : none.infos,
                               outputs != nullptr ? *outputs : none.infos);
                           defaultSettings.Load();
                       });
    }

    CAudioPluginDefaultSettings* GetDefaultSettings() override { return &defaultSettings; }
    IAudioPluginDataPath* GetDataPaths() override { return &dataPaths; }

private:
    // An empty list of descriptions, for a missing one.
    struct CNoDescriptions
    {
        Orvex::CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                 DataModel::Objects::IConstParamInfo>
            infos;
    };

    std::once_flag loaded;
    P dataPaths;
    CAudioPluginDefaultSettings defaultSettings;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
