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
// Who asks for a save of the global settings.
enum class ESettingsSave
{
    // The editor keeping the skin it loaded as the global skin: never over a file the plug-in
    // refused, and nothing when the file already holds the text.
    Automatic,
    // The user, in Global Settings: a refused file is kept beside the new one first.
    Asked
};

class IAudioPluginDefaultSettings
{
public:
    // Resets to the defaults, then reads "global.pref" when it can be read. A file that is
    // there and is not read (malformed, in an encoding not read, a folder, a link to nothing) is
    // refused: said once on stderr, the defaults hold for the run, and no automatic save writes
    // over it.
    virtual void Load() = 0;
    // Writes "global.pref", through a new file renamed into place. An automatic save writes
    // only when the text differs from the file's, and never over a file that does not read as
    // settings (refused by Load, or found so now). A save the user asked for keeps a refused
    // regular file beside it first: as "global.pref.refused", or, when that name is taken, the
    // first free of "global.pref.refused.1", ".2", ... (an earlier kept file is never written
    // over), and then says where on stderr and in message. False when nothing was written (an
    // automatic save that had nothing to write answers true); message, when given, then holds
    // the reason in words ("no space left on device"; empty when none is known).
    virtual bool Save(ESettingsSave request, Core::CCharString* message) = 0;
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
    // Once per refusal: true, with the words for the user (which file was not read, why, and
    // what follows), for the first caller after the settings file was refused; false after
    // that, and while no file is refused. The editor puts them in its parsing report.
    virtual bool TakeRefusalNotice(Core::CCharString& text) = 0;
    virtual ~IAudioPluginDefaultSettings() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
