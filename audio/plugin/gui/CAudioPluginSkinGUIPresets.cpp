// Preset files: the whole instance state in an XML document with the root "Preset".

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CProgramNameDeSerializer.h"
#include "audio/plugin/IProgramName.h"
#include "audio/plugin/RefusedDocumentNotice.h"
#include "audio/plugin/gui/CAudioPluginSkinGUI.h"
#include "core/Core/CFilePath.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "gui/Dialogs/CFileOpenDialog.h"
#include "gui/Dialogs/CFileSaveDialog.h"
#include "gui/PlatformServices.h"

#include <AppKit/OrvexFileNames.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace Orvex::Audio::Plugin
{

namespace
{
const char* const kPresetRoot = "Preset";
const char* const kPresetExtension = "preset";
const char* const kPresetFileType = "Presets Files (*.preset)";

// The preset's name in a file's path: its file name without the extension, as the file panel
// lists it. The name then shows in the name label, and the preset saved under it stays a UTF-8
// document that loads again.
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
    return OrvexShownFileName(name);
}

// The folder of the last preset file saved or loaded (every editor of the process shares it, as
// a user expects of one program); empty before the first. Main thread.
Core::CCharString lastPresetFolder;

void RememberFolder(const char* path)
{
    const Core::CFilePath chosen(path);
    std::unique_ptr<char[]> folder(chosen.GetDirectory());
    if (folder && folder[0] != '\0')
    {
        lastPresetFolder = folder.get();
    }
}

// The current preset's name as the state holds it, made a file name ("/" cannot be in one).
Core::CCharString CurrentPresetName(Serialization::ISerializable& state)
{
    Serialization::CMemDataObject stored;
    CProgramNameDeSerializer reader;
    Core::CCharString name;
    if (state.Serialize(stored) && reader.DeSerialize(stored) && reader.GetName() != nullptr)
    {
        name = reader.GetName();
        name.Replace("/", "-");
    }
    return name;
}

// Gives the instance the preset's name alone: reading the whole state back would do more than
// that (a skin choice that does not survive the round trip, or a global skin another instance
// changed, reloads the skin whose menu action is running). False when the state has no name.
bool TakeName(Serialization::ISerializable& state, const std::string& name)
{
    IProgramName* named = dynamic_cast<IProgramName*>(&state);
    if (named == nullptr || name.empty())
    {
        return false;
    }
    named->SetProgramName(name.c_str());
    return true;
}

// Where a panel opens: the last folder used (its path ends in "/"), with the name proposed.
Core::CCharString InitialPath(const Core::CCharString& name)
{
    Core::CCharString path(lastPresetFolder);
    path.Append(name.GetString());
    return path;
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
    const Core::CCharString current = CurrentPresetName(*state);
    // The save panel is given the file name the shown name stands for, and shows it as it lists it.
    Core::CCharString name(
        OrvexTypedFileName(current.GetString() != nullptr ? current.GetString() : "").c_str());
    if (name.GetLength() > 0)
    {
        name.Append(".");
        name.Append(kPresetExtension);
    }
    const Core::CCharString initial = InitialPath(name);
    if (initial.GetLength() > 0)
    {
        dialog.SetInitialPath(initial.GetString());
    }
    char* path = nullptr;
    if (!dialog.Show(&skinWindow, path))
    {
        return;
    }
    RememberFolder(path);
    Serialization::CXmlDataObject document(kPresetRoot, 0);
    // The plug-in's own state never writes a preset its load would refuse.
    const auto* internals = dynamic_cast<const CAudioPluginInternalsBase*>(state);
    bool written =
        internals != nullptr ? internals->SerializeReadable(document) : state->Serialize(document);
    // The file holds the name it is saved under, not the one of the preset loaded before.
    const std::string savedName = PresetNameOf(path);
    if (written && !savedName.empty())
    {
        written = document.WriteString("progName", savedName.c_str());
    }
    if (!written || !document.SaveFile(path))
    {
        if (document.GetRefusal()[0] != '\0')
        {
            ReportRefusedDocument("preset file", path, document.GetRefusal(),
                                  "nothing was written");
        }
        ShowSaveError("Could not save preset file.", document.GetRefusal(), "Save Preset Error");
    }
    else if (TakeName(*state, savedName))
    {
        // The instance now is the preset saved: it takes the name too.
        RefreshPresetName();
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
    if (lastPresetFolder.GetLength() > 0)
    {
        dialog.SetInitialPath(lastPresetFolder.GetString());
    }
    char* path = nullptr;
    if (!dialog.Show(&skinWindow, path))
    {
        return;
    }
    RememberFolder(path);
    Serialization::CXmlDataObject document(kPresetRoot, 0);
    const bool loaded = document.LoadFile(path) && state->DeSerialize(document);
    if (loaded && TakeName(*state, PresetNameOf(path)))
    {
        // As a saved preset is named after its file, a loaded one is too: a renamed copy shows
        // its new name, not the one stored inside it.
        RefreshPresetName();
    }
    if (!loaded)
    {
        // A path through a missing folder, or through a file, says why; a file that is missing
        // in its folder, or is there and not a preset, is an invalid preset file.
        const Core::CFilePath chosen(path);
        std::unique_ptr<char[]> folder(chosen.GetDirectory());
        struct stat status;
        const bool noFolder = folder && folder[0] != '\0' && ::stat(folder.get(), &status) != 0;
        const int folderError = errno;
        const bool noFile = !noFolder && ::stat(path, &status) != 0;
        const int fileError = noFolder ? folderError : errno;
        // Every refusal is said on stderr too, a missing file or folder as well as a document
        // that does not read.
        std::string reason = document.GetRefusal();
        if (reason.empty() && (noFolder || noFile))
        {
            std::string folderName(folder ? folder.get() : "");
            if (folderName.size() > 1 && folderName.back() == '/')
            {
                folderName.pop_back();
            }
            reason = noFolder && folderError == ENOENT
                         ? "its folder " + folderName + " does not exist"
                     : fileError == ENOENT ? std::string("it does not exist")
                                           : std::string(std::strerror(fileError));
            reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        }
        if (!reason.empty())
        {
            ReportRefusedDocument("preset file", path, reason.c_str(), "nothing changed");
        }
        if ((noFolder || noFile) && (noFolder || fileError == ENOTDIR))
        {
            ShowSaveError("Could not load preset file.", std::strerror(fileError),
                          "Load Preset Error");
        }
        else
        {
            GUI::ShowErrorMessage(GetAlertOwner(),
                                  "Could not load preset file. Invalid preset file.",
                                  "Load Preset Error");
        }
    }
    SaveHistoryState();
    delete[] path;
}

} // namespace Orvex::Audio::Plugin
