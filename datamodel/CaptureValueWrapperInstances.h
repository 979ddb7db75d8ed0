/*
 * Names the property wrappers shared across the program and keeps most of them from being compiled
 * again in every file that includes this. Alias templates fix the description types and the
 * default providers, typedefs give each combination of wrapped class and value types a name, and
 * extern template lines leave the member code to the matching definitions in the .cpp. A new
 * shared wrapper therefore takes three steps: a typedef, an extern line here and an instantiation
 * there. An extern line without its definition compiles but can fail at link time with undefined
 * symbols.
 */
#pragma once

#include "core/Core/IEventProvider.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/TCaptureValueWrapper.h"
#include "datamodel/TConstCaptureValueWrapper.h"

namespace Orvex::Core
{
// Declarations are enough for the wrapped classes: a typedef only names a wrapper, and the bodies
// that call into these classes are compiled in the .cpp, which includes their full headers. This
// keeps the includes of this widely shared header few.
class IConstEnable;
class IEnable;
class IRefreshTime;
} // namespace Orvex::Core

namespace Orvex::Containers
{
class IConstCount;
class ICount;
} // namespace Orvex::Containers

namespace Orvex::Math
{
// The two function interfaces appear below only as references inside template arguments, for which
// an incomplete type will do.
class IFunction;
class IBinaryFunction;
} // namespace Orvex::Math

namespace Orvex::DataModel
{
class IReverse;
// The parameter list has to match the template's definition in number and kind, so a parameter
// added there must be added here and in the typedefs that spell the proxy out.
template <class V, class Info> class TConstCaptureObjectTimerProxy;
} // namespace Orvex::DataModel

namespace Orvex::DataModel::Objects
{
class CCaptureParam;
class CCaptureParamTimerProxy;
class CConstCaptureParamTimerProxy;
class CCaptureParamConnection;
class CCaptureParamLink;
class CCaptureSurfaceFromCurveOverTime;
class CCurveFromParamOverTime;
// The curve, string and surface descriptions serve only as the Info argument of the timer proxies
// named below, while the wrappers themselves are described by parameter information.
class IConstCurveInfo;
class IConstParamInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
class IParamInfo;
} // namespace Orvex::DataModel::Objects

namespace Orvex::DataModel::Controls
{
class CParamControl;
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
} // namespace Orvex::DataModel::Controls

namespace Orvex::DataModel
{

// Wrappers presenting a property as a float parameter (P) or a text property as a string (S).
// The object's providers are taken as plain event providers, so that locked providers fit too.
template <class T, class V, class W, class EP = Core::IEventProvider,
          class OwnEP = Core::CEventProvider>
using TParamCaptureValueWrapper =
    TCaptureValueWrapper<T, Objects::IConstParamInfo, Objects::CParamInfo, V, W, EP, OwnEP>;
// There is no W here, as a read-only property has no setter whose argument type would matter.
template <class T, class V, class EP = Core::IEventProvider, class OwnEP = Core::CEventProvider>
using TConstParamCaptureValueWrapper =
    TConstCaptureValueWrapper<T, Objects::IConstParamInfo, Objects::CParamInfo, V, EP, OwnEP>;
// The value type is fixed to const char*, which CaptureValueToFloat passes through unchanged. The
// wrapper's own provider is not a choice here and follows the template's default. No typedef or
// extern line below covers this alias, so a user compiles the wrapper where it is used.
template <class T, class EP = Core::IEventProvider>
using TConstStringCaptureValueWrapper =
    TConstCaptureValueWrapper<T, Objects::IConstStringInfo, Objects::CStringInfo, const char*, EP>;

// The wrappers the skin model, the plug-in user interface and the skin builder publish, built
// once in the data-model library.
typedef TParamCaptureValueWrapper<Core::IEnable, bool, bool> CEnableCaptureValueWrapper;
// Wraps the const interface, so the enabled state can be shown as 1 or 0 but not changed through
// this type.
typedef TConstParamCaptureValueWrapper<Core::IConstEnable, bool> CConstEnableCaptureValueWrapper;
typedef TParamCaptureValueWrapper<IReverse, bool, bool> CReverseCaptureValueWrapper;
// The template arguments name the class and its value types but no property, so another bool
// property of the same class would give the same wrapper type.
typedef TParamCaptureValueWrapper<Objects::CCaptureParamConnection, bool, bool>
    CParamConnectionModeWrapper;
typedef TParamCaptureValueWrapper<Objects::CCaptureParamLink, bool, bool> CParamLinkModeWrapper;
// For a bool setter CaptureValueFromFloat treats every value other than 0 as true: 0.25 and -1
// both give true, while 0 and NaN give false.
typedef TParamCaptureValueWrapper<Objects::CCurveFromParamOverTime, bool, bool>
    CCurveFromParamOverTimePausedWrapper;
typedef TParamCaptureValueWrapper<Objects::CCaptureSurfaceFromCurveOverTime, bool, bool>
    CSurfaceFromCurveOverTimePausedWrapper;
// For an int setter CaptureValueFromFloat cuts toward zero and clamps: 2.9 gives 2, -2.9 gives -2,
// 1e12 gives the largest int and NaN gives 0. A value written and read back can thus differ from
// the one sent.
typedef TParamCaptureValueWrapper<Core::IRefreshTime, int, int> CRefreshTimeCaptureValueWrapper;
typedef TParamCaptureValueWrapper<Containers::ICount, int, int> CCountCaptureValueWrapper;
typedef TConstParamCaptureValueWrapper<Containers::IConstCount, int> CConstCountCaptureValueWrapper;
typedef TParamCaptureValueWrapper<Objects::IParamInfo, float, float> CParamInfoCaptureValueWrapper;
// The read-only counterpart of the wrapper above, for code that holds just the const interface.
typedef TConstParamCaptureValueWrapper<Objects::IConstParamInfo, float>
    CConstParamInfoCaptureValueWrapper;
typedef TParamCaptureValueWrapper<Objects::CCaptureParam, float, float>
    CCaptureParamCaptureValueWrapper;
typedef TParamCaptureValueWrapper<Controls::CParamControl, float, float>
    CParamControlCaptureValueWrapper;
typedef TConstParamCaptureValueWrapper<Controls::IParamViewer, float>
    CParamViewerCaptureValueWrapper;
// The two typedefs for IParamViewerConfig differ only in the value types. Choosing the one that
// matches the property keeps a float property from being cut to whole numbers.
typedef TParamCaptureValueWrapper<Controls::IParamViewerConfig, int, int>
    CParamViewerConfigIntCaptureValueWrapper;
typedef TParamCaptureValueWrapper<Controls::IParamViewerConfig, float, float>
    CParamViewerConfigFloatCaptureValueWrapper;
typedef TParamCaptureValueWrapper<Controls::ICurveViewer, bool, bool>
    CCurveViewerOrientationWrapper;
typedef TParamCaptureValueWrapper<Objects::CCaptureParamTimerProxy, bool, bool>
    CParamTimerProxyPausedWrapper;
// Const in the proxy's name does not carry over to this wrapper: it has a setter type, so the bool
// can be written as well as read.
typedef TParamCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy, bool, bool>
    CConstParamTimerProxyPausedWrapper;
// The proxy is written out because only its template is declared in this header. This typedef and
// the two after it have no extern line below, so a file that uses them compiles the members it
// calls itself and needs the proxy's full definition for that.
typedef TParamCaptureValueWrapper<
    TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>, bool, bool>
    CStringTimerProxyPausedWrapper;
// The const and the reference belong to the argument: leaving out either would name a different
// proxy, and with it a different wrapper.
typedef TParamCaptureValueWrapper<
    TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>, bool, bool>
    CCurveTimerProxyPausedWrapper;
typedef TParamCaptureValueWrapper<
    TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>, bool,
    bool>
    CSurfaceTimerProxyPausedWrapper;

// An extern line stops implicit instantiation of the wrapper's non-inline members in the including
// file. It covers exactly this list of arguments; a wrapper with another provider type, such as a
// locked one, is a separate type and is compiled where it is used.
extern template class TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
// The arguments are written in full because the language does not accept a typedef or an alias
// template as the name in an explicit instantiation. A change to a typedef above therefore has to
// be repeated by hand here and in the .cpp.
extern template class TConstCaptureValueWrapper<Core::IConstEnable, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<IReverse, Objects::IConstParamInfo, Objects::CParamInfo,
                                           bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureParamConnection,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureParamLink, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCurveFromParamOverTime,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureSurfaceFromCurveOverTime,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;
// The int pair has to stay the same as in the typedef: with float as the setter type this line
// would still compile but would no longer serve CRefreshTimeCaptureValueWrapper.
extern template class TCaptureValueWrapper<Core::IRefreshTime, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Containers::ICount, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<Containers::IConstCount, Objects::IConstParamInfo,
                                                Objects::CParamInfo, int, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::IParamInfo, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<Objects::IConstParamInfo, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureParam, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Controls::CParamControl, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<Controls::IParamViewer, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::IEventProvider>;
// This line and the next cover separate types, so removing one does not leave its typedef served
// by the other.
extern template class TCaptureValueWrapper<Controls::IParamViewerConfig, Objects::IConstParamInfo,
                                           Objects::CParamInfo, int, int, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Controls::IParamViewerConfig, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;

extern template class TCaptureValueWrapper<Controls::ICurveViewer, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureParamTimerProxy,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;
extern template class TCaptureValueWrapper<Objects::CConstCaptureParamTimerProxy,
                                           Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                           bool, Core::IEventProvider>;

} // namespace Orvex::DataModel
