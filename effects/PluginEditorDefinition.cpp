#include "effects/PluginDefinition.h"

#include "audio/plugin/gui/CAudioPluginModel.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"

// The same editor and model in both deliverables.

Orvex::Audio::Plugin::IPluginGUI* PluginCreateGUI()
{
    return new Orvex::Audio::Plugin::CAudioPluginSkinGUI();
}

Orvex::Audio::Plugin::IAudioPluginModel* PluginCreateModel()
{
    return new Orvex::Audio::Plugin::CAudioPluginModel();
}
