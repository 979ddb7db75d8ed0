#pragma once

// Publishing of user-interface properties as parameters of the skin model: a property exists
// only when the skin refers to its identifier (the element's id, ".", a prefix and a suffix);
// the skin model owns its wrapper.

#include "SkinEngine/ISkinModel.h"
#include "core/Core/CCharString.h"
#include "datamodel/Objects/CParamInfo.h"

#include <memory>

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace Layout
{
class IGroupLayoutCell;
class ILayoutOptions;
} // namespace Layout
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// The exposure of id + "." + prefix + suffix (id the element's "id"); 0 when the element has no
// id or the skin never refers to the identifier. fullId receives the identifier.
int GetPropertyExposure(CSkinUIElementsHandler& handler,
                        const Containers::IConstNamedAttributes& attributes, const char* prefix,
                        const char* suffix, Core::CCharString& fullId);
int GetIdExposure(CSkinUIElementsHandler& handler, const char* fullId);
// A side of a widget as a frame may draw it: its size attribute (as GetSizeAttribute), or -1
// where the layout decides it (no size, a percentage of the parent, a flexible cell, or a flex
// the skin may change later through its export), so that what drawing costs is counted as
// large as the layout may make it.
int GetDrawnSizeAttribute(CSkinUIElementsHandler& handler,
                          const Containers::IConstNamedAttributes& attributes, const char* name);

// A description: name, type, range, default; labels (value texts separated by ";", first value
// 0) or, without labels, a value format in the template "{value}" (null: the type's default).
DataModel::Objects::CParamInfo MakePropertyInfo(const char* name, int type, float min, float max,
                                                float defaultValue, const char* labels,
                                                const char* format);

// Copies info into the wrapper and registers it in the skin model of the handler's skin UI
// (ownership 1, the exposure bits as flags). The model owns the wrapper in every case.
template <class Wrapper>
bool PublishProperty(CSkinUIElementsHandler& handler, const char* fullId, int exposure,
                     Wrapper* wrapper, const DataModel::Objects::IConstParamInfo& info);
template <class Wrapper>
bool PublishConstProperty(CSkinUIElementsHandler& handler, const char* fullId, int exposure,
                          Wrapper* wrapper, const DataModel::Objects::IConstParamInfo& info);

ISkinModel& GetHandlerSkinModel(CSkinUIElementsHandler& handler);

template <class Wrapper>
bool PublishProperty(CSkinUIElementsHandler& handler, const char* fullId, int exposure,
                     Wrapper* wrapper, const DataModel::Objects::IConstParamInfo& info)
{
    // Held until the model takes it, so that a failed copy does not leak it.
    std::unique_ptr<Wrapper> owned(wrapper);
    owned->GetInfo().CopyFrom(info);
    return GetHandlerSkinModel(handler).AddDisconnectableParam(fullId, owned.release(), exposure,
                                                               1);
}

template <class Wrapper>
bool PublishConstProperty(CSkinUIElementsHandler& handler, const char* fullId, int exposure,
                          Wrapper* wrapper, const DataModel::Objects::IConstParamInfo& info)
{
    std::unique_ptr<Wrapper> owned(wrapper);
    owned->GetInfo().CopyFrom(info);
    return GetHandlerSkinModel(handler).AddDisconnectableConstParam(fullId, owned.release(),
                                                                    exposure, 1);
}

// The exports of the layout operations: a cell's placement options in its parent (".h_align",
// ".v_align", ".flex"), a group's margins, internal alignment and display, and a group cell's
// layout type and spacing. Each answers false when the model refused a registration.
bool ExportLayoutOptions(CSkinUIElementsHandler& handler, Layout::ILayoutOptions& options,
                         const Containers::IConstNamedAttributes& attributes);
bool ExportGroupDisplayOptions(CSkinUIElementsHandler& handler, Layout::IGroupLayoutCell& group,
                               const Containers::IConstNamedAttributes& attributes);
bool ExportGroupOptions(CSkinUIElementsHandler& handler, Layout::IGroupLayoutCell& group,
                        const Containers::IConstNamedAttributes& attributes);

} // namespace Orvex::SkinEngine
