/*
 * Runs one plug-in instance around its filter: it puts the bypass in front of the filter's
 * parameters, follows the process-wide settings, publishes curves, surfaces and texts, and saves
 * and loads the state document. The constructor loads the settings before copying them;
 * InitConnections then gives the model and the editor one table of pointers, through which the
 * state code also reaches the parameter values. A changed refresh rate crosses to the audio thread
 * through two atomics, and outputLock guards the published values. A load checks the stored
 * numbers before it changes the instance.
 */
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include "audio/dsp/IFilter.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/CAudioPluginLegacyPresets.h"
#include "audio/plugin/CAudioPluginXMLPresets.h"
#include "audio/plugin/IAudioPluginDataPath.h"
#include "audio/plugin/IAudioPluginModel.h"
#include "audio/plugin/CMalformedNumberFinder.h"
#include "audio/plugin/IPluginGUI.h"
#include "audio/plugin/RefusedDocumentNotice.h"
#include "core/Core/IDirty.h"
#include "core/Core/StringFunctions.h"
#include "core/Core/TCommand.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/ItemKeys.h"
#include "core/Serialization/NumberTexts.h"
#include "core/Serialization/TVectorDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CProductInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

// Serialize writes this number, and DeSerialize reads the automation settings just when the stored
// number is above 1; lowering it to 1 would lose them at the next load.
const int StateVersion = 2;
const int MaxHistoryStates = 128;
// IsStateDocument compares the loaded root with this name, so under a changed name the states
// saved before would no longer load.
const char* const StateRootName = "Preset";
// Serialize writes the vector items under this name, DeSerialize reads them by it and
// HoldsMalformedNumber checks them by it, so the three have to agree.
const char* const SettingItemName = "setting";

// Writes an empty object: the place of an editor object or plug-in model the instance does not
// have, so that the document keeps its shape.
class CEmptyObject : public virtual Serialization::ISerialize
{
public:
    // Success is reported so that the combined result in WriteSkinStates does not turn false for
    // an object the instance lacks or a fallback leaves out.
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
};

// Forwards to an object and remembers whether the stream had the item at all, so that a missing
// item can be told from one the object could not read.
class CPresenceTracker : public virtual Serialization::IDeSerialize
{
public:
    // The object is borrowed and has to outlive the tracker, which ReadOrDefault keeps on its
    // stack.
    explicit CPresenceTracker(Serialization::IDeSerialize& object) : object(object), found(false) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        // Set before the object reads, so an item that is there but fails to read still counts as
        // found and is not read again from an empty stream.
        found = true;
        return object.DeSerialize(stream);
    }

    // Reads the item into the object, or lets the object take its defaults from an empty
    // stream when the item is missing.
    static void ReadOrDefault(const Serialization::IReadDataStream& stream, const char* name,
                              Serialization::IDeSerialize& object)
    {
        // This counts on ReadObject calling the tracker just when the item exists, so that found
        // stays false for a missing one. Either way the object's DeSerialize runs once and gets
        // the chance to replace its former state.
        CPresenceTracker tracker(object);
        stream.ReadObject(name, tracker);
        if (!tracker.found)
        {
            const Serialization::CMemDataObject empty;
            object.DeSerialize(empty);
        }
    }

private:
    Serialization::IDeSerialize& object;
    bool found;
};

// Reads a stored number as a double: a text document gives every number that way (so a finite
// value too large for a float is still seen as large); a typed memory stream (the undo history)
// gives the float it holds.
bool ReadNumber(const Serialization::IReadDataStream& stream, const char* name, double& value)
{
    if (stream.ReadDouble(name, value))
    {
        return true;
    }
    float single = 0.0f;
    if (stream.ReadFloat(name, single))
    {
        value = double(single);
        return true;
    }
    return false;
}

// A stored value held in its parameter's range, computed in double so that a finite value too
// large for a float still lands on the range's end.
float ClampToRange(double value, const IConstParamInfo& info)
{
    // The two ends may come in either order: a parameter running from 10 down to 0 gives low 0 and
    // high 10. With a range of 0 to 1, a stored 1e39, which is beyond a float, gives 1. NaN would
    // pass both comparisons unchanged, so callers test std::isfinite first.
    const double low = std::min(info.GetMin(), info.GetMax());
    const double high = std::max(info.GetMin(), info.GetMax());
    return float(value < low ? low : (value > high ? high : value));
}

CParamInfo MakeBypassInfo()
{
    // The range is 0 to 1 and the default 0, the same value DeSerialize takes for a document
    // without a bypass item.
    return CParamInfo(IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 0.0f, "Bypass", "", "",
                      new DataModel::Objects::CEnumToText("Off;On", 0), 1);
}

const DataModel::Objects::CProductInfo& EmptyProductInfo()
{
    // A static local, because GetProductInfo returns its address and the pointer has to stay good
    // after the call.
    static const DataModel::Objects::CProductInfo empty("", "", "", "");
    return empty;
}

bool IsStateDocument(const Serialization::CXmlDataObject& document)
{
    // Parsing alone does not tell a state from other well-formed XML, so the root's name decides.
    // A document without a root element has no name to compare and is turned down before strcmp.
    const TiXmlElement* root = document.GetRootElement();
    return root != nullptr && std::strcmp(root->Value(), StateRootName) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CInputParamsSerializer

CAudioPluginInternalsBase::CInputParamsSerializer::CInputParamsSerializer(IPluginParams* params)
    : params(params)
{
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(
    Serialization::IWriteDataStream& stream) const
{
    // Index 0 is the bypass, which the outer Serialize writes as an item of its own, so stored
    // indices are one lower than the parameter's. With five parameters, paramCount is 4 and the
    // stored items 0 to 3 hold parameters 1 to 4. With the bypass alone, nothing is written.
    const int count = params != nullptr ? params->GetCount() : 0;
    if (count < 2)
    {
        return true;
    }
    bool result = stream.WriteInt("paramCount", count - 1);
    Core::CCharString key;
    for (int i = 0; i < count - 1; ++i)
    {
        Serialization::MakeIndexedItemKey("param", i, key);
        // The write stands to the left of && so that one failed item is remembered while the later
        // ones are still written. Serialize and WriteSkinStates use the same form.
        result = stream.WriteFloat(key.GetString(), params->GetAt(i + 1).GetValue()) && result;
    }
    return result;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(
    const Serialization::IReadDataStream& stream)
{
    // The loop follows the instance's own parameter count and not the stored one. With 4
    // parameters here and 3 in the document, the fourth takes its default; with 5 in the document,
    // the fifth is not read.
    const int count = params != nullptr ? params->GetCount() - 1 : 0;
    if (count < 1)
    {
        return true;
    }
    int storedCount = 0;
    // The answer tells whether the count was there; the parameters are read in both cases.
    const bool result = stream.ReadInt("paramCount", storedCount);
    Core::CCharString key;
    for (int i = 0; i < count; ++i)
    {
        DataModel::TICaptureObject<float, IConstParamInfo>& param = params->GetMutableAt(i + 1);
        Serialization::MakeIndexedItemKey("param", i, key);
        double value = 0.0;
        // Values outside the range are held at its ends, so that the state, the editor and the
        // audio agree. (A document with a malformed or infinite number was refused before.)
        if (ReadNumber(stream, key.GetString(), value) && std::isfinite(value))
        {
            param.SetValue(ClampToRange(value, param.GetInfo()));
        }
        else
        {
            // A missing value resets the parameter instead of leaving it, so values from before
            // the load do not mix with the loaded state.
            param.SetValue(param.GetInfo().GetDefault());
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CAudioPluginInternalsBase::CAudioPluginInternalsBase(
    DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* gui,
    const DataModel::Objects::CProductInfo* givenProductInfo, IStaticSettings* settings,
    IAudioPluginModel* givenModel)
    : filter(filter), gui(gui), bypassManager(), reservedBlockLength(ReservedBlockLength),
      bypassParamInfos(1, nullptr), inputParamMux(&bypassParamInfos, &filter->GetParamInfos()),
      inputParamInfos(&inputParamMux), outputParamInfos(&filter->GetOutputParamInfos()),
      connections(), model(givenModel), productInfo(nullptr),
      midiController(inputParamMux.GetCount(), filter->GetOutputParamInfos().GetCount()),
      midiInputDefault(true), midiOutputDefault(true), automationOutputDefault(true),
      presetsDocument("Presets", Serialization::CXmlDataObject::eElementMode), programName("User"),
      history(this), staticSettings(settings), outputLock(),
      curveFactories(filter->GetCurveInfos(), filter->GetCurves(), outputLock),
      stringFactories(filter->GetStringInfos(), filter->GetStringValues(), outputLock),
      surfaceFactories(filter->GetSurfaceInfos(), filter->GetSurfaces(), outputLock),
      stringChangedFlags(nullptr), stringChangedCount(0), settingsListeners(), outputDataSync(),
      presets(nullptr), pendingRefreshRate(0.0), refreshRatePending(false)
{
    // The mux was given the address of this vector while its one element was still blank. The
    // description goes in here, before LoadDefaultSettings reads the joined list. The bypass has
    // index 0 and the filter's parameters start at 1, an order the state code relies on.
    bypassParamInfos.GetElement(0).CopyFrom(MakeBypassInfo());

    stringChangedCount = filter->GetStringInfos().GetCount();
    if (stringChangedCount > 0)
    {
        // Allocated once here, so that PublishOutputData needs no memory for its flags on the
        // audio thread; that method also bounds its texts by this count.
        stringChangedFlags = new bool[stringChangedCount];
        for (int i = 0; i < stringChangedCount; ++i)
        {
            stringChangedFlags[i] = true;
        }
    }

    typedef Core::TCommand<CAudioPluginInternalsBase> TListener;
    // The slots are tied to their events by position: 0 is the input mappings, 1 the output
    // mappings, 2 the automation switches and 3 the refresh rate. The destructor uses the same
    // numbers, so a reordering has to be made in both places.
    settingsListeners[0] =
        new TListener(this, &CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged);
    settingsListeners[1] =
        new TListener(this, &CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged);
    settingsListeners[2] =
        new TListener(this, &CAudioPluginInternalsBase::OnDefaultAutomationOutputSettingsChanged);
    settingsListeners[3] =
        new TListener(this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged);
    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();
    if (defaults != nullptr)
    {
        defaults->GetInputCCSettingsChangedEventProvider().AddListener(settingsListeners[0]);
        defaults->GetOutputCCSettingsChangedEventProvider().AddListener(settingsListeners[1]);
        defaults->GetAutomationOutputSettingsChangedEventProvider().AddListener(
            settingsListeners[2]);
        defaults->GetOutputRefreshRateChangedEventProvider().AddListener(settingsListeners[3]);
    }

    if (givenProductInfo != nullptr)
    {
        // A copy, so the caller's object need not live on. Without one, GetProductInfo falls back
        // to the filter's description.
        productInfo = new DataModel::Objects::CProductInfo(*givenProductInfo);
    }
    history.SetMaxCount(MaxHistoryStates);

    if (defaults != nullptr)
    {
        // The definition's rate goes in before the settings are loaded and before
        // GetOutputRefreshRate is asked for the rate in use.
        defaults->SetDefaultOutputRefreshRate(defaultOutputRefreshRate);
    }
    if (staticSettings != nullptr)
    {
        staticSettings->LoadDefaultSettings(inputParamInfos, outputParamInfos);
    }
    if (defaults != nullptr)
    {
        // The three follow flags start as true, so the instance begins with the defaults. They are
        // copied after LoadDefaultSettings; copied earlier, they would miss what loading brings.
        defaults->GetInputCCSettings(midiController.GetInputCCSettings());
        defaults->GetOutputCCSettings(midiController.GetOutputCCSettings());
        defaults->GetAutomationOutputSettings(midiController.GetAutomationOutputSettings());
    }

    const double refreshRate =
        defaults != nullptr ? defaults->GetOutputRefreshRate() : defaultOutputRefreshRate;
    // Both syncs get the rate, because GetOutputDataSync answers with the filter's own when there
    // is one and with this one otherwise.
    outputDataSync.SetRefreshRate(refreshRate);
    if (filter->GetOutputDataSync() != nullptr)
    {
        filter->GetOutputDataSync()->SetRefreshRate(refreshRate);
    }

    IAudioPluginDataPath* paths = GetDataPaths();
    const char* presetsFile = paths != nullptr ? paths->GetFactoryPresetsFilePath() : "";
    // An empty path is not tried. A file that loads gives the XML presets; otherwise the built-in
    // ones take over, with a notice when the document states a reason for its refusal.
    if (presetsFile != nullptr && presetsFile[0] != '\0' && presetsDocument.LoadFile(presetsFile))
    {
        presets = new CAudioPluginXMLPresets(this);
    }
    else
    {
        if (presetsDocument.GetRefusal()[0] != '\0')
        {
            ReportRefusedDocument("factory presets", presetsFile, presetsDocument.GetRefusal(),
                                  "the built-in presets are offered");
        }
        presets = new CAudioPluginLegacyPresets(this);
    }
}

// The editor and the model let go of the connection table first, since it points at the filter's
// process info, the presets and members of this object. The owned objects follow, with the editor
// ahead of the filter whose data it was shown.
CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    if (gui != nullptr)
    {
        gui->SetGUIConnections(nullptr);
    }
    if (model != nullptr)
    {
        model->SetGUIConnections(nullptr);
    }
    delete gui;
    gui = nullptr;
    delete filter;
    filter = nullptr;
    delete productInfo;
    productInfo = nullptr;
    delete presets;
    presets = nullptr;

    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();
    if (defaults != nullptr)
    {
        defaults->GetInputCCSettingsChangedEventProvider().RemoveAndDeleteListener(
            settingsListeners[0], true);
        defaults->GetOutputCCSettingsChangedEventProvider().RemoveAndDeleteListener(
            settingsListeners[1], true);
        defaults->GetAutomationOutputSettingsChangedEventProvider().RemoveAndDeleteListener(
            settingsListeners[2], true);
        defaults->GetOutputRefreshRateChangedEventProvider().RemoveAndDeleteListener(
            settingsListeners[3], true);
    }
    for (Core::ICommand*& listener : settingsListeners)
    {
        delete listener;
        listener = nullptr;
    }

    delete[] stringChangedFlags;
    stringChangedFlags = nullptr;
    // The model goes with the other members, after the filter and before the history.
    delete model;
    model = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings and configuration

CAudioPluginDefaultSettings* CAudioPluginInternalsBase::GetDefaultSettings() const
{
    // Null when the instance was built without static settings, so callers test the answer. The
    // object is shared by the process and not owned here.
    return staticSettings != nullptr ? staticSettings->GetDefaultSettings() : nullptr;
}

IAudioPluginDataPath* CAudioPluginInternalsBase::GetDataPaths() const
{
    return staticSettings != nullptr ? staticSettings->GetDataPaths() : nullptr;
}

IPluginParams* CAudioPluginInternalsBase::GetConnectedInputParams() const
{
    // An empty list counts as not connected, so a caller with a non-null answer may take index 0,
    // the bypass, without testing the count.
    IPluginParams* params = connections.GetInputParams();
    return params != nullptr && params->GetCount() > 0 ? params : nullptr;
}

// An instance with mappings of its own, whose flag is false, keeps them when the defaults change;
// one that follows the defaults copies the new ones. The two handlers below do the same for the
// output mappings and the automation switches.
void CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged()
{
    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();
    if (defaults != nullptr && midiInputDefault.GetValue())
    {
        defaults->GetInputCCSettings(midiController.GetInputCCSettings());
    }
}

void CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged()
{
    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();
    if (defaults != nullptr && midiOutputDefault.GetValue())
    {
        defaults->GetOutputCCSettings(midiController.GetOutputCCSettings());
    }
}

void CAudioPluginInternalsBase::OnDefaultAutomationOutputSettingsChanged()
{
    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();
    if (defaults != nullptr && automationOutputDefault.GetValue())
    {
        defaults->GetAutomationOutputSettings(midiController.GetAutomationOutputSettings());
    }
}

void CAudioPluginInternalsBase::OnOutputRefreshRateChanged()
{
    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();
    if (defaults == nullptr)
    {
        return;
    }
    // The audio thread reads the sync without a lock: the new rate is handed over and applied
    // there, before the next check of the counter.
    pendingRefreshRate.store(defaults->GetOutputRefreshRate(), std::memory_order_relaxed);
    // Stored after the rate and with release order, so a thread that sees the flag through an
    // acquire load also sees this rate or a later one.
    refreshRatePending.store(true, std::memory_order_release);
}

void CAudioPluginInternalsBase::ApplyPendingRefreshRate()
{
    // The load keeps the usual case, with nothing pending, free of a read-modify-write, and the
    // exchange lets one caller take the request. The flag is cleared before the rate is read, so a
    // change arriving in between sets it again and is applied at the next check. Of two changes
    // between checks, the later rate is applied.
    if (refreshRatePending.load(std::memory_order_acquire) &&
        refreshRatePending.exchange(false, std::memory_order_acquire))
    {
        GetOutputDataSync()->SetRefreshRate(pendingRefreshRate.load(std::memory_order_relaxed));
    }
}

// ---------------------------------------------------------------------------------------------
// Adapter operations

void CAudioPluginInternalsBase::InitConnections(IPluginParams* inputParams,
                                                IPluginParams* outputParams)
{
    // The table is filled completely before the model and the editor get its address, so neither
    // meets a half-filled one. The entries are borrowed pointers, and the two parameter lists are
    // not deleted by this class. GetConnectedInputParams finds the parameter values through this
    // table. The filter must exist here.
    connections.productInfo = GetProductInfo();
    connections.processInfo = &filter->GetProcessInfo();
    connections.inputParams = inputParams;
    connections.outputParams = outputParams;
    connections.curves = &curveFactories;
    connections.strings = &stringFactories;
    connections.surfaces = &surfaceFactories;
    connections.pluginModel = model;
    connections.pluginState = this;
    connections.historyManager = &history;
    connections.midiController = &midiController;
    connections.defaultSettings = GetDefaultSettings();
    connections.midiInputDefault = &midiInputDefault;
    connections.midiOutputDefault = &midiOutputDefault;
    connections.automationOutputDefault = &automationOutputDefault;
    connections.presets = presets;
    connections.dataPaths = GetDataPaths();
    if (model != nullptr)
    {
        // The model is connected ahead of the editor, so it already has the table when the editor
        // receives it.
        model->SetGUIConnections(&connections);
    }
    if (gui != nullptr)
    {
        gui->SetGUIConnections(&connections);
    }
}

void CAudioPluginInternalsBase::ReleaseConnections()
{
    // The reverse order of InitConnections: the editor lets go while the model is still connected.
    if (gui != nullptr)
    {
        gui->SetGUIConnections(nullptr);
    }
    if (model != nullptr)
    {
        model->SetGUIConnections(nullptr);
    }
}

void CAudioPluginInternalsBase::SetSampleRate(double rate, bool& applyDefaults)
{
    // Taken in first, so the sync in use has its new refresh rate before the sample rate is set.
    ApplyPendingRefreshRate();
    outputDataSync.SetSampleRate(rate);
    bypassManager.SetSampleRate(rate);
    bypassManager.SetFadeTime(10.0f);
    if (filter != nullptr)
    {
        filter->SetSampleRate(rate, applyDefaults);
        // Until the host announces its largest block, the scratch channels of the cross-fade are
        // made for a generous one, so that the audio thread allocates only beyond it.
        bypassManager.Reserve(*filter, reservedBlockLength);
    }
}

int CAudioPluginInternalsBase::ReservationFor(int length)
{
    // A host that announces a shorter block still gets the generous default; an absurd one is
    // not taken at its word (the buffers would take gigabytes).
    length = length < ReservedBlockLength ? ReservedBlockLength : length;
    // Together with the lower bound above, this holds the length between the two constants, so
    // zero, negative and huge announcements need no handling of their own.
    return length > MaxAnnouncedBlockLength ? MaxAnnouncedBlockLength : length;
}

void CAudioPluginInternalsBase::SetMaxBlockLength(int length)
{
    // Kept in the member because SetSampleRate reserves with it again; the host may therefore give
    // the block length before or after the sample rate.
    reservedBlockLength = ReservationFor(length);
    if (filter != nullptr)
    {
        bypassManager.Reserve(*filter, reservedBlockLength);
    }
}

DSP::IOutputDataSync* CAudioPluginInternalsBase::GetOutputDataSync()
{
    // The filter's own sync takes precedence over the core's. The answer is not null even without
    // a filter, which ApplyPendingRefreshRate relies on.
    DSP::IOutputDataSync* own = filter != nullptr ? filter->GetOutputDataSync() : nullptr;
    return own != nullptr ? own : &outputDataSync;
}

// Samples are added to the core's own sync alone; a filter's own is returned with nothing added
// here. A pending rate is applied before either is returned, so the caller checks the counter
// against the new rate.
DSP::IOutputDataSync* CAudioPluginInternalsBase::CountProcessedSamples(int samples)
{
    // Looked at here first: a block seldom brings a new rate.
    if (refreshRatePending.load(std::memory_order_acquire))
    {
        ApplyPendingRefreshRate();
    }
    // Asked once: a stereo filter's answer takes a call into each half.
    DSP::IOutputDataSync* own = filter != nullptr ? filter->GetOutputDataSync() : nullptr;
    if (own != nullptr)
    {
        return own;
    }
    outputDataSync.AddSamples(samples);
    return &outputDataSync;
}

namespace
{

// The count has to be within the vector: PublishOutputData has already cut it down, and it is not
// checked again here. A count of 0 gives false.
bool AnyDirty(Containers::IVector<Core::IDirty>& flags, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (flags.GetAt(i).IsDirty())
        {
            return true;
        }
    }
    return false;
}

// Releases a lock taken by TryLock.
class CUnlockAtExit
{
public:
    // The calling thread must already hold the lock, as nothing is locked here.
    explicit CUnlockAtExit(System::CCriticalSection& lock) : lock(lock) {}
    ~CUnlockAtExit() { lock.Unlock(); }
    // A copy would unlock the same lock a second time.
    CUnlockAtExit(const CUnlockAtExit&) = delete;
    CUnlockAtExit& operator=(const CUnlockAtExit&) = delete;

private:
    System::CCriticalSection& lock;
};

} // namespace

// Copies changed curves, surfaces and texts into the held values and then sends their events. The
// values are set in a first round and the events sent in a second, so a listener told of one curve
// finds the others up to date as well. The lock is kept until the return, so it is still held
// during the notifications. The filter must exist.
void CAudioPluginInternalsBase::PublishOutputData()
{
    const int curveCount = filter->GetCurveInfos().GetCount();
    const Containers::IConstValueVector<const Math::IFunction&>& curves = filter->GetCurves();
    Containers::IVector<Core::IDirty>& curveDirty = filter->GetCurveDirtyFlags();
    const int surfaceCount = filter->GetSurfaceInfos().GetCount();
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& surfaces =
        filter->GetSurfaces();
    Containers::IVector<Core::IDirty>& surfaceDirty = filter->GetSurfaceDirtyFlags();
    int stringCount = filter->GetStringInfos().GetCount();
    const Containers::IConstValueVector<const char*>& strings = filter->GetStringValues();

    // Every count is bounded by what the factories and the filter's vectors actually hold.
    const int curvesToPublish =
        std::min({curveCount, curveFactories.GetCount(), curves.GetCount(), curveDirty.GetCount()});
    const int surfacesToPublish = std::min(
        {surfaceCount, surfaceFactories.GetCount(), surfaces.GetCount(), surfaceDirty.GetCount()});
    // The length of the flag array is a bound as well. With 3 descriptions, 3 factories, 2 values
    // and 3 flags, 2 texts are published.
    stringCount =
        std::min({stringCount, stringFactories.GetCount(), strings.GetCount(), stringChangedCount});

    // Texts carry no dirty flags: they are compared with the held ones, which the lock guards.
    if (stringCount <= 0 && !AnyDirty(curveDirty, curvesToPublish) &&
        !AnyDirty(surfaceDirty, surfacesToPublish))
    {
        return;
    }
    // The audio thread never waits for a reader copying a value: while one holds the lock the
    // dirty flags stay set, and the next due publication brings the values.
    if (!outputLock.TryLock())
    {
        return;
    }
    const CUnlockAtExit unlock(outputLock);
    for (int i = 0; i < curvesToPublish; ++i)
    {
        if (curveDirty.GetAt(i).IsDirty())
        {
            // The dirty flag is left set in this round, because the second round reads it to tell
            // which events to send.
            curveFactories.GetFactory(i).GetHeld().SetValue(curves.GetValueAt(i));
        }
    }
    for (int i = 0; i < surfacesToPublish; ++i)
    {
        if (surfaceDirty.GetAt(i).IsDirty())
        {
            surfaceFactories.GetFactory(i).GetHeld().SetValue(surfaces.GetValueAt(i));
        }
    }
    for (int i = 0; i < stringCount; ++i)
    {
        Core::TValueFactory<const char*, Core::CEventProvider>& held =
            stringFactories.GetFactory(i).GetHeld();
        const char* text = strings.GetValueAt(i);
        // Compared before the held text is replaced; afterwards the two would match and the second
        // round would send no event.
        stringChangedFlags[i] = !Core::StringsEqual(text, held.GetValue());
        if (stringChangedFlags[i])
        {
            held.SetValue(text);
        }
    }
    for (int i = 0; i < curvesToPublish; ++i)
    {
        if (curveDirty.GetAt(i).IsDirty())
        {
            // Cleared once the value is held and before the event, so a change marked during the
            // notification stays marked for the next call.
            curveDirty.GetMutableAt(i).ClearDirty();
            curveFactories.GetFactory(i).GetValueChangedProvider().Notify();
        }
    }
    for (int i = 0; i < surfacesToPublish; ++i)
    {
        if (surfaceDirty.GetAt(i).IsDirty())
        {
            surfaceDirty.GetMutableAt(i).ClearDirty();
            surfaceFactories.GetFactory(i).GetValueChangedProvider().Notify();
        }
    }
    for (int i = 0; i < stringCount; ++i)
    {
        if (stringChangedFlags[i])
        {
            stringFactories.GetFactory(i).GetValueChangedProvider().Notify();
            stringChangedFlags[i] = false;
        }
    }
}

// The copy given at construction comes first, then the filter's description, then an empty one, so
// the answer is not null. The filter's description is good for as long as the filter lives.
const DataModel::Objects::IConstProductInfo* CAudioPluginInternalsBase::GetProductInfo() const
{
    if (productInfo != nullptr)
    {
        return productInfo;
    }
    if (filter != nullptr)
    {
        return &filter->GetInfo();
    }
    return &EmptyProductInfo();
}

// A side without channels takes the count of the other: 0 in and 2 out give 2 and 2, while 1 in
// and 0 out give 1 and 1. Differing counts above zero stay as they are, such as 1 and 2. The last
// test can hold just when both sides began at 0, and then gives two channels each.
void GetProcessChannelCounts(DSP::IProcessInfo& info, int& inputs, int& outputs)
{
    inputs = info.GetInputs().GetCount();
    outputs = info.GetOutputs().GetCount();
    if (inputs == 0)
    {
        inputs = outputs;
    }
    if (outputs == 0)
    {
        outputs = inputs;
    }
    if (inputs == 0 && outputs == 0)
    {
        inputs = 2;
        outputs = 2;
    }
}

// ---------------------------------------------------------------------------------------------
// State document

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", StateVersion);
    result = stream.WriteString("progName", programName.GetString()) && result;

    IPluginParams* params = GetConnectedInputParams();
    // Without connected parameters both items are left out; an instance that loads such a document
    // finds them missing and sets its parameters to their defaults.
    if (params != nullptr)
    {
        result = stream.WriteFloat("bypass", params->GetAt(0).GetValue()) && result;
        result = stream.WriteObject("inputParams", CInputParamsSerializer(params)) && result;
    }

    // The mappings themselves are stored just when the instance has its own. The document of a
    // following instance holds the flag alone, so a later load takes the defaults of that time and
    // not those of the save. The output mappings and the automation switches are treated the same
    // way.
    result = stream.WriteBool("MIDIInputDefault", midiInputDefault.GetValue()) && result;
    if (!midiInputDefault.GetValue())
    {
        result = stream.WriteObject(
                     "MIDIInputSettings",
                     Serialization::TVectorSerializer<CMIDICCSettings::TVector>(
                         midiController.GetInputCollection().GetVector(), SettingItemName)) &&
                 result;
    }
    result = stream.WriteBool("MIDIOutputDefault", midiOutputDefault.GetValue()) && result;
    if (!midiOutputDefault.GetValue())
    {
        result = stream.WriteObject(
                     "MIDIOutputSettings",
                     Serialization::TVectorSerializer<CMIDICCSettings::TVector>(
                         midiController.GetOutputCollection().GetVector(), SettingItemName)) &&
                 result;
    }

    result = WriteSkinStates(stream, true, true) && result;

    result =
        stream.WriteBool("AutomationOutputDefault", automationOutputDefault.GetValue()) && result;
    if (!automationOutputDefault.GetValue())
    {
        result = stream.WriteObject(
                     "AutomationOutputSettings",
                     Serialization::TVectorSerializer<CAutomationSettings::TVector>(
                         midiController.GetAutomationCollection().GetVector(), SettingItemName)) &&
                 result;
    }
    return result;
}

// Both items are written whichever flags are given, with an empty one standing for an object that
// is missing or left out. SerializeReadable calls this again on a document that already has them
// and counts on the new items replacing the old.
bool CAudioPluginInternalsBase::WriteSkinStates(Serialization::IWriteDataStream& stream,
                                                bool withGUI, bool withModel) const
{
    const CEmptyObject empty;
    const Serialization::ISerialize& guiState =
        gui != nullptr && withGUI ? static_cast<const Serialization::ISerialize&>(*gui) : empty;
    bool result = stream.WriteObject("GUI", guiState);
    const Serialization::ISerialize& modelState =
        model != nullptr && withModel ? static_cast<const Serialization::ISerialize&>(*model)
                                      : empty;
    return stream.WriteObject("model", modelState) && result;
}

namespace
{
// Whether a load would take the document back; otherwise refusal says why.
bool IsReadBack(const Serialization::CXmlDataObject& document, std::string& refusal)
{
    // The text is made for the test alone and freed at once. The reason is copied into the
    // caller's string, because the document's own can change at the next try. It may be empty
    // although the save failed.
    char* text = nullptr;
    const bool readable = document.SaveToString(text);
    delete[] text;
    refusal = document.GetRefusal();
    return readable;
}
} // namespace

// Fills the document and tries to turn it into text; when that is refused with a reason, the
// editor and model items are rewritten until a version passes. A failure without a reason ends the
// work at once, with the full document kept.
bool CAudioPluginInternalsBase::SerializeReadable(Serialization::CXmlDataObject& document) const
{
    bool result = Serialize(document);
    std::string refusal;
    if (IsReadBack(document, refusal) || refusal.empty())
    {
        return result;
    }
    // The editor's or the model's state (or both) written empty, the parameters and settings
    // kept: a document its own load refuses would lose them all.
    static const struct
    {
        bool withGUI;
        bool withModel;
        const char* consequence;
    } fallbacks[] = {
        {false, true, "it was saved without the editor's state"},
        {true, false, "it was saved without the model's state"},
        {false, false, "it was saved without the editor's and the model's states"},
    };
    // Each round writes both items anew, so the second brings the editor's state back. If the
    // model's state is the cause, the first round still fails, the second passes and the editor's
    // state is kept. If both states are refused, the third round is reached.
    for (const auto& fallback : fallbacks)
    {
        result = WriteSkinStates(document, fallback.withGUI, fallback.withModel);
        // Kept apart from refusal, so the notice gives the reason for the full document and not
        // the one from a later try.
        std::string ignored;
        if (IsReadBack(document, ignored))
        {
            ReportRefusedDocument("state", nullptr, refusal.c_str(), fallback.consequence);
            return result;
        }
    }
    // No round passed: the document is left with both states empty, and the caller's own save then
    // meets the refusal.
    return result;
}

// Looks through the stream without changing the instance, so that DeSerialize can refuse a
// document before its first change. The numbers of the parameters, mappings and automation
// switches are covered; the editor's and the model's items are not examined here.
bool CAudioPluginInternalsBase::HoldsMalformedNumber(const Serialization::IReadDataStream& stream)
{
    using Serialization::eBoolNumber;
    using Serialization::eIntegerNumber;
    using Serialization::eRealNumber;
    // The finders below are given the lengths of these tables as plain numbers (5, 1, 6 and 2), so
    // a table that grows needs its number raised there too.
    static const SNumberItem topItems[] = {{"version", eIntegerNumber},
                                           {"bypass", eRealNumber},
                                           {"MIDIInputDefault", eBoolNumber},
                                           {"MIDIOutputDefault", eBoolNumber},
                                           {"AutomationOutputDefault", eBoolNumber}};
    static const SNumberItem paramItems[] = {{"paramCount", eIntegerNumber}};
    static const SNumberItem midiItems[] = {
        {"version", eIntegerNumber}, {"channel", eIntegerNumber}, {"number", eIntegerNumber},
        {"enabled", eBoolNumber},    {"min", eRealNumber},        {"max", eRealNumber}};
    static const SNumberItem automationItems[] = {{"version", eIntegerNumber},
                                                  {"enabled", eBoolNumber}};
    IPluginParams* params = GetConnectedInputParams();
    CMalformedNumberFinder top(topItems, 5);
    top.DeSerialize(stream);
    // The bypass is stored as a top item, so the number of indexed parameters is one less than the
    // connected count: 5 connected parameters give 4. Without a connected list it is 0.
    CMalformedNumberFinder inputParams(paramItems, 1, "param",
                                       params != nullptr ? params->GetCount() - 1 : 0);
    stream.ReadObject("inputParams", inputParams);
    // The stored settings are looked for up to the number of mappings this instance has, and their
    // fields are checked by midiItems.
    CMalformedNumberFinder midiInput(nullptr, 0, SettingItemName,
                                     midiController.GetInputCCSettings().GetCount(), eRealNumber,
                                     midiItems, 6);
    stream.ReadObject("MIDIInputSettings", midiInput);
    CMalformedNumberFinder midiOutput(nullptr, 0, SettingItemName,
                                      midiController.GetOutputCCSettings().GetCount(), eRealNumber,
                                      midiItems, 6);
    stream.ReadObject("MIDIOutputSettings", midiOutput);
    CMalformedNumberFinder automation(nullptr, 0, SettingItemName,
                                      midiController.GetAutomationOutputSettings().GetCount(),
                                      eRealNumber, automationItems, 2);
    stream.ReadObject("AutomationOutputSettings", automation);
    return top.Found() || inputParams.Found() || midiInput.Found() || midiOutput.Found() ||
           automation.Found();
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A number that is malformed or not finite marks the document as damaged: it is refused
    // whole, as one that does not parse, and the instance keeps its state.
    if (HoldsMalformedNumber(stream))
    {
        return false;
    }

    // Stays 0 for a document without a version, which is then treated as older than the automation
    // settings.
    int version = 0;
    stream.ReadInt("version", version);

    char* name = nullptr;
    if (stream.ReadString("progName", name))
    {
        // Attach takes over the string that ReadString made, so it is not deleted here.
        programName.Attach(name);
    }
    else
    {
        // A new instance starts with the name User; loading a document without a name makes it
        // Default.
        programName.SetString("Default");
    }

    IPluginParams* params = GetConnectedInputParams();
    if (params != nullptr)
    {
        double bypass = 0.0;
        // A missing or non-finite value gives 0, the default in MakeBypassInfo, so the bypass
        // state from before the load does not stay.
        if (!ReadNumber(stream, "bypass", bypass) || !std::isfinite(bypass))
        {
            bypass = 0.0;
        }
        params->GetMutableAt(0).SetValue(ClampToRange(bypass, params->GetAt(0).GetInfo()));
        CInputParamsSerializer reader(params);
        // For a document without the item the reader still runs, on an empty stream, and puts the
        // parameters at their defaults.
        CPresenceTracker::ReadOrDefault(stream, "inputParams", reader);
    }

    CAudioPluginDefaultSettings* defaults = GetDefaultSettings();

    if (defaults != nullptr)
    {
        // The defaults are copied in whatever the flag says, and the document's own mappings are
        // read over them. If the flag announces own mappings but their item is missing, the
        // defaults stay. The output mappings and the automation switches below follow the same
        // order.
        defaults->GetInputCCSettings(midiController.GetInputCCSettings());
    }
    // Starts as true, so a document that lacks the flag makes the instance follow the defaults.
    bool followInput = true;
    stream.ReadBool("MIDIInputDefault", followInput);
    midiInputDefault.SetValue(followInput);
    if (!followInput)
    {
        Serialization::TVectorDeSerializer<CMIDICCSettings::TVector> reader(
            midiController.GetInputCollection().GetVector(), SettingItemName);
        stream.ReadObject("MIDIInputSettings", reader);
    }

    if (defaults != nullptr)
    {
        defaults->GetOutputCCSettings(midiController.GetOutputCCSettings());
    }
    bool followOutput = true;
    stream.ReadBool("MIDIOutputDefault", followOutput);
    midiOutputDefault.SetValue(followOutput);
    if (!followOutput)
    {
        Serialization::TVectorDeSerializer<CMIDICCSettings::TVector> reader(
            midiController.GetOutputCollection().GetVector(), SettingItemName);
        stream.ReadObject("MIDIOutputSettings", reader);
    }

    if (gui != nullptr)
    {
        // An editor or model state that is there but does not read does not stop the load:
        // ReadOrDefault returns nothing, and the remaining settings are still read.
        CPresenceTracker::ReadOrDefault(stream, "GUI", *gui);
    }
    if (model != nullptr)
    {
        CPresenceTracker::ReadOrDefault(stream, "model", *model);
    }

    if (defaults != nullptr)
    {
        defaults->GetAutomationOutputSettings(midiController.GetAutomationOutputSettings());
    }
    // A version 1 document ends here, following the defaults copied above, because 1 > 1 is false;
    // a version 2 document goes on to its own flag.
    automationOutputDefault.SetValue(true);
    // The automation settings joined the document in version 2.
    if (version > 1)
    {
        bool followAutomation = true;
        stream.ReadBool("AutomationOutputDefault", followAutomation);
        automationOutputDefault.SetValue(followAutomation);
        if (!followAutomation)
        {
            Serialization::TVectorDeSerializer<CAutomationSettings::TVector> reader(
                midiController.GetAutomationCollection().GetVector(), SettingItemName);
            stream.ReadObject("AutomationOutputSettings", reader);
        }
    }
    // Missing items are no failure, since they were given defaults; false comes from the number
    // check at the top alone.
    return true;
}

// On success text points to a new array that the caller has to free with delete[], as IsReadBack
// does. The document may lack the editor's or the model's state if SerializeReadable had to leave
// them out, and that still counts as saved.
bool CAudioPluginInternalsBase::SaveState(char*& text) const
{
    Serialization::CXmlDataObject document(StateRootName,
                                           Serialization::CXmlDataObject::eElementMode);
    SerializeReadable(document);
    if (document.SaveToString(text))
    {
        return true;
    }
    if (document.GetRefusal()[0] != '\0')
    {
        ReportRefusedDocument("state", nullptr, document.GetRefusal(), "it was not saved");
    }
    return false;
}

// The text is parsed into a separate document, so a refusal leaves the instance as it was. The
// tests run from left to right: a null text or a negative length is turned down before parsing,
// and the root's name is looked at after it. DeSerialize may still refuse the document for a
// damaged number, also before changing anything.
bool CAudioPluginInternalsBase::LoadState(const char* text, int length)
{
    Serialization::CXmlDataObject document(StateRootName,
                                           Serialization::CXmlDataObject::eElementMode);
    if (text == nullptr || length < 0 || !document.LoadFromString(text, length) ||
        !IsStateDocument(document))
    {
        if (document.GetRefusal()[0] != '\0')
        {
            ReportRefusedDocument("state", nullptr, document.GetRefusal(), "nothing changed");
        }
        return false;
    }
    return DeSerialize(document);
}

// A null or empty path gives false and nothing is written. As in SaveState, the file may hold a
// document reduced by SerializeReadable, and the answer is still true.
bool CAudioPluginInternalsBase::SaveStateFile(const char* path) const
{
    Serialization::CXmlDataObject document(StateRootName,
                                           Serialization::CXmlDataObject::eElementMode);
    SerializeReadable(document);
    if (path == nullptr || path[0] == '\0')
    {
        return false;
    }
    if (!document.SaveFile(path))
    {
        if (document.GetRefusal()[0] != '\0')
        {
            ReportRefusedDocument("state file", path, document.GetRefusal(), "nothing was written");
        }
        return false;
    }
    return true;
}

// Works as LoadState does, but from a file. The root test turns away other well-formed XML, such
// as a settings file whose root is GlobalSettings, before DeSerialize could reset the parameters
// for want of their items.
bool CAudioPluginInternalsBase::LoadStateFile(const char* path)
{
    Serialization::CXmlDataObject document(StateRootName,
                                           Serialization::CXmlDataObject::eElementMode);
    if (path == nullptr || path[0] == '\0' || !document.LoadFile(path) ||
        !IsStateDocument(document))
    {
        if (document.GetRefusal()[0] != '\0')
        {
            ReportRefusedDocument("state file", path, document.GetRefusal(), "nothing changed");
        }
        return false;
    }
    return DeSerialize(document);
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
