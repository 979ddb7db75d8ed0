/*
 * Implements the connection interface with one plain pointer behind each getter. The pointers are
 * public, so the code that fills a bundle can assign them directly, while readers can stay with
 * the interface. Filling is a run of ordinary assignments without a lock, so it must be finished
 * before another thread reads the bundle.
 */
#pragma once

#include "audio/plugin/IPluginGUIConnections.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plain holder of the seventeen connection pointers: all null when made; it owns nothing.
// Receivers embed one and copy the bundle they are given (CopyFrom, null clearing every entry).
class CGUIConnections : public virtual IPluginGUIConnections
{
public:
    // The aliases appear in the return types of overriding getters, so they have to agree with
    // what the interface declares there.
    typedef TConstMTCaptureObjectFactories<const Math::IFunction&,
                                           DataModel::Objects::IConstCurveInfo>
        TCurves;
    typedef TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>
        TStrings;
    typedef TConstMTCaptureObjectFactories<const Math::IBinaryFunction&,
                                           DataModel::Objects::IConstSurfaceInfo>
        TSurfaces;
    // Flags are handed on by pointer, so receivers share one value and its event provider instead
    // of each having a copy.
    typedef Core::TValue<bool, Core::CEventProvider> TFlag;

    CGUIConnections();
    ~CGUIConnections() override;

    // With copying disabled, CopyFrom is the way to take over a whole bundle; it also accepts
    // other implementations and null.
    CGUIConnections(const CGUIConnections&) = delete;
    CGUIConnections& operator=(const CGUIConnections&) = delete;

    // The seventeen pointers of other, or all null for null.
    void CopyFrom(const IPluginGUIConnections* other);

    const DataModel::Objects::IConstProductInfo* GetProductInfo() const override;
    const DSP::IProcessInfo* GetProcessInfo() const override;
    IPluginParams* GetInputParams() const override;
    IPluginParams* GetOutputParams() const override;
    TCurves* GetCurves() const override;
    TStrings* GetStrings() const override;
    TSurfaces* GetSurfaces() const override;
    IAudioPluginModel* GetPluginModel() const override;
    Serialization::ISerializable* GetPluginState() const override;
    Serialization::CIncrementalHistoryManager* GetHistoryManager() const override;
    IMIDIController* GetMIDIController() const override;
    IAudioPluginDefaultSettings* GetDefaultSettings() const override;
    TFlag* GetMIDIInputDefaultFlag() const override;
    TFlag* GetMIDIOutputDefaultFlag() const override;
    TFlag* GetAutomationOutputDefaultFlag() const override;
    Containers::IVector<IPreset>* GetPresets() const override;
    IAudioPluginDataPath* GetDataPaths() const override;

    // A pointer added here also belongs in the constructor and in both branches of CopyFrom. If
    // the null branch missed it, the old address would survive a disconnect.
    const DataModel::Objects::IConstProductInfo* productInfo;
    const DSP::IProcessInfo* processInfo;
    IPluginParams* inputParams;
    IPluginParams* outputParams;
    TStrings* strings;
    TCurves* curves;
    TSurfaces* surfaces;
    IAudioPluginModel* pluginModel;
    Serialization::ISerializable* pluginState;
    Serialization::CIncrementalHistoryManager* historyManager;
    IMIDIController* midiController;
    IAudioPluginDefaultSettings* defaultSettings;
    TFlag* midiInputDefault;
    TFlag* midiOutputDefault;
    TFlag* automationOutputDefault;
    IAudioPluginDataPath* dataPaths;
    Containers::IVector<IPreset>* presets;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
