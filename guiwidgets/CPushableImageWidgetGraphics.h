#pragma once

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CMultiImageDrawer.h"
#include "guiwidgets/PushableWidget.h"

namespace Orvex
{
namespace Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace DataModel
{
namespace GUIWidgets
{

// A button's five state pictures (disabled, normal, focus, hover, pushed) that follow the
// button's state by themselves: each change of the state shows its picture and redraws. The
// state is borrowed and must outlive this object. Main thread.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CPushableImageWidgetGraphics(
        Core::TIConstValue<PushableWidget::EStateValue>& widgetState);
    // Stops listening to the state and to the inner drawer.
    ~CPushableImageWidgetGraphics() override;

    // The picture of a state (0 to 4); the caller keeps its image and mask.
    void SetImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask,
                       unsigned char alpha);
    // Sizes this object to the largest picture.
    void FitSizeToImages();
    // Whether the skin gave a picture for the focus (without one the focus shows the normal one).
    bool ShowsFocus() const
    {
        return drawer.GetCatalog().GetImage(PushableWidget::Focus) != nullptr;
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    void OnStateChanged();
    void ForwardRedraw(const Core::C2DRectangle& rect);

    Core::TIConstValue<PushableWidget::EStateValue>& state;
    Graphics::CMultiImageDrawer drawer;
    Core::TCommand<CPushableImageWidgetGraphics> stateListener;
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> redrawForwarder;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
