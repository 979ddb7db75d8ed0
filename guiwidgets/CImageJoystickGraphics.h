#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDynamicImageCatalog.h"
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
namespace Controls
{
class IParamViewer;
}

namespace GUIWidgets
{

// A handle image that moves inside this object's area to show two positions, x from left to
// right and y from bottom to top, its hot spot (the centre of the normal-state image) kept the
// margins away from the edges. The handle image follows the pushable state. Only the handle's
// visible pixels are hit; the rest is transparent. Viewers and state are borrowed and must
// outlive this object. Main thread.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase
{
public:
    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state,
                           Controls::IParamViewer& xViewer, Controls::IParamViewer& yViewer);
    // Stops listening to the viewers, the state and its own size.
    ~CImageJoystickGraphics() override;

    // The handle image of one state value (0 to 4); the caller keeps its image and mask.
    void SetImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask,
                       unsigned char alpha);

    // Pixels kept free at the left and right, and at the top and bottom; a change notifies the
    // margin-changed event and redraws everything.
    void SetHMargin(int margin);
    int GetHMargin() const { return hMargin; }
    void SetVMargin(int margin);
    int GetVMargin() const { return vMargin; }
    Core::IEventProvider& GetMarginChangedEventProvider() { return marginChanged; }

    // The top-left corner of the handle image for the current positions.
    Core::C2DPoint GetHandlePosition() const;
    // The size of the normal-state image.
    Core::C2DSize GetHandleSize() const;
    // Whether the skin gave a handle image for the focus.
    bool ShowsFocus() const { return catalog.GetImage(PushableWidget::Focus) != nullptr; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    void OnPositionChanged();
    void RedrawAll();

    Core::C2DPoint lastHandlePosition;
    Graphics::CDynamicImageCatalog catalog;
    Core::TIConstValue<PushableWidget::EStateValue>& state;
    Controls::IParamViewer& xViewer;
    Controls::IParamViewer& yViewer;
    int hMargin;
    int vMargin;
    Core::TCommand<CImageJoystickGraphics> updateCommand;
    Core::TCommand<CImageJoystickGraphics> redrawCommand;
    Core::CEventProvider marginChanged;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
