/*
 * Creates an OpenGL view with its scene root for a skin element, places it, and publishes its
 * ratios, viewpoint and driver texts. The start handler refuses a view inside another, or one
 * beyond the surface budget, before it creates anything. Otherwise it pushes the root as the
 * current 3D container, where nested object elements add themselves, sets the viewpoint, and only
 * then exports and places the view. The export walks a table of member pointers, so a property's
 * range, accessors and event sit in one row. Opacity, visibility and position are applied by a
 * function shared with the handlers of the nested objects.
 */
#include "SkinEngine/ui/SkinUI3DViewElements.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/CStringInfo.h"
#include "gui/OpenGL/C3DObjectBase.h"
#include "gui/OpenGL/CGUI3DObjectViewer.h"
#include "gui/OpenGL/OpenGLCaptureValueWrapperInstances.h"

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::I3DObject;

namespace
{

typedef float (COpenGLWidget::*TGetter)() const;
typedef void (COpenGLWidget::*TSetter)(float);
typedef Core::IEventProvider& (COpenGLWidget::*TEvent)();

// One publishable number of the view. The name serves as the suffix of the parameter's id, and min
// and max bound the published parameter; they are not applied to the skin's own attributes when
// the view is started.
struct SViewProperty
{
    const char* name;
    float min;
    float max;
    TGetter getter;
    TSetter setter;
    // Null for the ratios, which have no changed event here. It must be set in each row whose
    // transform flag is true, because the export calls through it without a test.
    TEvent changed;
    // Marks the viewpoint properties, which a drag of the view can change. They get change and
    // capture events and can be made persistent; the ratios get neither.
    bool transform;
};

// A new row is enough to publish another float of the view. Its attribute is not read from this
// table, though: OnView3DStart sets the starting values one by one.
const SViewProperty viewProperties[] = {
    {"x_ratio", 0.0f, 1.0f, &COpenGLWidget::GetXRatio, &COpenGLWidget::SetXRatio, nullptr, false},
    {"y_ratio", 0.0f, 1.0f, &COpenGLWidget::GetYRatio, &COpenGLWidget::SetYRatio, nullptr, false},
    {"z_ratio", 0.0f, 1.0f, &COpenGLWidget::GetZRatio, &COpenGLWidget::SetZRatio, nullptr, false},
    {"transform.rx", -180.0f, 180.0f, &COpenGLWidget::GetRotationX, &COpenGLWidget::SetRotationX,
     &COpenGLWidget::GetRotationXChangedEventProvider, true},
    {"transform.ry", -180.0f, 180.0f, &COpenGLWidget::GetRotationY, &COpenGLWidget::SetRotationY,
     &COpenGLWidget::GetRotationYChangedEventProvider, true},
    {"transform.rz", -180.0f, 180.0f, &COpenGLWidget::GetRotationZ, &COpenGLWidget::SetRotationZ,
     &COpenGLWidget::GetRotationZChangedEventProvider, true},
    {"transform.tx", -10.0f, 10.0f, &COpenGLWidget::GetTranslationX,
     &COpenGLWidget::SetTranslationX, &COpenGLWidget::GetTranslationXChangedEventProvider, true},
    {"transform.ty", -10.0f, 10.0f, &COpenGLWidget::GetTranslationY,
     &COpenGLWidget::SetTranslationY, &COpenGLWidget::GetTranslationYChangedEventProvider, true},
    {"transform.tz", -20.0f, 0.0f, &COpenGLWidget::GetTranslationZ, &COpenGLWidget::SetTranslationZ,
     &COpenGLWidget::GetTranslationZChangedEventProvider, true},
};

typedef const char* (CGUI3DObjectViewer::*TTextGetter)() const;

// Without a message log the text is dropped, and callers still report the failure through their
// return value.
void LogError(CSkinUIElementsHandler& handler, const char* text)
{
    if (handler.GetMessageLog() != nullptr)
    {
        handler.GetMessageLog()->AddMessage(0, text, 0);
    }
}

// Publishes those properties of the view that the skin or model refers to. It reads the current
// values as initial ones, so the viewpoint must already be set. A failed publish turns the result
// false, but the remaining properties are still tried.
bool ExportViewProperties(CSkinUIElementsHandler& handler, CGUI3DObjectViewer& view,
                          const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    // Parameter ids are built from the view's id, so without one there is nothing to publish,
    // which counts as success.
    if (id == nullptr || id[0] == 0)
    {
        return true;
    }
    const bool persistent = IsAttribute(attributes, "persistent_viewpoint", "true");
    bool result = true;
    // Makes sure the view is registered as a capture source once at most, however many transform
    // properties are exposed. A view with none exposed is not registered at all.
    bool captureRegistered = false;
    Core::CCharString fullId;
    for (const SViewProperty& property : viewProperties)
    {
        const int exposure =
            GetPropertyExposure(handler, attributes, nullptr, property.name, fullId);
        if (exposure == 0)
        {
            continue;
        }
        // These stay null for the ratios, so their wrapper is built without any events.
        Core::IEventProvider* changed = nullptr;
        Core::IEventProvider* begin = nullptr;
        Core::IEventProvider* end = nullptr;
        if (property.transform)
        {
            // A drag of the view is one edit of the viewpoint parameters.
            if (!captureRegistered)
            {
                handler.GetSkinUI().AddCaptureSource(&view.GetViewCapture());
                captureRegistered = true;
            }
            // All six transform properties share the view's begin and end capture events, while
            // the changed event belongs to the single property. That is how one drag that alters
            // several angles is bracketed as one edit.
            changed = &(view.*property.changed)();
            begin = &view.GetViewCapture().GetBeginCaptureEventProvider();
            end = &view.GetViewCapture().GetEndCaptureEventProvider();
        }
        CParamInfo info =
            MakePropertyInfo(fullId.GetString(), CParamInfo::TypeFloat, property.min, property.max,
                             (view.*property.getter)(), nullptr, nullptr);
        auto* wrapper = new GUI::OpenGL::COpenGLWidgetCaptureValueWrapper(
            &view, property.getter, property.setter, nullptr, nullptr, changed, begin, end);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
        // Only viewpoint properties that are exposed get this far, so persistent_viewpoint has no
        // effect on the ratios or on a transform value nothing refers to.
        if (property.transform && persistent)
        {
            handler.GetModelFactory().AddPersistentObject(fullId);
        }
    }

    const struct
    {
        const char* name;
        TTextGetter getter;
    } texts[] = {{"vendor", &CGUI3DObjectViewer::GetGLVendor},
                 {"renderer", &CGUI3DObjectViewer::GetGLRenderer},
                 {"version", &CGUI3DObjectViewer::GetGLVersion}};
    for (const auto& text : texts)
    {
        // The id is put together by hand here, so a view with the id "cube" offers "cube.vendor",
        // "cube.renderer" and "cube.version". The string is built anew in each round, since it
        // still holds the previous id.
        fullId = Core::CCharString(id);
        fullId.Append(".");
        fullId.Append(text.name);
        if (handler.GetModelFactory().GetExposure().GetObjectExposure(fullId.GetString()) == 0)
        {
            continue;
        }
        auto* wrapper = new GUI::OpenGL::C3DObjectViewerTextCaptureValueWrapper(
            &view, text.getter, nullptr, nullptr, nullptr);
        wrapper->GetInfo().SetName(fullId.GetString());
        // These are texts the model can read but not set, so they go in as constant strings and no
        // setter or event is supplied.
        result = handler.GetSkinUI().GetSkinModel().AddDisconnectableConstString(fullId.GetString(),
                                                                                 wrapper, 7, 1) &&
                 result;
    }
    return result;
}

} // namespace

// Each path through this function records exactly one outcome with RecordView3DStart: false for a
// refused view and true before anything is pushed. Keep that when adding another early return, or
// the recorded starts no longer match the elements met.
bool OnView3DStart(CSkinUIElementsHandler& handler,
                   const Containers::IConstNamedAttributes& attributes)
{
    // A container is current only inside a view, so a non-null one means this element is nested.
    // It is tested before the budget, so a nested view does not use up a surface.
    if (handler.GetCurrent3DContainer() != nullptr)
    {
        LogError(handler, "Cannot instantiate a 3D viewer within another");
        handler.RecordView3DStart(false);
        return false;
    }
    // Each view is a surface of the GL driver of its own: counted in the skin's budget.
    if (!handler.GetParser().GetBudget().SpendSurface())
    {
        handler.RecordView3DStart(false);
        return false;
    }
    handler.RecordView3DStart(true);
    handler.PushElementStyle(attributes);
    auto* root = new GUI::OpenGL::C3DCompositeObject();
    // The data objects draw in their display positions, 0 to 1 on each axis: the root puts the
    // middle of that cube at the origin, the point the view looks at and turns the scene about,
    // so that the data opens whole in the middle of the view.
    root->SetPosition(-0.5f, -0.5f, -0.5f);
    // From now on nested elements add their objects to this root, so it must be pushed even though
    // the view that owns it does not exist yet.
    handler.Push3DContainer(root);
    // The view owns its scene root.
    auto* view = new CGUI3DObjectViewer(root);

    // The defaults leave the proportions at 1 on each axis, do not turn the scene, and move it
    // back by 2 units on z so that it lies in front of the eye.
    view->SetXRatio(GetFloatAttribute(attributes, "x_ratio", 1.0f));
    view->SetYRatio(GetFloatAttribute(attributes, "y_ratio", 1.0f));
    view->SetZRatio(GetFloatAttribute(attributes, "z_ratio", 1.0f));
    view->SetTranslationX(GetFloatAttribute(attributes, "transform.tx", 0.0f));
    view->SetTranslationY(GetFloatAttribute(attributes, "transform.ty", 0.0f));
    view->SetTranslationZ(GetFloatAttribute(attributes, "transform.tz", -2.0f));
    view->SetRotationX(GetFloatAttribute(attributes, "transform.rx", 0.0f));
    view->SetRotationY(GetFloatAttribute(attributes, "transform.ry", 0.0f));
    view->SetRotationZ(GetFloatAttribute(attributes, "transform.rz", 0.0f));
    // Has to follow the setters above, so that the recorded default is the viewpoint the skin asks
    // for and not the one the view was constructed with.
    view->RecordDefaultView();

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    // A missing size becomes 0 here and is marked for fitting in the placement below. With width
    // 400 and no height, the size is 400 by 0 and only the height fits.
    const Core::C2DSize size(width != -1 ? width : 0, height != -1 ? height : 0);
    view->SetSize(Core::C2DPoint(size.width, size.height));

    bool result = ExportViewProperties(handler, *view, attributes);
    result = handler.ApplyNativeWidgetAttributes(*view, attributes) && result;
    result =
        handler.PlaceNativeWidget(view, view, attributes, size, width == -1, height == -1, true) &&
        result;
    return result;
}

// Called by the start handlers of the objects inside a view, right after the object has been
// created. Position is set once from the attributes; opacity and visibility can also be published,
// and their values are set first because they become the parameters' initial ones.
bool Apply3DObjectAttributes(CSkinUIElementsHandler& handler, I3DObject& object,
                             const Containers::IConstNamedAttributes& attributes)
{
    object.SetOpacity(GetFloatAttribute(attributes, "opacity", 1.0f));
    object.SetVisible(!IsAttribute(attributes, "visible", "false"));
    object.SetPosition(GetFloatAttribute(attributes, "x_position", 0.0f),
                       GetFloatAttribute(attributes, "y_position", 0.0f),
                       GetFloatAttribute(attributes, "z_position", 0.0f));
    bool result = true;
    // Shared by both lookups: each call fills it with the id of its own property, so it has to be
    // used before the next lookup.
    Core::CCharString fullId;
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "opacity", fullId))
    {
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeFloat, 0.0f, 1.0f,
                                           object.GetOpacity(), nullptr, nullptr);
        auto* wrapper = new GUI::OpenGL::C3DObjectOpacityCaptureValueWrapper(
            &object, &I3DObject::GetOpacity, &I3DObject::SetOpacity, nullptr, nullptr, nullptr,
            nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    if (int exposure = GetPropertyExposure(handler, attributes, nullptr, "visible", fullId))
    {
        // The flag is published as 0 or 1, with "false" and "true" as the texts for the two
        // values.
        CParamInfo info = MakePropertyInfo(fullId.GetString(), CParamInfo::TypeBoolean, 0.0f, 1.0f,
                                           object.IsVisible() ? 1.0f : 0.0f, "false;true", nullptr);
        auto* wrapper = new GUI::OpenGL::C3DObjectVisibleCaptureValueWrapper(
            &object, &I3DObject::IsVisible, &I3DObject::SetVisible, nullptr, nullptr, nullptr,
            nullptr, nullptr);
        result = PublishProperty(handler, fullId.GetString(), exposure, wrapper, info) && result;
    }
    return result;
}

void Register3DViewElementHandlers(CSkinUIElementsHandler& handler)
{
    handler.RegisterStartFunction("VIEW_3D", &OnView3DStart);
}

} // namespace Orvex::SkinEngine
