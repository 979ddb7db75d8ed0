#pragma once

// The functions that tie the plug-in layers to this effect, and the only code that differs
// between the two deliverables: the stereo build (ORVEX_PHASER_MONO 0) and the mono build
// (ORVEX_PHASER_MONO 1) differ in the product name, the product id and the filter created. Each
// deliverable links the definition library of its own build. Called by the plug-in-format
// adapter on the host's main thread.

namespace Orvex::Audio::DSP
{
class IFilter;
}
namespace Orvex::Audio::Plugin
{
class IAudioPluginModel;
class IPluginGUI;
} // namespace Orvex::Audio::Plugin
namespace Orvex::DataModel::Objects
{
class CProductInfo;
}

// The plug-in's product information: one object per process, built when the module loads and
// owned by the module.
Orvex::DataModel::Objects::CProductInfo* PluginGetProductInfo();
bool PluginHasMonoComponent();
// A four-character code.
int PluginGetAAXProductId();
// Hz.
double PluginGetDefaultOutputRefreshRate();
// A new editor object, owned by the caller. Defined apart from the rest (PluginEditorDefinition),
// with the editor's layers: in a bundle the module's stand-in defines it and loads the real one.
Orvex::Audio::Plugin::IPluginGUI* PluginCreateGUI();
// A new plug-in model (the instance's skin models built from the data folder's model files),
// owned by the caller. The core cannot make it itself: the model lives above it, with the skins.
// Defined as PluginCreateGUI is.
Orvex::Audio::Plugin::IAudioPluginModel* PluginCreateModel();
// A new filter, owned by the caller: a stereo pair of phasers, or one phaser in the mono build.
Orvex::Audio::DSP::IFilter* PluginCreateFilter();
