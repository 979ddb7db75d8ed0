/*
 * Compiles the wrappers that present properties as float parameters, so that their member code is
 * built once in this library. Each line is an explicit instantiation definition, which generates
 * the wrapper's ordinary members whether or not they are called here; the long include list
 * supplies the complete wrapped classes those bodies need. The extern lines of the header rely on
 * these definitions at link time. The arguments have to agree with the header in every position,
 * because one difference makes another, unrelated type.
 */
#include "datamodel/CaptureValueWrapperInstances.h"

#include "core/Containers/ICount.h"
#include "core/Core/IEnable.h"
#include "core/Core/IRefreshTime.h"
#include "datamodel/Controls/CParamControl.h"
#include "datamodel/Controls/ICurveViewer.h"
#include "datamodel/Controls/IParamViewer.h"
#include "datamodel/IReverse.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureParamConnection.h"
#include "datamodel/Objects/CCaptureParamLink.h"
#include "datamodel/Objects/CCaptureParamTimerProxy.h"
#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "datamodel/Objects/CConstCaptureParamTimerProxy.h"
#include "datamodel/Objects/CCurveFromParamOverTime.h"
#include "datamodel/Objects/IParamInfo.h"
#include "datamodel/TConstCaptureObjectTimerProxy.h"

namespace Orvex::DataModel
{

// The fourth and fifth arguments are the type read from the property and the type its setter
// takes, and the sixth is the type of the object's providers. The wrapper's own provider type is
// left to the template's default; that has to be Core::CEventProvider, which the header's aliases
// pass explicitly, or the typedefs would name other types than the ones built here.
template class TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo,
                                    bool, bool, Core::IEventProvider>;
// The read-only template takes one value type, as there is no setter argument to convert to.
template class TConstCaptureValueWrapper<Core::IConstEnable, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<IReverse, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                    bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureParamConnection, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureParamLink, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CCurveFromParamOverTime, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureSurfaceFromCurveOverTime,
                                    Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                    Core::IEventProvider>;
// With an int property the cast in CaptureValueToFloat is exact up to 16777216 in magnitude;
// 16777217 would read as 16777216.
template class TCaptureValueWrapper<Core::IRefreshTime, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;
template class TCaptureValueWrapper<Containers::ICount, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;
template class TConstCaptureValueWrapper<Containers::IConstCount, Objects::IConstParamInfo,
                                         Objects::CParamInfo, int, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::IParamInfo, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
// IConstParamInfo stands here in two roles: first as the wrapped object whose float is shown, then
// as the interface of the wrapper's own description.
template class TConstCaptureValueWrapper<Objects::IConstParamInfo, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureParam, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
template class TCaptureValueWrapper<Controls::CParamControl, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
template class TConstCaptureValueWrapper<Controls::IParamViewer, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::IEventProvider>;
template class TCaptureValueWrapper<Controls::IParamViewerConfig, Objects::IConstParamInfo,
                                    Objects::CParamInfo, int, int, Core::IEventProvider>;
// A second wrapper of the same class: the value types are part of the wrapper's type, so int and
// float properties each need their own.
template class TCaptureValueWrapper<Controls::IParamViewerConfig, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;

template class TCaptureValueWrapper<Controls::ICurveViewer, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureParamTimerProxy, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
// The header writes this proxy out as a specialisation of TConstCaptureObjectTimerProxy. Its
// typedef names the wrapper built here only as long as the short name is an alias of exactly that
// specialisation; the same holds for the curve and surface proxies below.
template class TCaptureValueWrapper<CConstCaptureStringTimerProxy, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<CConstCaptureCurveTimerProxy, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;
template class TCaptureValueWrapper<CConstCaptureSurfaceTimerProxy, Objects::IConstParamInfo,
                                    Objects::CParamInfo, bool, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel
