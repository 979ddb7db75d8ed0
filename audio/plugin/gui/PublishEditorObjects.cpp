/*
 * Fills an editor's skin model in three steps: the plug-in objects first, then the named actions,
 * then the objects mirrored from other models. The plug-in and mirrored objects share one
 * exposure, while the actions are added without consulting it.
 */
#include "audio/plugin/gui/PublishEditorObjects.h"

#include "SkinEngine/ISkinModel.h"
#include "audio/plugin/gui/MirrorSkinModelObjects.h"
#include "audio/plugin/gui/PublishPluginObjects.h"

namespace Orvex::Audio::Plugin
{

bool PublishEditorObjects(
    SkinEngine::ISkinModel& model, IPluginGUIConnections& connections,
    SkinEngine::ISkinModelExposure* exposure, const std::vector<SkinEngine::ISkinModel*>& models,
    const std::vector<std::pair<const char*, DataModel::Objects::IConstAction*>>& actions,
    Core::ICommand* refresh, Core::ICommand* changeMarking, Core::ICommand* midiInput,
    Core::ICommand* midiOutput)
{
    PublishPluginObjects(connections, model, exposure, refresh, changeMarking, midiInput,
                         midiOutput);
    // A failed action or mirror is remembered but does not end its loop, so the remaining ones are
    // still tried; null entries are skipped and do not count as failures.
    bool result = true;
    for (const auto& action : actions)
    {
        if (action.second != nullptr && !model.AddAction(action.first, action.second, 0))
        {
            result = false;
        }
    }
    for (SkinEngine::ISkinModel* source : models)
    {
        if (source != nullptr && !MirrorObjectsAcrossThreads(model, *source, exposure))
        {
            result = false;
        }
    }
    return result;
}

} // namespace Orvex::Audio::Plugin
