#pragma once

// The module's handle on its editor library: the editor's layers (skins, widgets, graphics and
// the XML and GL libraries they bring) live in <module>-editor.so beside the module, so that a
// host that only describes or renders never loads them. Opened on first use, once per process,
// with RTLD_NOW | RTLD_LOCAL, and never closed (it holds the module, and its objects may live
// as long as the process). Any thread.

namespace Orvex::Audio::Plugin
{
class IAudioPluginModel;
class IPluginGUI;
} // namespace Orvex::Audio::Plugin

class AAX_IEffectGUI;

namespace OrvexExt::AAXPlugin
{

struct SEditorLibrary
{
    Orvex::Audio::Plugin::IPluginGUI* (*createPluginGUI)();
    Orvex::Audio::Plugin::IAudioPluginModel* (*createPluginModel)();
    AAX_IEffectGUI* (*createEffectGUI)();
};

// The library's creation functions, or null when it is missing or does not load (said once on
// stderr, with the loader's reason; the instance then works without an editor).
const SEditorLibrary* LoadEditorLibrary();

} // namespace OrvexExt::AAXPlugin
