#pragma once

#include "audio/dsp/CFilterBypassManager.h"
#include "audio/dsp/COutputDataSync.h"
#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/CMIDIController.h"
#include "audio/plugin/IPreset.h"
#include "audio/plugin/IProgramName.h"
#include "audio/plugin/TConstMTCaptureObjectFactories.h"
#include "core/Containers/TVectorMux.h"
#include "core/Core/CCharString.h"
#include "core/Core/TValue.h"
#include "core/CoreUtilities/TCollection.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/ISerializable.h"
#include "core/System/CCriticalSection.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/IConstProductInfo.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"

#include <atomic>

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace DataModel
{
namespace Objects
{
class CProductInfo;
}
} // namespace DataModel

namespace Audio
{
namespace DSP
{
class IFilter;
class IProcessInfo;
} // namespace DSP

namespace Plugin
{

class CAudioPluginDefaultSettings;
class IAudioPluginDataPath;
class IAudioPluginModel;
class IPluginGUI;

// The format-independent core of one effect instance: the filter and its bypass cross-fade, a
// "Bypass" parameter in front of the filter's parameters, the editor object and the plug-in
// model (either may be absent), the MIDI controller, the follow-the-defaults flags, the preset
// bank, the program name, the undo history, the timing of output publication and the published
// copies of the filter's outputs. It is serializable: its state document.
//
// Threads: the adapter creates, initialises, saves, restores and destroys it on the host's main
// thread; CountProcessedSamples, GetOutputDataSync and PublishOutputData run on the audio
// thread, where PublishOutputData tries the output lock, never waiting for it, when it has
// something to publish, and nothing else takes a lock. The default settings' listeners run on
// whatever thread changed the defaults.
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable,
                                  public virtual IProgramName
{
public:
    typedef Containers::IVector<DataModel::Objects::IConstParamInfo> TParamInfos;
    typedef Core::TValue<bool, Core::CEventProvider> TFlag;

    // The process-wide configuration every instance reaches: the default settings and the data
    // paths (either may be null).
    class IStaticSettings
    {
    public:
        // On the first call only: gives the default settings these descriptions (null counts as
        // none) and loads the global settings file.
        virtual void LoadDefaultSettings(const TParamInfos* inputs, const TParamInfos* outputs) = 0;
        virtual CAudioPluginDefaultSettings* GetDefaultSettings() = 0;
        virtual IAudioPluginDataPath* GetDataPaths() = 0;
        virtual ~IStaticSettings() {}
    };

    // The "inputParams" object of the state document: "paramCount", then "param0", "param1"...
    // for the filter's parameters (the input parameters after Bypass). Built on the stack over
    // the host-side parameters, which it borrows.
    class CInputParamsSerializer : public virtual Serialization::ISerializable
    {
    public:
        explicit CInputParamsSerializer(IPluginParams* params);
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // A parameter without a readable, finite stored value takes its description's default.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        IPluginParams* params;
    };

    // filter: owned, not null. gui and model: owned, may be null. productInfo: copied, may be
    // null. settings: borrowed, may be null (no default settings, no data paths).
    CAudioPluginInternalsBase(DSP::IFilter* filter, double defaultOutputRefreshRate,
                              IPluginGUI* gui, const DataModel::Objects::CProductInfo* productInfo,
                              IStaticSettings* settings, IAudioPluginModel* model = nullptr);
    ~CAudioPluginInternalsBase() override;

    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;

    // The state document; Serialize answers whether every write succeeded. DeSerialize refuses a
    // document that gives a parameter or a MIDI mapping a value that is not a finite number
    // (false, nothing changes); otherwise it answers true, finite values held in their ranges.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Serialize into an XML document, the editor's state, the model's state or both written
    // empty (said on the standard error stream) where the whole document would be one its load
    // refuses: what is saved is always read back, with the parameters and settings.
    bool SerializeReadable(Serialization::CXmlDataObject& document) const;
    // The state document as the text of a "Preset" XML document (new array, delete[]).
    bool SaveState(char*& text) const;
    // Reads a state document from the text of an XML document; a text that does not parse, whose
    // root is not "Preset" or that DeSerialize refuses is refused: false, and nothing changes.
    bool LoadState(const char* text, int length);
    // The same with a file; the file is written to a new file that then replaces it.
    bool SaveStateFile(const char* path) const;
    bool LoadStateFile(const char* path);

    // Operations of the plug-in-format adapter.
    void InitConnections(IPluginParams* inputParams, IPluginParams* outputParams);
    void ReleaseConnections();
    void SetSampleRate(double rate, bool& applyDefaults);
    // Blocks up to this length, or up to the host's largest block when it announces a longer
    // one, are cross-faded without allocating on the audio thread.
    static constexpr int ReservedBlockLength = 8192;
    // The largest block the host renders with (announced outside the audio thread, while the
    // instance does not render); beyond MaxAnnouncedBlockLength, the buffers are sized for that
    // and grow on the audio thread only for a longer block.
    void SetMaxBlockLength(int length);
    static constexpr int MaxAnnouncedBlockLength = 1 << 22;
    // The length the buffers are sized for once a host announces this one, and now.
    static int ReservationFor(int length);
    int GetReservedBlockLength() const { return reservedBlockLength; }
    // Audio thread. The filter's own sync, else the instance's; never null.
    DSP::IOutputDataSync* GetOutputDataSync();
    // Audio thread, after each block. Returns the sync GetOutputDataSync would.
    DSP::IOutputDataSync* CountProcessedSamples(int samples);
    // Audio thread, when the output data is due: copies the changed curves, surfaces and texts
    // into the factories and notifies their readers, all under the output lock.
    void PublishOutputData();

    // Never null: the given product information, else the filter's, else an empty one.
    const DataModel::Objects::IConstProductInfo* GetProductInfo() const;

    // Members the adapter and the editor side reach.
    DSP::IFilter* GetFilter() { return filter; }
    DSP::CFilterBypassManager& GetBypassManager() { return bypassManager; }
    CMIDIController& GetMIDIController() { return midiController; }
    const CGUIConnections& GetConnections() const { return connections; }
    TParamInfos& GetInputParamInfos() { return *inputParamInfos; }
    TParamInfos& GetOutputParamInfos() { return *outputParamInfos; }
    TFlag& GetMIDIInputDefaultFlag() { return midiInputDefault; }
    TFlag& GetMIDIOutputDefaultFlag() { return midiOutputDefault; }
    TFlag& GetAutomationOutputDefaultFlag() { return automationOutputDefault; }
    Containers::IVector<IPreset>* GetPresets() { return presets; }
    const Serialization::CXmlDataObject& GetPresetsDocument() const { return presetsDocument; }
    Serialization::CIncrementalHistoryManager& GetHistoryManager() { return history; }
    const char* GetProgramName() const override { return programName.GetString(); }
    void SetProgramName(const char* name) override { programName.SetString(name); }
    IPluginGUI* GetGUI() { return gui; }
    IAudioPluginModel* GetPluginModel() { return model; }
    // The default settings, or null.
    CAudioPluginDefaultSettings* GetDefaultSettings() const;
    // The host-side input parameters once connected with at least the Bypass parameter, or null.
    IPluginParams* GetConnectedInputParams() const;
    // Whether a state document gives one of the numbers the instance reads (parameters, switches,
    // MIDI mappings, automation settings) a text that is not a finite, well-formed number.
    bool HoldsMalformedNumber(const Serialization::IReadDataStream& stream);

    typedef TConstMTCaptureObjectFactories<const Math::IFunction&,
                                           DataModel::Objects::IConstCurveInfo>
        TCurveFactories;
    typedef TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>
        TStringFactories;
    typedef TConstMTCaptureObjectFactories<const Math::IBinaryFunction&,
                                           DataModel::Objects::IConstSurfaceInfo>
        TSurfaceFactories;
    TCurveFactories& GetCurveFactories() { return curveFactories; }
    TStringFactories& GetStringFactories() { return stringFactories; }
    TSurfaceFactories& GetSurfaceFactories() { return surfaceFactories; }

private:
    typedef Orvex::CoreUtilities::TCollection<DataModel::Objects::CParamInfo,
                                              DataModel::Objects::IConstParamInfo, TParamInfos>
        TBypassInfos;

    void OnDefaultInputCCSettingsChanged();
    void OnDefaultOutputCCSettingsChanged();
    void OnDefaultAutomationOutputSettingsChanged();
    void OnOutputRefreshRateChanged();
    // A refresh rate changed on another thread reaches the sync on the audio thread.
    void ApplyPendingRefreshRate();
    IAudioPluginDataPath* GetDataPaths() const;
    // The items "GUI" and "model": the editor's and the model's states, or empty.
    bool WriteSkinStates(Serialization::IWriteDataStream& stream, bool withGUI,
                         bool withModel) const;

    DSP::IFilter* filter;
    IPluginGUI* gui;
    DSP::CFilterBypassManager bypassManager;
    // The longest block the buffers are sized for.
    int reservedBlockLength;
    TBypassInfos bypassParamInfos;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo, TParamInfos> inputParamMux;
    TParamInfos* inputParamInfos;
    TParamInfos* outputParamInfos;
    CGUIConnections connections;
    IAudioPluginModel* model;
    DataModel::Objects::CProductInfo* productInfo;
    CMIDIController midiController;
    TFlag midiInputDefault;
    TFlag midiOutputDefault;
    TFlag automationOutputDefault;
    Serialization::CXmlDataObject presetsDocument;
    Core::CCharString programName;
    Serialization::CIncrementalHistoryManager history;
    IStaticSettings* staticSettings;
    System::CCriticalSection outputLock;
    TCurveFactories curveFactories;
    TStringFactories stringFactories;
    TSurfaceFactories surfaceFactories;
    bool* stringChangedFlags;
    int stringChangedCount;
    Core::ICommand* settingsListeners[4];
    DSP::COutputDataSync outputDataSync;
    Containers::IVector<IPreset>* presets;
    std::atomic<double> pendingRefreshRate;
    std::atomic<bool> refreshRatePending;
};

// The channel counts for the host's stem formats: a side without channels takes the other
// side's count, and with none on either side both are 2.
void GetProcessChannelCounts(DSP::IProcessInfo& info, int& inputs, int& outputs);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
