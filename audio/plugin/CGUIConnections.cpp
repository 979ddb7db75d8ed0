/*
 * Holds a bundle of borrowed pointers and hands them out unchanged. CopyFrom fetches them through
 * the other bundle's getters, so any implementation of the interface can be the source, and the
 * getters then return what was last stored. Nothing is checked or freed here, so the objects must
 * outlive their use through the bundle and callers must be ready for null.
 */
#include "audio/plugin/CGUIConnections.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// Raw pointers have no default value, so one left out of this list would be indeterminate until
// the first copy.
CGUIConnections::CGUIConnections()
    : productInfo(nullptr), processInfo(nullptr), inputParams(nullptr), outputParams(nullptr),
      strings(nullptr), curves(nullptr), surfaces(nullptr), pluginModel(nullptr),
      pluginState(nullptr), historyManager(nullptr), midiController(nullptr),
      defaultSettings(nullptr), midiInputDefault(nullptr), midiOutputDefault(nullptr),
      automationOutputDefault(nullptr), dataPaths(nullptr), presets(nullptr)
{
}

CGUIConnections::~CGUIConnections() {}

// Replaces the whole bundle and does not merge: an entry that is null in other overwrites a
// pointer held here. The result is a snapshot, so entries that other changes later need another
// call.
void CGUIConnections::CopyFrom(const IPluginGUIConnections* other)
{
    if (other == nullptr)
    {
        productInfo = nullptr;
        processInfo = nullptr;
        inputParams = nullptr;
        outputParams = nullptr;
        strings = nullptr;
        curves = nullptr;
        surfaces = nullptr;
        pluginModel = nullptr;
        pluginState = nullptr;
        historyManager = nullptr;
        midiController = nullptr;
        defaultSettings = nullptr;
        midiInputDefault = nullptr;
        midiOutputDefault = nullptr;
        automationOutputDefault = nullptr;
        dataPaths = nullptr;
        presets = nullptr;
        // Leaving here keeps the null pointer from being dereferenced by the copies below.
        return;
    }
    // Only addresses are copied, so afterwards both bundles refer to the same objects.
    productInfo = other->GetProductInfo();
    processInfo = other->GetProcessInfo();
    inputParams = other->GetInputParams();
    outputParams = other->GetOutputParams();
    strings = other->GetStrings();
    curves = other->GetCurves();
    surfaces = other->GetSurfaces();
    pluginModel = other->GetPluginModel();
    pluginState = other->GetPluginState();
    historyManager = other->GetHistoryManager();
    midiController = other->GetMIDIController();
    defaultSettings = other->GetDefaultSettings();
    // The three flags share one type, so the compiler would not notice if two of them were
    // swapped; the same goes for the input and output parameters above.
    midiInputDefault = other->GetMIDIInputDefaultFlag();
    midiOutputDefault = other->GetMIDIOutputDefaultFlag();
    automationOutputDefault = other->GetAutomationOutputDefaultFlag();
    dataPaths = other->GetDataPaths();
    presets = other->GetPresets();
}

const DataModel::Objects::IConstProductInfo* CGUIConnections::GetProductInfo() const
{
    return productInfo;
}

const DSP::IProcessInfo* CGUIConnections::GetProcessInfo() const
{
    return processInfo;
}

// The const covers the bundle only: a caller holding a const bundle can still change the
// parameters it points to.
IPluginParams* CGUIConnections::GetInputParams() const
{
    return inputParams;
}

IPluginParams* CGUIConnections::GetOutputParams() const
{
    return outputParams;
}

CGUIConnections::TCurves* CGUIConnections::GetCurves() const
{
    return curves;
}

CGUIConnections::TStrings* CGUIConnections::GetStrings() const
{
    return strings;
}

CGUIConnections::TSurfaces* CGUIConnections::GetSurfaces() const
{
    return surfaces;
}

IAudioPluginModel* CGUIConnections::GetPluginModel() const
{
    return pluginModel;
}

Serialization::ISerializable* CGUIConnections::GetPluginState() const
{
    return pluginState;
}

Serialization::CIncrementalHistoryManager* CGUIConnections::GetHistoryManager() const
{
    return historyManager;
}

IMIDIController* CGUIConnections::GetMIDIController() const
{
    return midiController;
}

IAudioPluginDefaultSettings* CGUIConnections::GetDefaultSettings() const
{
    return defaultSettings;
}

CGUIConnections::TFlag* CGUIConnections::GetMIDIInputDefaultFlag() const
{
    return midiInputDefault;
}

CGUIConnections::TFlag* CGUIConnections::GetMIDIOutputDefaultFlag() const
{
    return midiOutputDefault;
}

CGUIConnections::TFlag* CGUIConnections::GetAutomationOutputDefaultFlag() const
{
    return automationOutputDefault;
}

// Null means that no preset vector was connected, which is different from a vector without
// presets.
Containers::IVector<IPreset>* CGUIConnections::GetPresets() const
{
    return presets;
}

IAudioPluginDataPath* CGUIConnections::GetDataPaths() const
{
    return dataPaths;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
