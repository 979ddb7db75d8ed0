// The SKIN root element: the window's descriptive settings, its background, the light or native
// root and the window's published properties.

#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ISkinWindow.h"
#include "SkinEngine/SkinWindowCaptureValueWrapperInstances.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUILayoutCells.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "graphics/CColor.h"
#include "graphics/CColorDrawer.h"
#include "graphics/CImageGraphics.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/LightWidgets/CGraphicsLightWidget.h"

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;

namespace
{

// Handed to the window for every skin that is started. The version the skin itself declares,
// language_version, is passed on separately and is not compared with this one here.
const char* const EngineVersion = "1.8";

// Publishes the window's opacity and loaded state under fixed ids, each only when its exposure is
// non-zero. With neither exposed nothing is created and the result is true. The wrappers are built
// on the window's address, so the window has to outlive them.
bool PublishWindowProperties(CSkinUIElementsHandler& handler, ISkinWindow& window)
{
    bool result = true;
    if (int exposure = GetIdExposure(handler, "window.opacity"))
    {
        // The parameter starts from the window's present opacity. The caller therefore has to
        // apply the skin's own opacity attribute before it calls this function, or the parameter
        // would start from the older value.
        CParamInfo info = MakePropertyInfo("Window Opacity", CParamInfo::TypeFloat, 0.0f, 1.0f,
                                           window.GetWindowOpacity(), nullptr, "%.2f");
        auto* wrapper = new CSkinWindowOpacityCaptureValueWrapper(
            &window, &ISkinWindow::GetWindowOpacity, &ISkinWindow::SetWindowOpacity, nullptr,
            nullptr, nullptr, nullptr, nullptr);
        // The publish call stands before the && so that it runs whatever the earlier result was;
        // the other way round, one failure would skip the properties after it.
        result = PublishProperty(handler, "window.opacity", exposure, wrapper, info) && result;
    }
    if (int exposure = GetIdExposure(handler, "window.loaded"))
    {
        // The initial value is a fixed 0, the "Not loaded" text, because this runs while the root
        // element is still being started. Later changes reach the parameter through the changed
        // event. There is no setter, hence the const form of publishing.
        CParamInfo info = MakePropertyInfo("Window Loaded", CParamInfo::TypeBoolean, 0.0f, 1.0f,
                                           0.0f, "Not loaded;Loaded", nullptr);
        auto* wrapper = new CSkinWindowLoadedCaptureValueWrapper(
            &window, &ISkinWindow::IsSkinLoaded, &window.GetSkinLoadedChangedEventProvider(),
            nullptr, nullptr);
        result = PublishConstProperty(handler, "window.loaded", exposure, wrapper, info) && result;
    }
    return result;
}

} // namespace

// Sets up the window from the root element's attributes, then builds the root layout cell that the
// skin's widgets go into. Failures are collected in result and rootOk instead of returning early,
// so the window gets its settings, background and root even when the answer is false.
bool CSkinUIFactory::OnSkinStart(const Containers::IConstNamedAttributes& attributes)
{
    CSkinUIElementsHandler& handler = elementsHandler;
    bool result = handler.ApplyRefreshSettings(attributes);
    handler.PushElementStyle(attributes);

    // The two switches have opposite defaults: parse information has to be asked for with "true",
    // while warnings are shown unless "false" turns them off.
    window->SetShowParseInfo(IsAttribute(attributes, "show_info", "true"));
    window->SetShowParseWarnings(!IsAttribute(attributes, "show_warnings", "false"));
    window->SetSkinName(attributes.GetAttribute("name"));
    window->SetSkinAuthor(attributes.GetAttribute("author"));
    window->SetSkinComment(attributes.GetAttribute("comment"));
    window->SetSkinEngineVersion(EngineVersion);
    window->SetSkinLanguageVersion(attributes.GetAttribute("language_version"));
    // Without the attribute the window keeps the priority it has. With it, "normal" gives 1,
    // "high" gives 2 and any other text falls back to 0.
    if (HasAttribute(attributes, "refresh_priority"))
    {
        int priority = 0;
        if (IsAttribute(attributes, "refresh_priority", "normal"))
        {
            priority = 1;
        }
        else if (IsAttribute(attributes, "refresh_priority", "high"))
        {
            priority = 2;
        }
        window->SetRefreshPriority(priority);
    }

    // Background.
    Core::C2DSize preferred(0, 0);
    // Tells whether an axis without an explicit size may fit itself. It stays true for a plain
    // colour, which has no size of its own, and turns false for an image that is not repeated.
    bool fitAllowed = true;
    Graphics::I2DGraphics* background = nullptr;
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    handler.LoadImage(attributes, "background_image", image, mouseMask);
    if (image != nullptr)
    {
        Graphics::CImageGraphics* graphics = new Graphics::CImageGraphics();
        graphics->SetImage(image, mouseMask);
        const bool repeat = IsAttribute(attributes, "repeat", "true");
        if (repeat)
        {
            graphics->SetDrawMode(Graphics::CImageGraphics::Repeat);
        }
        // Checked after repeat, so with both set the draw mode ends as Stretch. The repeat flag
        // still decides the size below: such an image gives no preferred size and leaves fitting
        // allowed.
        if (IsAttribute(attributes, "stretch", "true"))
        {
            graphics->SetDrawMode(Graphics::CImageGraphics::Stretch);
        }
        // An image drawn once fixes the window's size. For example, an 800 by 600 image gives a
        // preferred size of 800 by 600 and no fitting on either axis, unless width or height is
        // set below.
        if (!repeat)
        {
            preferred = graphics->GetImageSize();
        }
        fitAllowed = repeat;
        background = graphics;
    }
    else
    {
        // The colour is packed with red in the lowest byte, then green, then blue. A value of
        // 0x0000FF is therefore pure red, and the default of 0 is black.
        const int color = GetColorAttribute(attributes, "background_color", 0);
        background = new Graphics::CColorDrawer(
            Graphics::CColor(static_cast<unsigned char>(color & 0xFF),
                             static_cast<unsigned char>((color >> 8) & 0xFF),
                             static_cast<unsigned char>((color >> 16) & 0xFF)),
            true);
    }
    // Reached from both branches. Deleting a null pointer does nothing, so the colour branch needs
    // no test of its own.
    delete image;
    delete mouseMask;

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    // One explicit size replaces the image's size on both axes, with the other axis taken from the
    // window. With width 500, no height and a window of 800 by 600, the preferred size is 500 by
    // 600, whatever the image measures.
    if (width != -1 || height != -1)
    {
        const Core::C2DPoint current = window->GetSize();
        preferred =
            Core::C2DSize(width != -1 ? width : current.x, height != -1 ? height : current.y);
    }
    // An axis fits itself only when the skin gives it no size and the background allows it, so an
    // explicit width leaves the height's fitting unaffected.
    const bool fitWidth = width == -1 && fitAllowed;
    const bool fitHeight = height == -1 && fitAllowed;

    CSkinUIElementsHandler::CHandlerState state;
    state.lightMode = !IsAttribute(attributes, "light_mode", "false");
    handler.SetBaseState(state);

    bool rootOk = false;
    GUI::CWidgetLayoutCell* root = nullptr;
    // Light mode alone does not make the root light: system_widget="true" keeps a native root
    // while the base state still has lightMode set.
    lightRoot = state.lightMode && !IsAttribute(attributes, "system_widget", "true");
    if (lightRoot)
    {
        bool cellOk = false;
        // The cell gets an empty attribute set, no preferred size and fitting on both axes,
        // because here the skin's attributes and sizes go to the light widget placed inside it.
        // The native branch gives them to the cell itself.
        root = CreateWidgetLayoutCell(handler, window, Containers::CNamedAttributes(),
                                      Core::C2DSize(0, 0), true, true, false, cellOk);
        handler.PushWidgetParent(window, nullptr);
        GUI::LightWidgets::CGraphicsLightWidget* lightWidget =
            new GUI::LightWidgets::CGraphicsLightWidget(background, 1);
        // Without a light parent above it, the light root is hosted in a native adapter in the
        // window; it then becomes the light parent of the skin's widgets.
        const bool placed = handler.PlaceLightWidget(lightWidget, attributes, false, preferred,
                                                     fitWidth, fitHeight, true);
        rootOk = placed && cellOk;
    }
    else
    {
        window->SetBackground(background);
        // Kept in a variable of its own so that the cell is still created when applying the
        // attributes fails.
        const bool applied = handler.ApplyNativeWidgetAttributes(*window, attributes);
        bool cellOk = false;
        root = CreateWidgetLayoutCell(handler, window, attributes, preferred, fitWidth, fitHeight,
                                      true, cellOk);
        handler.PushWidgetParent(window, nullptr);
        rootOk = applied && cellOk;
    }
    if (root != nullptr)
    {
        window->GetSkinData()->AddRootLayoutCell(root);
        // Layout updates are switched off as soon as the root is registered, and this function
        // leaves them off.
        static_cast<Layout::ILayoutCell*>(root)->SetUpdatesEnabled(false);
    }
    // Read back instead of reusing the local state, so that anything the calls above recorded in
    // the base state is kept. The group cell becomes the root, and the sibling and insert pointers
    // are cleared so that the first widget of the skin does not follow on from the root's own
    // placement.
    CSkinUIElementsHandler::CHandlerState finalState = handler.GetBaseState();
    finalState.groupCell = root;
    finalState.previousNativeSibling = nullptr;
    finalState.previousLightSibling = nullptr;
    finalState.insertPosition = nullptr;
    handler.SetBaseState(finalState);

    // Without the attribute the window's opacity is left as it is. This has to stay ahead of the
    // publishing below, which reads the opacity as the parameter's initial value.
    float opacity = 1.0f;
    if (GetOpacityAttribute(attributes, "window.opacity", opacity))
    {
        window->SetWindowOpacity(opacity);
    }
    result = PublishWindowProperties(handler, *window) && result;
    return result && rootOk;
}

} // namespace Orvex::SkinEngine
