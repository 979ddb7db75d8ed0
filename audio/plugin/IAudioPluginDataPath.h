#pragma once

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plug-in's file and folder paths: the data folder beside the plug-in binary and the
// plug-in's folder in the user's Preferences folder. Each text stays valid while the object
// lives; "" when the path is unknown. Computed once; read from any thread.
class IAudioPluginDataPath
{
public:
    virtual const char* GetModelFilePath() const = 0;
    virtual const char* GetSharedModelFilePath() const = 0;
    virtual const char* GetManualFilePath() const = 0;
    virtual const char* GetGlobalPreferencesFilePath() const = 0;
    virtual const char* GetDefaultSkinFilePath() const = 0;
    virtual const char* GetFactoryPresetsFilePath() const = 0;
    virtual const char* GetLegalFolderPath() const = 0;
    virtual ~IAudioPluginDataPath() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
