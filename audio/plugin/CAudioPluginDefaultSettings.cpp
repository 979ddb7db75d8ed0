/*
 * Keeps a plug-in's global settings (skin file, controller mappings, automation switches, output
 * refresh rate) in memory and moves them to and from one XML preferences file. SetParameterInfos
 * sizes the lists and fills them with defaults, so it has to run before Load, whose mappings and
 * switches it would otherwise overwrite. Load resets to defaults, then has ReadDocument apply the
 * file and judge it; a reason against the file is stored as a refusal, which Save consults before
 * it replaces anything. An automatic save leaves a refused file alone, while the other kind first
 * keeps it under another name. Each list, the skin file and the refusal are guarded by locks of
 * their own; the refresh rates go through load and store instead.
 */
#include "audio/plugin/CAudioPluginDefaultSettings.h"

#include "audio/plugin/CopyMIDICCSettings.h"
#include "audio/plugin/IAudioPluginDataPath.h"
#include "audio/plugin/PluginFolders.h"
#include "audio/plugin/RefusedDocumentNotice.h"
#include "core/Core/CAutoLock.h"
#include "core/Core/CFilePath.h"
#include "core/Core/PrintableText.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TVectorDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"

#include "core/System/RegularFile.h"

#include <tinyxml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

using Containers::IConstVector;
using Containers::IVector;
using DataModel::Objects::IConstParamInfo;

namespace
{

const char* const ClassId = "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}";
// Writer and reader share this element name, so changing it would leave the lists of existing
// files unread.
const char* const ListItemName = "item";
// DeSerialize asks for automation settings from version 2 on and for the refresh rate from version
// 3 on; ReadDocument refuses anything above this number. Raising it needs a matching branch in
// DeSerialize for files that lack the new value.
const int FileVersion = 3;

// Gives the first count settings the range of their descriptions, with controller numbers
// counted from the first channel and number: after 127 the number starts again at 0 on the next
// channel, and after channel 16 the channel starts again at 1.
void AssignMappings(IVector<IMIDICCSetting>& settings, const IConstVector<IConstParamInfo>& infos,
                    int count, int channel, int number)
{
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting& setting = settings.GetMutableAt(i);
        const IConstParamInfo& info = infos.GetAt(i);
        setting.SetChannel(channel);
        setting.SetEnabled(false);
        setting.SetControlNumber(number);
        setting.SetMin(info.GetMin());
        setting.SetMax(info.GetMax());
        // The number is advanced after it has been assigned, so a start at channel 1, number 0
        // gives index 127 number 127 and index 128 channel 2, number 0. Index 2048 is back at
        // channel 1, number 0, and shares the mapping of index 0.
        if (++number == 128)
        {
            number = 0;
            if (++channel == 17)
            {
                channel = 1;
            }
        }
    }
}

int Smaller(int a, int b)
{
    return a < b ? a : b;
}

char* CopyText(const char* text)
{
    return Core::CCharString(text).Duplicate();
}

// Null and empty text both count as not absolute, so callers need no check of their own before
// they ask.
bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

const char* const kRefusedConsequence =
    "the defaults are used for this run, and the file is left as it is";
const char* const kPartlyReadConsequence =
    "what could be read of it is used for this run, and the file is left as it is";
// Save writes this root name and ReadDocument demands it, so the two have to stay the same.
const char* const kRootName = "GlobalSettings";

// The message is optional for callers of Save; null means that nobody wants the text.
void SetMessage(Core::CCharString* message, const char* text)
{
    if (message != nullptr)
    {
        message->SetString(text);
    }
}

std::string SystemReason(int error)
{
    char buffer[128];
    // This relies on the GNU form of strerror_r, which returns the text and may leave the buffer
    // unused, so the return value has to be read and not the buffer.
    std::string reason = strerror_r(error, buffer, sizeof buffer);
    if (!reason.empty())
    {
        // The reason is put in the middle of a sentence, hence the small first letter. The cast to
        // unsigned char is needed because tolower is undefined for negative values other than EOF.
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return reason;
}

// Copies the file to a new file of the name (never one that exists); errno tells why not.
bool CopyToNewFile(const std::string& source, const std::string& copy, mode_t mode)
{
    const int from = System::OpenRegularFileDescriptor(source.c_str());
    if (from < 0)
    {
        return false;
    }
    // O_EXCL makes an existing name fail with EEXIST, which KeepRefusedFile takes as the sign to
    // try the next name. The mask passes on the permission bits alone, without set-user-ID,
    // set-group-ID or sticky.
    const int to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    bool copied = to >= 0;
    char chunk[65536];
    while (copied)
    {
        const ssize_t count = ::read(from, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            // A count of 0 is the end of the file, a negative one a read error. The copy counts as
            // made only once fsync has succeeded, since the file it preserves may be replaced
            // right afterwards.
            copied = count == 0 && ::fsync(to) == 0;
            break;
        }
        for (ssize_t done = 0; copied && done < count;)
        {
            // A write may take less than it was offered: if 4096 of 65536 bytes are taken, the
            // next round starts at chunk + 4096 with 61440 left. An interrupted write adds nothing
            // to done and is tried again.
            const ssize_t written = ::write(to, chunk + done, static_cast<size_t>(count - done));
            copied = written > 0 || (written < 0 && errno == EINTR);
            done += written > 0 ? written : 0;
        }
    }
    // Saved before the descriptors are closed and the copy is removed, because those calls can
    // change errno and the caller decides by it.
    const int error = errno;
    ::close(from);
    if (to >= 0)
    {
        // close stands first so that the descriptor is released even when the copy has already
        // failed. Its own failure also counts, as a write error may be reported only here; an
        // incomplete copy is then removed.
        copied = ::close(to) == 0 && copied;
        if (!copied)
        {
            ::unlink(copy.c_str());
        }
    }
    errno = copied ? 0 : error;
    return copied;
}

// Keeps the regular file that path is, or leads to, beside itself under a free name:
// "<name>.refused", then "<name>.refused.1", ... A hard link keeps it as it is (its bytes, its
// permissions) at no cost; where the file system has none, a copy. kept stays empty when path is
// no regular file: there is nothing to keep, and the save then refuses to replace it.
bool KeepRefusedFile(const char* path, std::string& kept, std::string& why)
{
    // Symbolic links are resolved first, so the kept file lands beside the real file and not
    // beside the link. realpath allocates the result with malloc, which is why it is released with
    // free.
    char* resolved = ::realpath(path, nullptr);
    if (resolved == nullptr)
    {
        return true;
    }
    const std::string target(resolved);
    std::free(resolved);
    struct stat status;
    if (::stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        return true;
    }
    for (int number = 0; number < 1000; ++number)
    {
        const std::string name =
            target + ".refused" + (number == 0 ? "" : "." + std::to_string(number));
        // When link fails with EEXIST the copy is skipped and the loop moves on to the next
        // number; with another error the copy is tried under the same name. A copy that fails with
        // EEXIST also leads to the next number, while other errors end the search with a reason.
        // The last name tried ends in ".refused.999".
        if (::link(target.c_str(), name.c_str()) == 0 ||
            (errno != EEXIST && CopyToNewFile(target, name, status.st_mode)))
        {
            kept = name;
            return true;
        }
        if (errno != EEXIST)
        {
            why = SystemReason(errno);
            return false;
        }
    }
    why = "every name it could be kept under is taken";
    return false;
}

// The caller owns the returned array and has to release it with delete[], as the delegating
// constructor does through its unique_ptr.
char* PluginDataFolder()
{
    char* folder = nullptr;
    GetPluginDataFolderPath(folder);
    return folder;
}

} // namespace

// The temporary unique_ptr lives until the delegated constructor has finished, so the folder text
// is valid for exactly that long.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(IAudioPluginDataPath* dataPaths)
    : CAudioPluginDefaultSettings(dataPaths, std::unique_ptr<char[]>(PluginDataFolder()).get())
{
}

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(IAudioPluginDataPath* dataPaths,
                                                         const char* dataFolder)
    : dataPaths(dataPaths), dataFolder(dataFolder), outputRefreshRate(50.0),
      defaultOutputRefreshRate(50.0), refusalPartlyRead(false), refusalTold(false)
{
    char* defaultSkin = nullptr;
    GetDefaultSkinFile(defaultSkin);
    skinFile.Attach(defaultSkin);
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings() {}

const char* CAudioPluginDefaultSettings::GetClassId() const
{
    return ClassId;
}

// Takes no lock itself: the caller has to hold the one that guards target, as SetParameterInfos
// does.
void CAudioPluginDefaultSettings::CopyDescriptions(const IVector<IConstParamInfo>& source,
                                                   TDescriptions& target)
{
    const int count = source.GetCount();
    target.SetSize(count, true);
    for (int i = 0; i < count; ++i)
    {
        target.GetElement(i).CopyFrom(source.GetAt(i));
    }
}

// Puts the mappings and automation switches back to defaults as well as resizing them, so values
// set or loaded earlier are lost.
void CAudioPluginDefaultSettings::SetParameterInfos(const IVector<IConstParamInfo>& inputs,
                                                    const IVector<IConstParamInfo>& outputs)
{
    {
        Core::CAutoLock guard(inputCCLock);
        CopyDescriptions(inputs, inputParamDescriptions);
        inputCCSettings.SetSize(inputParamDescriptions.GetCount(), true);
        MakeDefaultInputCCSettings(inputCCSettings);
    }
    {
        Core::CAutoLock guard(outputCCLock);
        CopyDescriptions(outputs, outputParamDescriptions);
        outputCCSettings.SetSize(outputParamDescriptions.GetCount(), true);
        MakeDefaultOutputCCSettings(outputCCSettings);
    }
    // The count is fetched in a block of its own so that outputCCLock is released again before
    // automationLock is taken, the same order as in MakeDefaultAutomationOutputSettings.
    int outputCount = 0;
    {
        Core::CAutoLock guard(outputCCLock);
        outputCount = outputParamDescriptions.GetCount();
    }
    {
        Core::CAutoLock guard(automationLock);
        automationOutputSettings.SetSize(outputCount, true);
        DisableAutomation(automationOutputSettings, outputCount);
    }
}

// SetParameterInfos calls this with inputCCLock already held, so the lock has to let the same
// thread take it again. Settings beyond the number of known parameters are left as they are, and
// so are parameters beyond the number of settings.
void CAudioPluginDefaultSettings::MakeDefaultInputCCSettings(IVector<IMIDICCSetting>& settings)
{
    Core::CAutoLock guard(inputCCLock);
    const int count = Smaller(settings.GetCount(), inputParamDescriptions.GetCount());
    // Up to 128 parameters fit on one controller bank listening on any channel.
    if (count <= 128)
    {
        // Channel 0 stands for any channel here. With 128 parameters the numbers run from 0 to 127
        // and the loop ends before the channel could matter; with 129 the other branch starts at
        // channel 1 and puts the last one on channel 2, number 0.
        AssignMappings(settings, inputParamDescriptions, count, 0, 0);
    }
    else
    {
        AssignMappings(settings, inputParamDescriptions, count, 1, 0);
    }
}

void CAudioPluginDefaultSettings::MakeDefaultOutputCCSettings(IVector<IMIDICCSetting>& settings)
{
    Core::CAutoLock guard(outputCCLock);
    const int count = Smaller(settings.GetCount(), outputParamDescriptions.GetCount());
    // Outputs start at number 1, not 0: index 0 gets channel 1, number 1, index 126 gets number
    // 127, and index 127 already moves to channel 2, number 0.
    AssignMappings(settings, outputParamDescriptions, count, 1, 1);
}

void CAudioPluginDefaultSettings::MakeDefaultAutomationOutputSettings(
    IVector<IAutomationSetting>& settings)
{
    // The output count is read first, so that the automation lock is never held while the
    // output lock is taken.
    int outputCount = 0;
    {
        Core::CAutoLock guard(outputCCLock);
        outputCount = outputParamDescriptions.GetCount();
    }
    Core::CAutoLock guard(automationLock);
    DisableAutomation(settings, outputCount);
}

// Expects the caller to hold automationLock when settings is the member list. The count is passed
// in because reading it here would need outputCCLock.
void CAudioPluginDefaultSettings::DisableAutomation(IVector<IAutomationSetting>& settings,
                                                    int outputCount)
{
    const int count = Smaller(settings.GetCount(), outputCount);
    for (int i = 0; i < count; ++i)
    {
        settings.GetMutableAt(i).SetEnabled(false);
    }
}

// Each part is reset under its own lock, one after the other, so another thread can see some parts
// reset and others not yet. No changed event is notified from here; that is left to the setters.
void CAudioPluginDefaultSettings::ResetToDefaults()
{
    {
        // The path is fetched before the lock is taken, so skinFileLock covers just the exchange
        // of the text.
        char* defaultSkin = nullptr;
        GetDefaultSkinFile(defaultSkin);
        Core::CAutoLock guard(skinFileLock);
        skinFile.Attach(defaultSkin);
    }
    MakeDefaultInputCCSettings(inputCCSettings);
    MakeDefaultOutputCCSettings(outputCCSettings);
    MakeDefaultAutomationOutputSettings(automationOutputSettings);
    outputRefreshRate.store(defaultOutputRefreshRate.load());
}

// Without a preferences path nothing is touched, not even the current values. A file that fails to
// load without a refusal text, such as a missing one, simply leaves the defaults in place.
void CAudioPluginDefaultSettings::Load()
{
    const char* path = PreferencesPath();
    if (path[0] == '\0')
    {
        return;
    }
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eElementMode);
    // The reset comes before reading so that values the file lacks end up as defaults and not as
    // whatever was set before. An earlier refusal is dropped too, as the file is judged afresh.
    ResetToDefaults();
    {
        Core::CAutoLock guard(refusalLock);
        refusal.clear();
    }
    if (document.LoadFile(path))
    {
        const std::string reason = ReadDocument(document);
        if (!reason.empty())
        {
            Refuse(path, reason.c_str(), true);
        }
    }
    else if (document.GetRefusal()[0] != '\0')
    {
        Refuse(path, document.GetRefusal(), false);
    }
}

// Returns an empty string when the file is accepted, otherwise the reason against it. The values
// are applied before the checks, so even a refused file has left in the settings what could be
// read: one of version 4 is refused, yet its known values are in use. That is why Load passes true
// for partly read.
std::string CAudioPluginDefaultSettings::ReadDocument(const Serialization::CXmlDataObject& document)
{
    const TiXmlElement* root = document.GetRootElement();
    const std::string rootName = root != nullptr ? root->Value() : "";
    DeSerialize(document);
    if (rootName != kRootName)
    {
        return "its root element is <" + rootName + ">, not <" + kRootName + ">";
    }
    int version = 0;
    document.ReadInt("version", version);
    if (version > FileVersion)
    {
        return "it is of version " + std::to_string(version) + ", newer than this plug-in's " +
               std::to_string(FileVersion);
    }
    // Has to follow DeSerialize, since it asks about values that were already read. The bool
    // result of DeSerialize is not used, so a value that is merely absent gives no reason here.
    if (!document.GetUnreadableValue().empty())
    {
        return "a value does not read: " + document.GetUnreadableValue();
    }
    return std::string();
}

// Reads the file into a second settings object and serializes that again, leaving this object
// unchanged. The text therefore shows what the file means in the form Save would write, whatever
// its own formatting. A missing file gives present false and no reason; a file refused on loading
// gives present true, a reason and no text.
std::string CAudioPluginDefaultSettings::ReadBack(const char* path, bool& present,
                                                  std::string& text) const
{
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eElementMode);
    present = document.LoadFile(path);
    if (!present)
    {
        present = document.GetRefusal()[0] != '\0';
        return document.GetRefusal();
    }
    CAudioPluginDefaultSettings read(dataPaths, dataFolder.GetString());
    read.SetDefaultOutputRefreshRate(defaultOutputRefreshRate.load());
    // The constructor starts the rate at 50, so with a default of 30 a file without a rate would
    // otherwise read differently here than in Load, which starts from the default.
    read.outputRefreshRate.store(defaultOutputRefreshRate.load());
    {
        // Both locks guard the descriptions of this object while read copies them; read takes its
        // own locks. The order is input before output, and code that needs both has to keep to it.
        Core::CAutoLock inputGuard(inputCCLock);
        Core::CAutoLock outputGuard(outputCCLock);
        read.SetParameterInfos(inputParamDescriptions, outputParamDescriptions);
    }
    const std::string reason = read.ReadDocument(document);
    Serialization::CXmlDataObject stored(kRootName, Serialization::CXmlDataObject::eElementMode);
    read.Serialize(stored);
    char* storedText = nullptr;
    if (stored.SaveToString(storedText))
    {
        text = storedText;
        delete[] storedText;
    }
    return reason;
}

// Turns a missing data path object and a null path alike into empty text, so callers test just the
// first character.
const char* CAudioPluginDefaultSettings::PreferencesPath() const
{
    const char* path = dataPaths != nullptr ? dataPaths->GetGlobalPreferencesFilePath() : "";
    return path != nullptr ? path : "";
}

void CAudioPluginDefaultSettings::Refuse(const char* path, const char* reason, bool partlyRead)
{
    {
        Core::CAutoLock guard(refusalLock);
        refusal = reason;
        refusalPartlyRead = partlyRead;
        // A new refusal has not been told yet, so TakeRefusalNotice will hand it out once more.
        refusalTold = false;
    }
    ReportRefusedDocument("global settings", path, reason,
                          partlyRead ? kPartlyReadConsequence : kRefusedConsequence);
}

// A stored refusal is returned without looking at the file again; it holds until Load or a
// successful write clears it. Otherwise the file is read back, and a reason found that way is
// stored and reported as well.
std::string CAudioPluginDefaultSettings::RefusalOf(const char* path)
{
    {
        Core::CAutoLock guard(refusalLock);
        if (!refusal.empty())
        {
            return refusal;
        }
    }
    // A file put there since Load is judged as Load would judge it.
    bool present = false;
    std::string text;
    const std::string reason = ReadBack(path, present, text);
    if (!reason.empty())
    {
        // Text is present only if the document loaded and was then refused by ReadDocument, which
        // is what partly read means; a file that did not load leaves it empty.
        Refuse(path, reason.c_str(), present && !text.empty());
    }
    return reason;
}

// Hands out each refusal once: the first call fills text and returns true, later calls return
// false until Refuse records another.
bool CAudioPluginDefaultSettings::TakeRefusalNotice(Core::CCharString& text)
{
    Core::CAutoLock guard(refusalLock);
    if (refusal.empty() || refusalTold)
    {
        return false;
    }
    refusalTold = true;
    const std::string notice = refusalPartlyRead
                                   ? std::string("The global settings file \"") +
                                         PreferencesPath() + "\" is left as it is: " + refusal +
                                         ". The plug-in uses what it could read of it for this run."
                                   : std::string("The global settings file \"") +
                                         PreferencesPath() + "\" was not read: " + refusal +
                                         ". The plug-in keeps its defaults " +
                                         "for this run and leaves the file as it is.";
    text.SetString(notice.c_str());
    return true;
}

// Returns true also when nothing had to be written. The message, if wanted, is set on failure, and
// on success only when a refused file was kept under another name.
bool CAudioPluginDefaultSettings::Save(ESettingsSave request, Core::CCharString* message)
{
    const char* path = PreferencesPath();
    if (path[0] == '\0')
    {
        SetMessage(message, "there is no preferences folder");
        return false;
    }
    Serialization::CXmlDataObject document(kRootName, Serialization::CXmlDataObject::eElementMode);
    Serialize(document);
    std::string kept;
    if (request == ESettingsSave::Automatic)
    {
        // The cheap comparison with the file comes first; it spares the reading back when the file
        // already holds this document.
        if (document.IsSavedIn(path))
        {
            return true;
        }
        const std::string refused = RefusalOf(path);
        if (!refused.empty())
        {
            SetMessage(message,
                       ("it was not read (" + refused + "), and is left as it is").c_str());
            return false;
        }
        // Only a change of what the file holds is written: a file formatted otherwise (by hand,
        // with a byte order mark, with CR LF) that reads as these settings is left alone.
        bool present = false;
        std::string held;
        ReadBack(path, present, held);
        char* text = nullptr;
        if (present && document.SaveToString(text))
        {
            const bool same = held == text;
            delete[] text;
            if (same)
            {
                return true;
            }
        }
    }
    else if (!RefusalOf(path).empty())
    {
        // On an explicit request a refused file may be replaced, but only after it has been kept.
        // If keeping it fails, nothing is written, so its contents are not lost.
        std::string why;
        if (!KeepRefusedFile(path, kept, why))
        {
            const std::string reason = "the file that was not read could not be kept (" + why + ")";
            ReportRefusedDocument("global settings", path, reason.c_str(), "nothing was written");
            SetMessage(message, reason.c_str());
            return false;
        }
    }
    if (!document.SaveFile(path))
    {
        if (document.GetRefusal()[0] != '\0')
        {
            ReportRefusedDocument("global settings", path, document.GetRefusal(),
                                  "nothing was written");
        }
        SetMessage(message, document.GetRefusal());
        return false;
    }
    {
        // The file is the plug-in's own again.
        Core::CAutoLock guard(refusalLock);
        // Cleared only after the write has succeeded; until then later automatic saves must go on
        // treating the file as refused.
        refusal.clear();
    }
    if (!kept.empty())
    {
        const std::string notice =
            "the global settings file that was not read is kept as \"" + kept + "\"";
        PrintPluginNotice(notice.c_str());
        SetMessage(message, notice.c_str());
    }
    return true;
}

// Each write stands before "&& result", so it is carried out even when an earlier one failed, and
// a single failure still makes the result false. The locks are taken one at a time, never nested.
bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", FileVersion);
    {
        Core::CAutoLock guard(skinFileLock);
        Core::CFilePath stored(skinFile.GetString());
        // Without an absolute data folder every path would count as lying inside it.
        if (IsAbsolute(dataFolder.GetString()))
        {
            // Applied to a local copy, so the skin file in memory stays as it was. A skin
            // "/data/skins/a" with data folder "/data" is stored as "skins/a", and DeSerialize
            // puts the folder back in front.
            stored.MakeRelative(dataFolder.GetString());
        }
        result = stream.WriteString("skinFile", stored.GetString()) && result;
    }
    {
        Core::CAutoLock guard(inputCCLock);
        result = stream.WriteObject("inputCCSettings",
                                    Serialization::TVectorSerializer<CMIDICCSettings::TVector>(
                                        inputCCSettings.GetVector(), ListItemName)) &&
                 result;
    }
    {
        Core::CAutoLock guard(outputCCLock);
        result = stream.WriteObject("outputCCSettings",
                                    Serialization::TVectorSerializer<CMIDICCSettings::TVector>(
                                        outputCCSettings.GetVector(), ListItemName)) &&
                 result;
    }
    {
        Core::CAutoLock guard(automationLock);
        result = stream.WriteObject("outputAutomationSettings",
                                    Serialization::TVectorSerializer<CAutomationSettings::TVector>(
                                        automationOutputSettings.GetVector(), ListItemName)) &&
                 result;
    }
    result = stream.WriteDouble("outputRefreshRate", outputRefreshRate.load()) && result;
    return result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A file without a version counts as 0, so it takes the paths for old files below.
    int version = 0;
    bool result = stream.ReadInt("version", version);

    char* storedSkin = nullptr;
    if (stream.ReadString("skinFile", storedSkin))
    {
        Core::CFilePath path;
        path.Attach(storedSkin);
        const bool absolute = IsAbsolute(path.GetString());
        if (!absolute && IsAbsolute(dataFolder.GetString()))
        {
            path.MakeAbsolute(dataFolder.GetString());
        }
        // A relative skin file with no data folder to resolve it against is not taken.
        if (IsAbsolute(path.GetString()) || path.GetString()[0] == '\0')
        {
            // When the path is not taken, the skin file set before stays, and the result is not
            // changed by it.
            Core::CAutoLock guard(skinFileLock);
            skinFile.SetString(path.GetString());
        }
    }
    else
    {
        result = false;
    }

    {
        Core::CAutoLock guard(inputCCLock);
        Serialization::TVectorDeSerializer<CMIDICCSettings::TVector> reader(
            inputCCSettings.GetVector(), ListItemName);
        result = stream.ReadObject("inputCCSettings", reader) && result;
    }
    {
        Core::CAutoLock guard(outputCCLock);
        Serialization::TVectorDeSerializer<CMIDICCSettings::TVector> reader(
            outputCCSettings.GetVector(), ListItemName);
        result = stream.ReadObject("outputCCSettings", reader) && result;
    }
    if (version < 2)
    {
        // Called without automationLock, because the method first takes outputCCLock and the two
        // must not be nested in that order.
        MakeDefaultAutomationOutputSettings(automationOutputSettings);
    }
    else
    {
        Core::CAutoLock guard(automationLock);
        Serialization::TVectorDeSerializer<CAutomationSettings::TVector> reader(
            automationOutputSettings.GetVector(), ListItemName);
        result = stream.ReadObject("outputAutomationSettings", reader) && result;
    }
    if (version < 3)
    {
        outputRefreshRate.store(GetDefaultOutputRefreshRate());
    }
    else
    {
        // Starts from the current rate, which is stored back if the read leaves the variable
        // alone. Load and ReadBack have set it to the default by then.
        double rate = outputRefreshRate.load();
        result = stream.ReadDouble("outputRefreshRate", rate) && result;
        outputRefreshRate.store(rate);
    }
    return result;
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
    Core::CAutoLock guard(skinFileLock);
    skinFile.SetString(path);
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const IConstVector<IMIDICCSetting>& settings)
{
    Core::CAutoLock guard(inputCCLock);
    CopyMIDICCSettings(settings, inputCCSettings);
    // Notified with inputCCLock still held: a listener called directly from here must not wait for
    // another thread that needs this lock. The output and automation setters do the same with
    // theirs.
    inputCCSettingsChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstVector<IMIDICCSetting>& settings)
{
    Core::CAutoLock guard(outputCCLock);
    CopyMIDICCSettings(settings, outputCCSettings);
    outputCCSettingsChanged.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationOutputSettings(
    const IConstVector<IAutomationSetting>& settings)
{
    Core::CAutoLock guard(automationLock);
    // Only the entries both lists have are copied; the list keeps its size, and surplus switches
    // keep their state.
    const int count = Smaller(settings.GetCount(), automationOutputSettings.GetCount());
    for (int i = 0; i < count; ++i)
    {
        automationOutputSettings.GetMutableAt(i).SetEnabled(settings.GetAt(i).IsEnabled());
    }
    automationOutputSettingsChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double hz)
{
    const double current = outputRefreshRate.load();
    // True for an equal rate and also for a NaN, since both comparisons with it are false. Setting
    // 50 again thus raises no event, and a NaN is never stored here; 60 after 50 is stored and
    // notified.
    if (!(hz < current || hz > current))
    {
        return;
    }
    outputRefreshRate.store(hz);
    outputRefreshRateChanged.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path)
{
    Core::CAutoLock guard(skinFileLock);
    // The caller receives a duplicate made under the lock, so a later SetSkinFile does not affect
    // it, and has to release it.
    path = skinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(IVector<IMIDICCSetting>& target)
{
    Core::CAutoLock guard(inputCCLock);
    CopyMIDICCSettings(inputCCSettings, target);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(IVector<IMIDICCSetting>& target)
{
    Core::CAutoLock guard(outputCCLock);
    CopyMIDICCSettings(outputCCSettings, target);
}

void CAudioPluginDefaultSettings::GetAutomationOutputSettings(IVector<IAutomationSetting>& target)
{
    Core::CAutoLock guard(automationLock);
    const int count = Smaller(target.GetCount(), automationOutputSettings.GetCount());
    for (int i = 0; i < count; ++i)
    {
        target.GetMutableAt(i).SetEnabled(automationOutputSettings.GetAt(i).IsEnabled());
    }
}

double CAudioPluginDefaultSettings::GetOutputRefreshRate()
{
    return outputRefreshRate.load();
}

// Hands out a new copy on each call, which the constructor and ResetToDefaults pass on to skinFile
// by Attach. Without a data path object it is a copy of empty text.
void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path)
{
    path = CopyText(dataPaths != nullptr ? dataPaths->GetDefaultSkinFilePath() : "");
}

// Leaves the current rate alone; the new default takes effect at the next reset or when a file
// older than version 3 is read, so it should be set before Load.
void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double hz)
{
    defaultOutputRefreshRate.store(hz);
}

double CAudioPluginDefaultSettings::GetDefaultOutputRefreshRate()
{
    return defaultOutputRefreshRate.load();
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetInputCCSettingsChangedEventProvider()
{
    return inputCCSettingsChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetOutputCCSettingsChangedEventProvider()
{
    return outputCCSettingsChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetAutomationOutputSettingsChangedEventProvider()
{
    return automationOutputSettingsChanged;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetExtraEventProvider()
{
    return extraEvent;
}

Core::IEventProvider& CAudioPluginDefaultSettings::GetOutputRefreshRateChangedEventProvider()
{
    return outputRefreshRateChanged;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
