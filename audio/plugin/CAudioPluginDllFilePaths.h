#pragma once

#include "audio/plugin/CAudioPluginFilePathsBase.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The paths of the loaded plug-in: its data folder beside the module that holds its code, and
// "global.pref" in the user's Preferences folder under "Skarvel Audio" and the module's name
// (both folders created here when missing). Built once per process by the static
// configuration.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
    CAudioPluginDllFilePaths();
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
