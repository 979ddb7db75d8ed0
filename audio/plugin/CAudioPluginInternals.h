#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plug-in core the adapter creates for each effect instance: the base over the process-wide
// static configuration (GetStaticSettings).
class CAudioPluginInternals : public CAudioPluginInternalsBase
{
public:
    // filter: owned, not null; gui and model: owned, may be null; productInfo: copied, may be
    // null. The plug-in model comes from the plug-in's definition, which knows its user
    // interface: the core itself does not depend on it.
    CAudioPluginInternals(DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* gui,
                          const DataModel::Objects::CProductInfo* productInfo,
                          IAudioPluginModel* model = nullptr);
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
