// Preset files: the whole instance state in an XML document with the root "Preset".

#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/CXmlDataObject.h"
#include "gui/Dialogs/CFileOpenDialog.h"
#include "gui/Dialogs/CFileSaveDialog.h"
#include "gui/PlatformServices.h"

#include <string>

namespace Orvex::Audio::Plugin
{

namespace
{
const char* const kPresetRoot = "Preset";
const char* const kPresetExtension = "preset";
const char* const kPresetFileType = "Presets Files (*.preset)";

// The preset's name in a file's path: its file name without the extension.
std::string PresetNameOf(const char* path)
{
    std::string name(path != nullptr ? path : "");
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
    {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
    {
        name.erase(dot);
    }
    return name;
}

} // namespace

void CAudioPluginSkinGUI::SavePreset()
{
    Serialization::ISerializable* state = connections.pluginState;
    if (state == nullptr)
    {
        return;
    }
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    dialog.AddFileType(kPresetFileType, kPresetExtension);
    dialog.SetDefaultExtension(kPresetExtension);
    char* path = nullptr;
    if (!dialog.Show(&skinWindow, path))
    {
        return;
    }
    Serialization::CXmlDataObject document(kPresetRoot, 0);
    bool written = state->Serialize(document);
    // The file holds the name it is saved under, not the one of the preset loaded before.
    const std::string name = PresetNameOf(path);
    if (written && !name.empty())
    {
        written = document.WriteString("progName", name.c_str());
    }
    if (!written || !document.SaveFile(path))
    {
        GUI::ShowErrorMessage(GetAlertOwner(), "Could not save preset file.", "Save Preset Error");
    }
    else if (!name.empty())
    {
        // The instance now is the preset saved: it takes the name too (the document is its own
        // state, so nothing else changes).
        state->DeSerialize(document);
    }
    delete[] path;
}

void CAudioPluginSkinGUI::LoadPreset()
{
    Serialization::ISerializable* state = connections.pluginState;
    if (state == nullptr)
    {
        return;
    }
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    dialog.AddFileType(kPresetFileType, kPresetExtension);
    char* path = nullptr;
    if (!dialog.Show(&skinWindow, path))
    {
        return;
    }
    Serialization::CXmlDataObject document(kPresetRoot, 0);
    const bool loaded = document.LoadFile(path) && state->DeSerialize(document);
    if (!loaded)
    {
        GUI::ShowErrorMessage(GetAlertOwner(), "Could not load preset file. Invalid preset file.",
                              "Load Preset Error");
    }
    SaveHistoryState();
    delete[] path;
}

} // namespace Orvex::Audio::Plugin
