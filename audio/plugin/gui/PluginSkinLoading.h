#pragma once

#include "SkinEngine/CSkinLoadBudget.h"

namespace Orvex
{
namespace Containers
{
class INamedAttributes;
}
namespace Core
{
class ICommand;
}
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace SkinEngine
{
class ISkinModel;
}
namespace Audio::Plugin
{
class IPluginGUIConnections;
}
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

// Sets the skin variables that describe the plug-in: "PLUGIN_AUDIO_INPUTS_COUNT" and
// "PLUGIN_AUDIO_OUTPUTS_COUNT" (together, only with process information), "PLUGIN_NAME",
// "PLUGIN_INPUT_PARAMS_COUNT" and "PLUGIN_OUTPUT_PARAMS_COUNT"; a variable whose source is
// absent is left unset.
void DefinePluginVariables(const IPluginGUIConnections& connections,
                           Containers::INamedAttributes& variables);

// Loads an instance's model file into model: the plug-in variables, then a pre-parse that
// collects what the file names, the plug-in objects it names (PublishPluginObjects with the two
// relays, either may be null), the shared model's objects it names (shared may be null), and
// the parse itself. True when the parse succeeded; the messages are in log.
bool LoadPluginModel(const char* path, SkinEngine::ISkinModel& model,
                     IPluginGUIConnections& connections, CoreUtilities::CMemMessageLog* log,
                     Core::ICommand* persistentChanged, Core::ICommand* notifyingPersistentChanged,
                     SkinEngine::ISkinModel* shared,
                     double processorSeconds = SkinEngine::CSkinOpeningBudget::MaxProcessorSeconds);

// Parses a model file into model with nothing added: no variables, no plug-in objects.
// Either load is one opening, as a skin's: the calling thread's processorSeconds (tests lower
// them) and the budget of a skin.
bool LoadModelFile(const char* path, SkinEngine::ISkinModel& model,
                   CoreUtilities::CMemMessageLog* log,
                   double processorSeconds = SkinEngine::CSkinOpeningBudget::MaxProcessorSeconds);

// Says on the standard error stream that a model file (what: "Model file", ...) was refused,
// with the first error its load logged. Any thread.
void ReportRefusedModel(const char* what, const char* path,
                        const CoreUtilities::CMemMessageLog& log);

} // namespace Orvex::Audio::Plugin
