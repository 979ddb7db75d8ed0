#include "aax/AAXEditor/AAXEditorLibrary.h"

#include "aax/AAXPlugin/CAAXPluginGUI.h"
#include "effects/PluginDefinition.h"

// The editor library's creation functions: its real objects, made by the definitions linked
// into it.

Orvex::Audio::Plugin::IPluginGUI* OrvexEditorCreatePluginGUI()
{
    return PluginCreateGUI();
}

Orvex::Audio::Plugin::IAudioPluginModel* OrvexEditorCreatePluginModel()
{
    return PluginCreateModel();
}

AAX_IEffectGUI* OrvexEditorCreateEffectGUI()
{
    return AAXPluginCreateGUI();
}
