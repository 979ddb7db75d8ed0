#pragma once

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CMultiFilmStripDrawer.h"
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

// The picture of a knob or a stepping button: the frame of the viewer's position from the film
// strip of the pushable state, one strip per state value (0 disabled to 4 pushed). The frame
// follows the position and the strip follows the state by themselves; the drawer redraws only
// what changes. The viewer and the state are borrowed and must outlive this object. Main thread.
class CParamKnobGraphics : public Graphics::C2DGraphicsBase
{
public:
    CParamKnobGraphics(Controls::IParamViewer& viewer,
                       Core::TIConstValue<PushableWidget::EStateValue>& state);
    // Stops listening to the viewer, the state and the drawer.
    ~CParamKnobGraphics() override;

    // Frames per strip; the viewer gets as many positions (the caller may set another count
    // afterwards). The catalog gets one element per state value.
    void SetImagesCount(int count);
    int GetImagesCount() const { return imagesCount; }
    // Frames stacked from top to bottom (true, the default) or from left to right.
    void SetVerticalImageStrip(bool vertical);
    // The strip of one state value; the caller keeps its image and mask.
    void SetImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask,
                       unsigned char alpha);
    // Sizes this object to one frame of the largest strip.
    void FitSizeToImages();

    // What is shown, for owners and tests.
    const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return drawer; }
    // Whether the skin gave a strip for the focus (without one the focus shows the normal one).
    bool ShowsFocus() const
    {
        return drawer.GetCatalog().GetImage(PushableWidget::Focus) != nullptr;
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;
    // The drawer first, then this object.
    void SetSize(const Core::C2DPoint& size) override;

private:
    void UpdateFrame();
    void ForwardRedraw(const Core::C2DRectangle& rect);

    Controls::IParamViewer& viewer;
    Core::TIConstValue<PushableWidget::EStateValue>& state;
    Graphics::CMultiFilmStripDrawer drawer;
    Core::TCommand<CParamKnobGraphics> updateCommand;
    Core::TArgCommand<CParamKnobGraphics, const Core::C2DRectangle&> redrawForwarder;
    int imagesCount;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
