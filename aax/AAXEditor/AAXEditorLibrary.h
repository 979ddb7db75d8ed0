#pragma once

// The creation functions of a bundle's editor library (<module>-editor.so beside the module),
// the objects of the editor's layers that the module's stand-ins forward to. Found by name with
// dlsym; each answers a new object owned by the caller.

class AAX_IEffectGUI;

namespace Orvex::Audio::Plugin
{
class IAudioPluginModel;
class IPluginGUI;
} // namespace Orvex::Audio::Plugin

extern "C"
{
    Orvex::Audio::Plugin::IPluginGUI* OrvexEditorCreatePluginGUI();
    Orvex::Audio::Plugin::IAudioPluginModel* OrvexEditorCreatePluginModel();
    AAX_IEffectGUI* OrvexEditorCreateEffectGUI();
}
