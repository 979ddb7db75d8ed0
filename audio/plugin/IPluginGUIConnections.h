#pragma once

#include "core/Containers/IVector.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex
{
namespace Core
{
template <class T, class E> class TValue;
class CEventProvider;
} // namespace Core

namespace Math
{
class IFunction;
class IBinaryFunction;
} // namespace Math

namespace Serialization
{
class ISerializable;
class CIncrementalHistoryManager;
} // namespace Serialization

namespace DataModel
{
namespace Objects
{
class IConstProductInfo;
class IConstParamInfo;
class IConstCurveInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
} // namespace Objects
} // namespace DataModel

namespace Audio
{
namespace DSP
{
class IProcessInfo;
}

namespace Plugin
{

template <class T, class Info> class TConstMTCaptureObjectFactories;
class IAudioPluginModel;
class IMIDIController;
class IAudioPluginDefaultSettings;
class IPreset;
class IAudioPluginDataPath;

// The host-side parameters as the plug-in core and the editor see them.
typedef Containers::IVector<DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>>
    IPluginParams;

// The bundle of seventeen pointers through which the editor side (the plug-in model and the
// editor object) reaches one instance. Every pointer is borrowed and may be null: all are null
// until the instance fills the bundle at effect initialisation, and the default settings and
// data paths stay null when the process has none. Filled and released on the thread that
// initialises and destroys the effect; each pointed object states its own threads.
class IPluginGUIConnections
{
public:
    virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    virtual IPluginParams* GetInputParams() const = 0;
    virtual IPluginParams* GetOutputParams() const = 0;
    virtual TConstMTCaptureObjectFactories<const Math::IFunction&,
                                           DataModel::Objects::IConstCurveInfo>*
    GetCurves() const = 0;
    virtual TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>*
    GetStrings() const = 0;
    virtual TConstMTCaptureObjectFactories<const Math::IBinaryFunction&,
                                           DataModel::Objects::IConstSurfaceInfo>*
    GetSurfaces() const = 0;
    virtual IAudioPluginModel* GetPluginModel() const = 0;
    virtual Serialization::ISerializable* GetPluginState() const = 0;
    virtual Serialization::CIncrementalHistoryManager* GetHistoryManager() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    virtual Core::TValue<bool, Core::CEventProvider>* GetMIDIInputDefaultFlag() const = 0;
    virtual Core::TValue<bool, Core::CEventProvider>* GetMIDIOutputDefaultFlag() const = 0;
    virtual Core::TValue<bool, Core::CEventProvider>* GetAutomationOutputDefaultFlag() const = 0;
    virtual Containers::IVector<IPreset>* GetPresets() const = 0;
    virtual IAudioPluginDataPath* GetDataPaths() const = 0;
    virtual ~IPluginGUIConnections() {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
