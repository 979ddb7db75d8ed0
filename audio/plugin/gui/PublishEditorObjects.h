#pragma once

#include <utility>
#include <vector>

namespace Orvex
{
namespace Core
{
class ICommand;
}
namespace DataModel::Objects
{
class IConstAction;
}
namespace SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace SkinEngine

namespace Audio::Plugin
{

class IPluginGUIConnections;

// Fills the skin model of an editor's skin before the skin is parsed: the plug-in objects the
// skin refers to (PublishPluginObjects, with the window's refresh and change-marking commands
// and the two MIDI listeners), the given actions under their names (not owned: they outlive the
// model), and the referred objects of each plug-in model's skin model through multi-thread
// proxies. True when every registration succeeded. Main (GUI) thread.
bool PublishEditorObjects(
    SkinEngine::ISkinModel& model, IPluginGUIConnections& connections,
    SkinEngine::ISkinModelExposure* exposure, const std::vector<SkinEngine::ISkinModel*>& models,
    const std::vector<std::pair<const char*, DataModel::Objects::IConstAction*>>& actions,
    Core::ICommand* refresh, Core::ICommand* changeMarking, Core::ICommand* midiInput,
    Core::ICommand* midiOutput);

} // namespace Audio::Plugin
} // namespace Orvex
