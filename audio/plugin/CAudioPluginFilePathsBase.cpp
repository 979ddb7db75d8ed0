/*
 * Builds the plug-in's file paths from two folders and hands them out as strings. A derived class
 * calls SetDataFolder and SetPreferencesFolder before the getters are of use; a folder that is not
 * absolute changes nothing. The getters return pointers into the held strings, so a pointer lasts
 * no longer than this object or the next setting of its path.
 */
#include "audio/plugin/CAudioPluginFilePathsBase.h"

#include "core/Core/CFilePath.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

bool IsAbsolute(const char* path)
{
    // Null and relative folders fail here, and so does an empty string, whose first character is
    // the terminator.
    return path != nullptr && path[0] == '/';
}

// folder / first [/ second] into target.
void Join(const char* folder, const char* first, const char* second, Core::CCharString& target)
{
    // Folder "/a" with "Skins" and "default.xml" gives "/a/Skins/default.xml"; with "manual.pdf"
    // and a null second part it gives "/a/manual.pdf".
    Core::CFilePath path(folder);
    path.AppendComponent(first);
    if (second != nullptr)
    {
        path.AppendComponent(second);
    }
    target.SetString(path.GetString());
}

} // namespace

CAudioPluginFilePathsBase::CAudioPluginFilePathsBase() {}

CAudioPluginFilePathsBase::~CAudioPluginFilePathsBase() {}

void CAudioPluginFilePathsBase::SetDataFolder(const char* data)
{
    if (!IsAbsolute(data))
    {
        return;
    }
    Join(data, "Model", "model.model", modelFilePath);
    Join(data, "Model", "shared.model", sharedModelFilePath);
    Join(data, "manual.pdf", nullptr, manualFilePath);
    Join(data, "Legal", nullptr, legalFolderPath);
    Join(data, "Skins", "default.xml", defaultSkinFilePath);
    Join(data, "Presets", "factory.presets", factoryPresetsFilePath);
}

void CAudioPluginFilePathsBase::SetPreferencesFolder(const char* preferences)
{
    if (!IsAbsolute(preferences))
    {
        return;
    }
    Join(preferences, "global.pref", nullptr, globalPreferencesFilePath);
}

const char* CAudioPluginFilePathsBase::GetModelFilePath() const
{
    return modelFilePath.GetString();
}

const char* CAudioPluginFilePathsBase::GetSharedModelFilePath() const
{
    return sharedModelFilePath.GetString();
}

const char* CAudioPluginFilePathsBase::GetManualFilePath() const
{
    return manualFilePath.GetString();
}

const char* CAudioPluginFilePathsBase::GetGlobalPreferencesFilePath() const
{
    return globalPreferencesFilePath.GetString();
}

const char* CAudioPluginFilePathsBase::GetDefaultSkinFilePath() const
{
    return defaultSkinFilePath.GetString();
}

const char* CAudioPluginFilePathsBase::GetFactoryPresetsFilePath() const
{
    return factoryPresetsFilePath.GetString();
}

const char* CAudioPluginFilePathsBase::GetLegalFolderPath() const
{
    return legalFolderPath.GetString();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
