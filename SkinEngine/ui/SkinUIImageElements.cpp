/*
 * Builds the picture widgets of a skin and its action buttons, with or without a picture. A start
 * handler pushes the element's style, creates the widget, loads its images or binds its action,
 * works out a size and hands the widget over for placement. Images come before sizes wherever the
 * natural size of a picture is used. Pictures and group boxes whose drawn size is left to the
 * layout are also charged for their drawn area, since their cost is not known from the attributes
 * alone.
 */
#include "SkinEngine/ui/SkinUIImageElements.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/LoadSetImage.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/C2DPoint.h"
#include "core/Core/C2DSize.h"
#include "graphics/CImageGraphics.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"
#include "gui/LightWidgets/CBitmapLightWidget.h"
#include "guiwidgets/CGUIImageActionButton.h"
#include "guiwidgets/CGUIImageGroupBox.h"
#include "guiwidgets/CGUIInvisibleActionButton.h"

namespace Orvex::SkinEngine
{

using DataModel::GUIWidgets::CImageGroupBoxGraphics;

bool OnImageStart(CSkinUIElementsHandler& handler,
                  const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& graphics = widget->GetImageGraphics();
    // LoadImage fills both pointers by reference. They start as null so that the test and the
    // deletes below also hold when nothing was loaded.
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    const bool hasAlpha = handler.LoadImage(attributes, "image", image, mouseMask);
    if (image != nullptr)
    {
        if (hasAlpha)
        {
            graphics.SetAlphaImage(image, mouseMask, 255);
        }
        else
        {
            graphics.SetImage(image, mouseMask);
        }
    }
    // The graphics keep their own references.
    delete image;
    // Both deletes stand outside the test for an image, so a mask that came without one is
    // released too; deleting a null pointer does nothing.
    delete mouseMask;

    const bool repeat = IsAttribute(attributes, "repeat", "true");
    if (repeat)
    {
        graphics.SetDrawMode(1);
    }
    // Stretching is applied after tiling and so wins when both are "true": the draw mode ends as
    // 2. The repeat flag stays set, however, and still makes the missing sides follow the layout.
    const bool stretch = IsAttribute(attributes, "stretch", "true");
    if (stretch)
    {
        graphics.SetDrawMode(2);
    }
    // Must follow the setting of the image, as the size read back below stands in for the missing
    // sides. A 64 by 32 picture with only a width of 100 becomes 100 by 32.
    graphics.FitSizeToImage();

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    const Core::C2DPoint imageSize = graphics.GetSize();
    const Core::C2DSize size(width != -1 ? width : imageSize.x,
                             height != -1 ? height : imageSize.y);
    // Only a tiled picture follows the layout where no size is given: each frame draws it as
    // large as the layout may make it.
    const bool placed = handler.PlaceLightWidget(
        widget, attributes, false, size, width == -1 && repeat, height == -1 && repeat, true);
    // A tiled or stretched picture fills a size given as a share of the layout (a percentage,
    // a flexible cell) too.
    const auto laidOut = [&](const char* name, int given)
    {
        // The first case is a tiled picture with no size. The second is a size that is given but
        // decided by the layout: a stretched picture with a width of 50% has a value here, yet its
        // drawn size is -1. A stretched picture with no width keeps its natural one and is not
        // counted.
        return (repeat && given == -1) || ((repeat || stretch) && given != -1 &&
                                           GetDrawnSizeAttribute(handler, attributes, name) == -1);
    };
    const bool laidOutWidth = laidOut("width", width);
    const bool laidOutHeight = laidOut("height", height);
    if (laidOutWidth || laidOutHeight)
    {
        // A side of -1 tells the budget that the layout decides it: a tiled picture with only a
        // height of 20 is charged as -1 by 20. The charge stands before "placed", so it is made
        // even when the placement failed.
        return handler.SpendDrawnArea(laidOutWidth ? -1 : size.width,
                                      laidOutHeight ? -1 : size.height) &&
               placed;
    }
    return placed;
}

bool OnImageGroupBoxStart(CSkinUIElementsHandler& handler,
                          const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox();
    CImageGroupBoxGraphics& graphics = box->GetGraphics();
    // Each suffix is combined with "image" to name the attribute of one part, and the index says
    // where that part goes in the graphics. Each pair must stay matched, or a picture lands in the
    // wrong place of the frame.
    const struct
    {
        const char* suffix;
        int index;
    } parts[] = {{"_top_left", CImageGroupBoxGraphics::TopLeft},
                 {"_top", CImageGroupBoxGraphics::Top},
                 {"_top_right", CImageGroupBoxGraphics::TopRight},
                 {"_left", CImageGroupBoxGraphics::Left},
                 {"_center", CImageGroupBoxGraphics::Center},
                 {"_right", CImageGroupBoxGraphics::Right},
                 {"_bottom_left", CImageGroupBoxGraphics::BottomLeft},
                 {"_bottom", CImageGroupBoxGraphics::Bottom},
                 {"_bottom_right", CImageGroupBoxGraphics::BottomRight}};
    for (const auto& part : parts)
    {
        // Nothing is read back from this call, so a part without a picture does not change the
        // handler's answer.
        LoadSetImage(handler, graphics, attributes, {"image", part.suffix}, part.index);
    }

    const int width = GetSizeAttribute(attributes, "width", -1);
    const int height = GetSizeAttribute(attributes, "height", -1);
    // Missing sides become 0 here, and the fit flags below, taken from the original values, tell
    // the layout to fill them.
    const Core::C2DSize size(width > 0 ? width : 0, height > 0 ? height : 0);
    const bool placed =
        handler.PlaceLightWidget(box, attributes, false, size, width == -1, height == -1, true);
    // The graphics get a size only when both sides are given; a half-known size with a 0 in it is
    // not passed on.
    if (width != -1 && height != -1)
    {
        graphics.SetSize(Core::C2DPoint(size.width, size.height));
    }
    // Its parts fill whatever size the layout gives it, each frame.
    const int drawnWidth = GetDrawnSizeAttribute(handler, attributes, "width");
    const int drawnHeight = GetDrawnSizeAttribute(handler, attributes, "height");
    // One open side is enough for a charge: a width of 50% with a height of 40 is charged as -1 by
    // 40. With both sides fixed, nothing is charged at this point.
    if (drawnWidth == -1 || drawnHeight == -1)
    {
        return handler.SpendDrawnArea(drawnWidth, drawnHeight) && placed;
    }
    return placed;
}

bool OnImageActionButtonStart(CSkinUIElementsHandler& handler,
                              const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* button = new DataModel::GUIWidgets::CGUIImageActionButton(
        handler.GetSkinUI().GetSkinModel().GetDefaultAction());
    BindAction(handler, button->GetAction(), attributes);
    // The state images have to be loaded before the size is read, because the button takes its
    // natural size from its graphics. This handler reads no width or height itself, and neither
    // side is set to follow the layout.
    handler.LoadStateImages(button->GetGraphics(), attributes);
    // The answer is kept until the end so that a failure here does not keep the button from being
    // placed.
    const bool pushed = handler.ApplyPushedState(button->GetPushableState(), attributes);
    const Core::C2DPoint natural = button->GetGraphics().GetSize();
    const bool placed = handler.PlaceLightWidget(
        button, attributes, true, Core::C2DSize(natural.x, natural.y), false, false, true);
    return pushed && placed;
}

bool OnInvisibleActionButtonStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes)
{
    handler.PushElementStyle(attributes);
    auto* button = new DataModel::GUIWidgets::CGUIInvisibleActionButton(
        handler.GetSkinUI().GetSkinModel().GetDefaultAction());
    BindAction(handler, button->GetAction(), attributes);
    // With no picture there is no natural size to fall back on, so both the size and the choice of
    // sides that follow the layout are derived from the attributes.
    const SWidgetPlacementSize size = GetInvisibleWidgetSize(attributes);
    return handler.PlaceLightWidget(button, attributes, true, size.size, size.fitWidth,
                                    size.fitHeight, true);
}

} // namespace Orvex::SkinEngine
