#pragma once

#include "audio/plugin/CAutomationSettings.h"
#include "audio/plugin/CMIDICCSettings.h"
#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "core/Serialization/ISerializable.h"
#include "core/System/CCriticalSection.h"
#include "core/System/CMTEventProvider.h"
#include "datamodel/Objects/CParamInfo.h"

#include <atomic>
#include <string>

namespace Orvex
{
namespace Serialization
{
class CXmlDataObject;
}
namespace Audio
{
namespace Plugin
{

class IAudioPluginDataPath;

// The process-wide default settings and their file "global.pref" (root "GlobalSettings",
// element form, version 3). Four recursive locks guard the four groups: the input mappings with
// the input descriptions, the output mappings with the output descriptions, the automation
// switches, and the skin file; the refresh rates are atomics. The file is written to a new file
// that then replaces it (a failed save leaves the earlier file whole), and is neither read nor
// written when its path is empty. A file that is there and does not read is never written over
// by an automatic save (IAudioPluginDefaultSettings::Save).
class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
    // dataPaths is borrowed (may be null: no file, no default skin). The data folder, to which
    // the stored skin file is relative, is the plug-in's (GetPluginDataFolderPath).
    explicit CAudioPluginDefaultSettings(IAudioPluginDataPath* dataPaths);
    // The same with the data folder given.
    CAudioPluginDefaultSettings(IAudioPluginDataPath* dataPaths, const char* dataFolder);
    ~CAudioPluginDefaultSettings() override;

    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    virtual const char* GetClassId() const;

    void Load() override;
    bool Save(ESettingsSave request, Core::CCharString* message) override;
    bool TakeRefusalNotice(Core::CCharString& text) override;
    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetAutomationOutputSettings(
        const Containers::IConstVector<IAutomationSetting>& settings) override;
    void SetOutputRefreshRate(double hz) override;
    void GetSkinFile(char*& path) override;
    void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& target) override;
    void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& target) override;
    void GetAutomationOutputSettings(Containers::IVector<IAutomationSetting>& target) override;
    double GetOutputRefreshRate() override;
    void GetDefaultSkinFile(char*& path) override;
    void MakeDefaultInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) override;
    void MakeDefaultOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) override;
    void
    MakeDefaultAutomationOutputSettings(Containers::IVector<IAutomationSetting>& settings) override;
    // The plug-in definition's refresh rate, given by every instance; no event.
    virtual void SetDefaultOutputRefreshRate(double hz);
    double GetDefaultOutputRefreshRate() override;
    Core::IEventProvider& GetInputCCSettingsChangedEventProvider() override;
    Core::IEventProvider& GetOutputCCSettingsChangedEventProvider() override;
    Core::IEventProvider& GetAutomationOutputSettingsChangedEventProvider() override;
    Core::IEventProvider& GetExtraEventProvider() override;
    Core::IEventProvider& GetOutputRefreshRateChangedEventProvider() override;

    // Copies of the instance's parameter descriptions, and mappings sized and defaulted for
    // them; no event. Called once per process, before the first Load.
    void SetParameterInfos(const Containers::IVector<DataModel::Objects::IConstParamInfo>& inputs,
                           const Containers::IVector<DataModel::Objects::IConstParamInfo>& outputs);

private:
    typedef Orvex::CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
                                                     DataModel::Objects::IConstParamInfo>
        TDescriptions;

    void ResetToDefaults();
    // "" when there is no path.
    const char* PreferencesPath() const;
    // Records the file's refusal and says it on stderr; partlyRead: what could be read of it is
    // used for the run.
    void Refuse(const char* path, const char* reason, bool partlyRead);
    // Reads the loaded document into the settings; why the file is not the plug-in's to write
    // over though it parsed (a root of another name, a newer version, a value that does not
    // read), or "".
    std::string ReadDocument(const Serialization::CXmlDataObject& document);
    // The file at path as these settings would read and then store it: text is the stored
    // document (empty when the file did not parse), present whether there is a file; the
    // answer is why it is refused, or "".
    std::string ReadBack(const char* path, bool& present, std::string& text) const;
    // Why the file at path is not the plug-in's to write over: refused by Load, or found so
    // now (then refused and said); "" when it reads as settings or there is none.
    std::string RefusalOf(const char* path);
    static void DisableAutomation(Containers::IVector<IAutomationSetting>& settings,
                                  int outputCount);
    static void CopyDescriptions(const Containers::IVector<DataModel::Objects::IConstParamInfo>&,
                                 TDescriptions& target);

    CMIDICCSettings inputCCSettings;
    CMIDICCSettings outputCCSettings;
    CAutomationSettings automationOutputSettings;
    Core::CCharString skinFile;
    IAudioPluginDataPath* dataPaths;
    System::CMTEventProvider inputCCSettingsChanged;
    System::CMTEventProvider outputCCSettingsChanged;
    System::CMTEventProvider automationOutputSettingsChanged;
    System::CMTEventProvider extraEvent;
    System::CMTEventProvider outputRefreshRateChanged;
    TDescriptions inputParamDescriptions;
    TDescriptions outputParamDescriptions;
    mutable System::CCriticalSection inputCCLock;
    mutable System::CCriticalSection outputCCLock;
    mutable System::CCriticalSection automationLock;
    mutable System::CCriticalSection skinFileLock;
    Core::CCharString dataFolder;
    std::atomic<double> outputRefreshRate;
    std::atomic<double> defaultOutputRefreshRate;
    // Why the settings file was refused ("" when it was read or absent), and whether the editor
    // has been told; guarded by refusalLock.
    std::string refusal;
    bool refusalPartlyRead;
    bool refusalTold;
    mutable System::CCriticalSection refusalLock;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
