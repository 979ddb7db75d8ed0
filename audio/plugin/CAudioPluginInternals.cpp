/*
 * Passes the constructor's arguments on to the base together with the process-wide configuration
 * from GetStaticSettings, so instances built this way share one set of default settings and file
 * paths.
 */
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
                                             const DataModel::Objects::CProductInfo* productInfo,
                                             IAudioPluginModel* model)
    : CAudioPluginInternalsBase(filter, defaultOutputRefreshRate, gui, productInfo,
                                GetStaticSettings(), model)
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
