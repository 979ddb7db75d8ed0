#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The process-wide configuration of the loaded plug-in (its data paths and default settings),
// built on the first call, which computes the paths and creates the preferences folders, and
// destroyed when the module unloads. Any thread.
CAudioPluginInternalsBase::IStaticSettings* GetStaticSettings();

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
