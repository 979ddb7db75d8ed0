/*
 * Keeps the one configuration in a local static, which C++ initialises once even when several
 * threads make the first call together.
 */
#include "audio/plugin/StaticSettings.h"

#include "audio/plugin/CAudioPluginDllFilePaths.h"
#include "audio/plugin/TAudioPluginConfig.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

CAudioPluginInternalsBase::IStaticSettings* GetStaticSettings()
{
    static TAudioPluginConfig<CAudioPluginDllFilePaths> configuration;
    return &configuration;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
