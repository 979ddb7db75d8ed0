// Loaded by the data-folder test: the plug-in core inside a module of its own, so that the
// module's own file decides where the data folder is.

#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/IAudioPluginDataPath.h"
#include "audio/plugin/PluginFolders.h"
#include "audio/plugin/StaticSettings.h"
#include "effects/phaser/CPhaser.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{

int CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= static_cast<int>(text.size()))
        return -1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

} // namespace

// which: 0 the data folder, 1 the model file, 2 the global settings file, 3 the factory presets.
extern "C" __attribute__((visibility("default"))) int OrvexPluginTestPath(int which, char* buffer,
                                                                          int size)
{
    using namespace Orvex::Audio::Plugin;
    if (which == 0)
    {
        char* folder = nullptr;
        GetPluginDataFolderPath(folder);
        std::unique_ptr<char[]> owned(folder);
        return CopyOut(folder != nullptr ? folder : "", buffer, size);
    }
    IAudioPluginDataPath* paths = GetStaticSettings()->GetDataPaths();
    switch (which)
    {
    case 1:
        return CopyOut(paths->GetModelFilePath(), buffer, size);
    case 2:
        return CopyOut(paths->GetGlobalPreferencesFilePath(), buffer, size);
    case 3:
        return CopyOut(paths->GetFactoryPresetsFilePath(), buffer, size);
    default:
        return -1;
    }
}

// The names of a new phaser instance's presets, each followed by ";".
extern "C" __attribute__((visibility("default"))) int OrvexPluginTestPresetNames(char* buffer,
                                                                                 int size)
{
    using namespace Orvex::Audio::Plugin;
    CAudioPluginInternals internals(new PluginsFilters::CPhaser(), 50.0, nullptr, nullptr);
    std::string names;
    Orvex::Containers::IVector<IPreset>* presets = internals.GetPresets();
    for (int i = 0; i < presets->GetCount(); ++i)
    {
        names += presets->GetMutableAt(i).GetName();
        names += ";";
    }
    return CopyOut(names, buffer, size);
}
