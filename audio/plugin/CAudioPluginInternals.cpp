#include "audio/plugin/CAudioPluginInternals.h"

#include "audio/plugin/StaticSettings.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* filter, double defaultOutputRefreshRate,
                                             IPluginGUI* gui,
                                             const DataModel::Objects::CProductInfo* productInfo)
    : CAudioPluginInternalsBase(filter, defaultOutputRefreshRate, gui, productInfo,
                                GetStaticSettings())
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
