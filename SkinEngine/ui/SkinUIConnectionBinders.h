#pragma once

// Connection binders: a widget names its model object by identifier, and the object may be
// declared later in the skin or published by the plug-in, so each binder queues a connection
// that the model factory runs once the whole skin has been read, and registers with the skin UI
// the command that puts the widget back on the model's default object of the kind when the skin
// is unloaded. An element without the identifier attribute queues nothing: its widget stays on
// the default object it was created on. A prefix may be null.

#include "SkinEngine/SkinObjectTypes.h"
#include "core/Core/TIConnect.h"

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace DataModel::Controls
{
class CParamViewerConfig;
class ICurveViewer;
class ISurfaceViewer;
} // namespace DataModel::Controls
namespace DataModel::Objects
{
class IConstAction;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// "action", else "action_id".
void BindAction(CSkinUIElementsHandler& handler,
                Core::TIConnect<DataModel::Objects::IConstAction>& connector,
                const Containers::IConstNamedAttributes& attributes);
// "surface_id".
void BindSurface(CSkinUIElementsHandler& handler, Core::TIConnect<TConstSurfaceObject>& connector,
                 const Containers::IConstNamedAttributes& attributes);
// "param_id", read-only.
void BindConstParam(CSkinUIElementsHandler& handler, Core::TIConnect<TConstParamObject>& connector,
                    const Containers::IConstNamedAttributes& attributes);
// prefix + "param_info_id": the configuration takes the parameter's description.
void BindParamInfo(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewerConfig& config,
                   const Containers::IConstNamedAttributes& attributes, const char* prefix);
// prefix + "string_id", writable.
void BindString(CSkinUIElementsHandler& handler, Core::TIConnect<TStringObject>& connector,
                const Containers::IConstNamedAttributes& attributes, const char* prefix);
// prefix + "string_id", read-only.
void BindConstString(CSkinUIElementsHandler& handler,
                     Core::TIConnect<TConstStringObject>& connector,
                     const Containers::IConstNamedAttributes& attributes, const char* prefix);
// prefix + "curve_id", read-only.
void BindCurve(CSkinUIElementsHandler& handler, Core::TIConnect<TConstCurveObject>& connector,
               const Containers::IConstNamedAttributes& attributes, const char* prefix);
// prefix + "param_id", writable.
void BindParam(CSkinUIElementsHandler& handler, Core::TIConnect<TParamObject>& connector,
               const Containers::IConstNamedAttributes& attributes, const char* prefix);

// What a plot's sample evaluates is known once the model is linked: each function object the
// surface or curve its viewer shows holds (the curves and surfaces a formula calls included,
// as the copies it holds of them), and for a history of a curve the two copies of the curve a
// cell interpolates between. The plot is charged then for samples times what that is beyond the
// charged units a sample it was charged for its formula as it opened (CSkinUIElementsHandler::
// AddLinkedEvaluationCharge). The viewers are borrowed: they outlive the skin's build.
void ChargeLinkedEvaluation(CSkinUIElementsHandler& handler,
                            DataModel::Controls::ISurfaceViewer& viewer, long long samples,
                            long long charged);
// Each sample evaluates every curve of the viewers once (one or two).
void ChargeLinkedEvaluation(CSkinUIElementsHandler& handler,
                            DataModel::Controls::ICurveViewer& viewer,
                            DataModel::Controls::ICurveViewer* other, long long samples,
                            long long charged);

} // namespace Orvex::SkinEngine
