#pragma once

#include "audio/plugin/IAutomationSetting.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "core/Containers/IVector.h"

namespace Orvex
{
namespace Core
{
class CCharString;
class IEventProvider;
} // namespace Core

namespace Audio
{
namespace Plugin
{

// The settings shared by every instance of the plug-in in the process, stored in
// "global.pref": the global skin file, the default MIDI CC mappings of the input and output
// parameters, the default automation output switches and the output refresh rate. Any thread may
// call these operations (each group has its own lock); the collection setters notify their
// event while still holding the group's lock, on the calling thread. Texts handed out through
// char*& are new arrays the caller frees with delete[].
class IAudioPluginDefaultSettings
{
public:
    // Resets to the defaults, then reads "global.pref" when it can be read.
    virtual void Load() = 0;
    // Writes "global.pref"; false when it could not be written, with the reason in words in
    // reason when one is given ("no space left on device"; empty when none is known).
    virtual bool Save(Core::CCharString* reason) = 0;
    virtual void SetSkinFile(const char* path) = 0;
    virtual void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    virtual void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    virtual void
    SetAutomationOutputSettings(const Containers::IConstVector<IAutomationSetting>& settings) = 0;
    virtual void SetOutputRefreshRate(double hz) = 0;
    virtual void GetSkinFile(char*& path) = 0;
    // Copy the defaults into the first min(count) settings of target, through their setters.
    virtual void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& target) = 0;
    virtual void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& target) = 0;
    virtual void GetAutomationOutputSettings(Containers::IVector<IAutomationSetting>& target) = 0;
    virtual double GetOutputRefreshRate() = 0;
    virtual void GetDefaultSkinFile(char*& path) = 0;
    // Give settings the factory mappings of the parameters they belong to.
    virtual void MakeDefaultInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) = 0;
    virtual void MakeDefaultOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) = 0;
    virtual void
    MakeDefaultAutomationOutputSettings(Containers::IVector<IAutomationSetting>& settings) = 0;
    virtual double GetDefaultOutputRefreshRate() = 0;
    virtual Core::IEventProvider& GetInputCCSettingsChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetAutomationOutputSettingsChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetExtraEventProvider() = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateChangedEventProvider() = 0;
    virtual ~IAudioPluginDefaultSettings() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
