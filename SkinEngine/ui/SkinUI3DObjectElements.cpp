/*
 * Turns the attributes of three skin elements into scene objects, binds them to model data and
 * publishes the properties the skin refers to. Each start handler adds its object to the current
 * 3D container, makes it the container for nested objects, and then applies the shared and its own
 * attributes. The surface and the curves also charge the skin's load budget for the work of a
 * frame, so their viewer settings and counts must be set before the cost is worked out. A failed
 * step turns the result false without stopping the later ones; only a missing container ends a
 * handler early.
 */
#include "SkinEngine/ui/SkinUI3DObjectElements.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUI3DViewElements.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUIViewerConfigAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/CEnumToText.h"
#include "guiwidgets/C3DColorSurface.h"
#include "guiwidgets/C3DGrid.h"
#include "guiwidgets/C3DXYZCurves.h"
#include "guiwidgets/SceneObjectCaptureValueWrapperInstances.h"

#include <algorithm>
#include <utility>

namespace Orvex::SkinEngine
{

using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using DataModel::Objects::CParamInfo;

namespace
{

// The current container, or null after logging that the object has none.
GUI::OpenGL::I3DObject* GetContainer(CSkinUIElementsHandler& handler)
{
    GUI::OpenGL::I3DObject* container = handler.GetCurrent3DContainer();
    if (container == nullptr && handler.GetMessageLog() != nullptr)
    {
        handler.GetMessageLog()->AddMessage(0, "Cannot create 3D Object outside of a 3D Viewer", 0);
    }
    return container;
}

// These three split a packed colour whose lowest byte is red. For 0xFF8040 they give red 64, green
// 128 and blue 255; bits above the lowest 24 are ignored.
unsigned char Red(int color)
{
    return static_cast<unsigned char>(color & 0xFF);
}
unsigned char Green(int color)
{
    return static_cast<unsigned char>((color >> 8) & 0xFF);
}
unsigned char Blue(int color)
{
    return static_cast<unsigned char>((color >> 16) & 0xFF);
}

// A new object of the element in the current container, and the container of what it holds;
// null after logging that there is no container.
template <class Object, class... Args>
Object* Add3DObject(CSkinUIElementsHandler& handler, Args&&... args)
{
    GUI::OpenGL::I3DObject* container = GetContainer(handler);
    if (container == nullptr)
    {
        return nullptr;
    }
    // Created only once a container is known, so the failure path has nothing to free. From here
    // on the object stays in the scene even if a later step of its handler fails.
    auto* object = new Object(std::forward<Args>(args)...);
    container->AddChild(object);
    handler.Push3DContainer(object);
    return object;
}

// Publishes id + "." + name (an integer min..max over the object's getter and setter) when the
// skin refers to it; true when nothing was to be published or the model took it.
template <class Wrapper, class Object, class Getter, class Setter>
bool PublishIntegerProperty(CSkinUIElementsHandler& handler,
                            const Containers::IConstNamedAttributes& attributes, const char* name,
                            Object* object, Getter getter, Setter setter, float min, float max,
                            DataModel::Objects::IParamValueToText* valueToText)
{
    // Takes over valueToText, which must be null or come from new: it is deleted here when nothing
    // is published and otherwise handed to the parameter info. A caller must not use it after the
    // call.
    Core::CCharString fullId;
    const int exposure = GetPropertyExposure(handler, attributes, nullptr, name, fullId);
    if (exposure == 0)
    {
        delete valueToText;
        return true;
    }
    // The initial value is read through the getter now, so the handler has to set the property
    // from the skin's attributes before it publishes it.
    CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, min, max,
                                       static_cast<float>((object->*getter)()), nullptr, nullptr);
    if (valueToText != nullptr)
    {
        info.SetValueToText(valueToText, 1);
    }
    auto* wrapper =
        new Wrapper(object, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr);
    return PublishProperty(handler, fullId.GetString(), exposure, wrapper, info);
}

// The points of one axis of a surface's mesh, as C3DColorSurface draws it: 128 on a continuous
// axis, else its positions, at most 513 (the most when the model may set its count).
long long MeshPoints(CSkinUIElementsHandler& handler,
                     const Containers::IConstNamedAttributes& attributes,
                     const DataModel::Controls::IParamViewerConfig& config, const char* axis)
{
    // Gives the budget an upper figure for one axis. An exposed count gives 513 whatever its
    // present value, since the model can raise it later. Otherwise a count of -1 gives 128, 1
    // gives 0, 64 gives 64 and 2000 gives 513. The long long result keeps the caller's products in
    // 64 bits.
    Core::CCharString fullId;
    if (GetPropertyExposure(handler, attributes, axis, "positions_count", fullId) != 0)
        return 513;
    const int count = config.GetPositionsCount();
    if (count == -1)
        return 128;
    // With fewer than two positions the axis spans no mesh, so it counts as 0 and makes the whole
    // surface's drawing cost 0 as well.
    return count < 2 ? 0 : std::min(count, 513);
}

} // namespace

// Starts a surface from the model's default surface, binds it to the one the skin names, then
// works out its cost before the draw style is published. False means there was no container or
// that some step failed; in the second case the object is still in the scene.
bool OnColorSurface3DStart(CSkinUIElementsHandler& handler,
                           const Containers::IConstNamedAttributes& attributes)
{
    auto* surface = Add3DObject<C3DColorSurface>(
        handler, handler.GetSkinUI().GetSkinModel().GetDefaultSurface());
    if (surface == nullptr)
    {
        return false;
    }
    bool result = Apply3DObjectAttributes(handler, *surface, attributes);
    BindSurface(handler, surface->GetSurfaceViewer(), attributes);
    // Has to come before the mesh is counted, because MeshPoints reads the position counts from
    // the viewer's axis settings. As elsewhere here, the call stands before && result so that an
    // earlier failure does not skip it.
    result =
        ApplySurfaceViewerAttributes(handler, surface->GetSurfaceViewer(), attributes, nullptr) &&
        result;
    // Each frame evaluates the surface's formula at every point of the mesh.
    const long long points =
        MeshPoints(handler, attributes, surface->GetSurfaceViewer().GetXViewerConfig(), "x_") *
        MeshPoints(handler, attributes, surface->GetSurfaceViewer().GetYViewerConfig(), "y_");
    // The extra cost of one mesh point, which grows with the formula behind surface_id. It is
    // added to the fixed cost of a drawn sample before the two are multiplied by the number of
    // points.
    const long long formulaCost =
        CSkinLoadBudget::FormulaTokenCost *
        handler.GetFormulaEvaluationCost(attributes.GetAttribute("surface_id"));
    // For example, 64 positions on x and a continuous y axis give 64 * 128 = 8192 points to pay
    // for. If the budget refuses, the result turns false but the handler goes on to set the
    // colours and the style.
    result = handler.GetParser().GetBudget().SpendDrawing(
                 points * (CSkinLoadBudget::DrawSampleCost + formulaCost)) &&
             result;
    ChargeLinkedEvaluation(handler, surface->GetSurfaceViewer(), points, formulaCost);
    // Without these attributes the surface shades from black at the low end to white at the high
    // end.
    const int low = GetColorAttribute(attributes, "low_color", 0);
    const int high = GetColorAttribute(attributes, "high_color", 0xFFFFFF);
    surface->SetLowColor(Red(low), Green(low), Blue(low));
    surface->SetHighColor(Red(high), Green(high), Blue(high));
    // Set before the export below, which takes the parameter's initial value from GetDrawStyle.
    surface->SetDrawStyle(
        static_cast<DataModel::GUIWidgets::E3DDrawStyle>(ParseDrawStyle(attributes, nullptr)));

    // The export offers wireframe (1) and solid (2); the points style is for skins only.
    result =
        PublishIntegerProperty<DataModel::GUIWidgets::C3DColorSurfaceDrawStyleCaptureValueWrapper>(
            handler, attributes, "draw_style", surface, &C3DColorSurface::GetDrawStyle,
            &C3DColorSurface::SetDrawStyle, 1.0f, 2.0f,
            new DataModel::Objects::CEnumToText(DataModel::GUIWidgets::k3DDrawStyleTexts, 1)) &&
        result;
    return result;
}

// Starts one object drawn from two curves, one for x and one for y. Both viewers begin with the
// model's default curve, so the object has something to show before the binding is done.
bool OnXYCurves3DStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes)
{
    TConstCurveObject& fallback = handler.GetSkinUI().GetSkinModel().GetDefaultCurve();
    auto* curves = Add3DObject<C3DXYZCurves>(handler, fallback, fallback);
    if (curves == nullptr)
    {
        return false;
    }
    bool result = Apply3DObjectAttributes(handler, *curves, attributes);
    BindCurve(handler, curves->GetXCurveViewer(), attributes, "x_");
    BindCurve(handler, curves->GetYCurveViewer(), attributes, "y_");
    // The prefixes differ on purpose from those of the binding: the curves are named by attributes
    // that begin with "x_" and "y_", while the viewer settings begin with "x_curve." and
    // "y_curve.".
    result =
        ApplyCurveViewerAttributes(handler, curves->GetXCurveViewer(), attributes, "x_curve.") &&
        result;
    result =
        ApplyCurveViewerAttributes(handler, curves->GetYCurveViewer(), attributes, "y_curve.") &&
        result;
    // Falls back to the text colour in force at this element, so the curve follows the surrounding
    // style unless the skin gives it a colour.
    const int color = GetColorAttribute(attributes, "color", handler.GetCurrentTextColor());
    curves->SetColor(Red(color), Green(color), Blue(color));
    curves->SetPositionsCount(GetIntAttribute(attributes, "positions_count", 1024));
    // Each frame evaluates both curves at every position; an export may set the most.
    Core::CCharString fullId;
    // Must follow SetPositionsCount, since a count that is not exposed is read back from the
    // object. The clamp turns a negative count into 0, which keeps the cost below from becoming
    // negative.
    const long long positions =
        GetPropertyExposure(handler, attributes, nullptr, "positions_count", fullId) != 0
            ? C3DXYZCurves::MaxPositionsCount
            : std::max(0, curves->GetPositionsCount());
    CSkinParser& parser = handler.GetParser();
    // Each position needs a value from both curves, so their formula costs are added. If they
    // evaluate at 3 and 5, a position is charged 8 times FormulaTokenCost besides the sample cost.
    const long long formulaCost =
        CSkinLoadBudget::FormulaTokenCost *
        (handler.GetFormulaEvaluationCost(attributes.GetAttribute("x_curve_id")) +
         handler.GetFormulaEvaluationCost(attributes.GetAttribute("y_curve_id")));
    result = parser.GetBudget().SpendDrawing(positions *
                                             (CSkinLoadBudget::DrawSampleCost + formulaCost)) &&
             result;
    ChargeLinkedEvaluation(handler, curves->GetXCurveViewer(), &curves->GetYCurveViewer(),
                           positions, formulaCost);
    // The upper bound is the same constant the budget was charged with for an exposed count, so
    // the model cannot ask for more positions than were paid for. Raising one means raising the
    // other.
    result =
        PublishIntegerProperty<DataModel::GUIWidgets::C3DXYZCurvesPositionsCaptureValueWrapper>(
            handler, attributes, "positions_count", curves, &C3DXYZCurves::GetPositionsCount,
            &C3DXYZCurves::SetPositionsCount, 0.0f,
            static_cast<float>(C3DXYZCurves::MaxPositionsCount), nullptr) &&
        result;
    return result;
}

// Starts a grid whose three axes all take the info of the model's default parameter; the loop then
// configures and binds each axis from its own attributes.
bool OnGrid3DStart(CSkinUIElementsHandler& handler,
                   const Containers::IConstNamedAttributes& attributes)
{
    const DataModel::Objects::IConstParamInfo& info =
        handler.GetSkinUI().GetSkinModel().GetDefaultParam().GetInfo();
    auto* grid = Add3DObject<C3DGrid>(handler, info, info, info);
    if (grid == nullptr)
    {
        return false;
    }
    bool result = Apply3DObjectAttributes(handler, *grid, attributes);
    DataModel::Controls::CParamViewerConfig* configs[] = {&grid->GetXConfig(), &grid->GetYConfig(),
                                                          &grid->GetZConfig()};
    const char* const prefixes[] = {"x_", "y_", "z_"};
    // The two arrays run in parallel, so an axis and its prefix must keep the same index: 0 is x,
    // 1 is y and 2 is z. A failed axis does not stop the others from being set up.
    for (int axis = 0; axis < 3; ++axis)
    {
        result = ApplyViewerConfigAttributes(handler, *configs[axis], attributes, prefixes[axis]) &&
                 result;
        BindParamInfo(handler, *configs[axis], attributes, prefixes[axis]);
    }
    return result;
}

// An element name without an entry here never reaches its handler, so a new object type needs both
// a start function and a line in this list.
void Register3DObjectElementHandlers(CSkinUIElementsHandler& handler)
{
    handler.RegisterStartFunction("COLOR_SURFACE_3D", &OnColorSurface3DStart);
    handler.RegisterStartFunction("XY_CURVES_3D", &OnXYCurves3DStart);
    handler.RegisterStartFunction("GRID_3D", &OnGrid3DStart);
}

} // namespace Orvex::SkinEngine
