#pragma once

#include "audio/plugin/IAudioPluginDataPath.h"
#include "core/Core/CCharString.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The seven paths held as strings, all empty until a derived class fills them.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath
{
public:
    CAudioPluginFilePathsBase();
    ~CAudioPluginFilePathsBase() override;

    CAudioPluginFilePathsBase(const CAudioPluginFilePathsBase&) = delete;
    CAudioPluginFilePathsBase& operator=(const CAudioPluginFilePathsBase&) = delete;

    const char* GetModelFilePath() const override;
    const char* GetSharedModelFilePath() const override;
    const char* GetManualFilePath() const override;
    const char* GetGlobalPreferencesFilePath() const override;
    const char* GetDefaultSkinFilePath() const override;
    const char* GetFactoryPresetsFilePath() const override;
    const char* GetLegalFolderPath() const override;

protected:
    // Fills the six data-folder paths from the data folder, which must be absolute; with any
    // other folder they stay empty, so nothing is ever looked up relative to the host's
    // working folder.
    void SetDataFolder(const char* dataFolder);
    // Fills the global settings file path from the plug-in's preferences folder, which must be
    // absolute; otherwise it stays empty and the global settings are neither read nor written.
    void SetPreferencesFolder(const char* preferencesFolder);

    Core::CCharString modelFilePath;
    Core::CCharString sharedModelFilePath;
    Core::CCharString manualFilePath;
    Core::CCharString globalPreferencesFilePath;
    Core::CCharString defaultSkinFilePath;
    Core::CCharString factoryPresetsFilePath;
    Core::CCharString legalFolderPath;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
