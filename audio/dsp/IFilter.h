#pragma once

#include "audio/dsp/CProcessBlock.h"
#include "core/Containers/IConstValueVector.h"
#include "core/Containers/IVector.h"

namespace Orvex::Core
{
class IDirty;
}
namespace Orvex::Math
{
class IFunction;
class IBinaryFunction;
} // namespace Orvex::Math
namespace Orvex::DataModel::Objects
{
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstProductInfo;
} // namespace Orvex::DataModel::Objects

namespace Orvex::Audio::DSP
{

class IProcessInfo;
class IOutputDataSync;
class ILegacyPresets;

// An audio effect as every other layer sees it: its descriptions (parameters, published outputs,
// channels, presets, product information), its sample rate and parameter values, and block
// processing. Every object it returns stays with the filter. Process, ProcessTail, Reset and
// SetParamValues run on the host's audio thread; SetSampleRate and the description getters at
// effect initialisation. Callers serialise the calls: the filter takes no lock.
class IFilter
{
public:
    // A new, independent copy owned by the caller.
    virtual IFilter* Clone() const = 0;
    virtual const DataModel::Objects::IConstProductInfo& GetInfo() const = 0;
    // With applyDefaults, every input parameter takes its description's default.
    virtual void SetSampleRate(double sampleRate, bool& applyDefaults) = 0;
    virtual void NoOperation() = 0;

    // Both getters of a pair give the same collection.
    virtual const Containers::IVector<DataModel::Objects::IConstParamInfo>&
    GetConstParamInfos() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetParamInfos() = 0;
    // One value per input parameter, in description order.
    virtual void SetParamValues(const Containers::IConstValueVector<float>& values) = 0;
    virtual IProcessInfo& GetProcessInfo() = 0;
    virtual int GetTailLength() const = 0;
    virtual int GetLatency() const = 0;
    virtual void Process(const CProcessBlock& block) = 0;
    // For blocks whose input is silent; true while the filter still produces a tail.
    virtual bool ProcessTail(const CProcessBlock& block) = 0;
    // Null when the filter has no sync of its own.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    virtual void Reset() = 0;

    virtual const Containers::IVector<DataModel::Objects::IConstParamInfo>&
    GetConstOutputParamInfos() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() = 0;
    virtual const Containers::IConstValueVector<float>& GetOutputParamValues() const = 0;

    virtual const Containers::IVector<DataModel::Objects::IConstStringInfo>&
    GetConstStringInfos() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstStringInfo>& GetStringInfos() = 0;
    virtual const Containers::IConstValueVector<const char*>& GetStringValues() const = 0;

    virtual const Containers::IVector<DataModel::Objects::IConstCurveInfo>&
    GetConstCurveInfos() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetCurveInfos() = 0;
    virtual const Containers::IConstValueVector<const Math::IFunction&>& GetCurves() const = 0;
    // One flag per output curve.
    virtual Containers::IVector<Core::IDirty>& GetCurveDirtyFlags() = 0;

    virtual const Containers::IVector<DataModel::Objects::IConstSurfaceInfo>&
    GetConstSurfaceInfos() const = 0;
    virtual Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetSurfaceInfos() = 0;
    virtual const Containers::IConstValueVector<const Math::IBinaryFunction&>&
    GetSurfaces() const = 0;
    // One flag per output surface.
    virtual Containers::IVector<Core::IDirty>& GetSurfaceDirtyFlags() = 0;

    virtual const ILegacyPresets& GetPresets() const = 0;

    virtual ~IFilter() = default;
};

} // namespace Orvex::Audio::DSP
