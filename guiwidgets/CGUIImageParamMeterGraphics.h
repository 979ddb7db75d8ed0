#pragma once

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CMultiFilmStripDrawer.h"
#include "guiwidgets/InactiveWidget.h"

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

// The picture of a film-strip meter: the frame of the viewer's position from the strip of the
// inactive state (element 0 disabled, 1 enabled). The viewer and the state are borrowed and must
// outlive this object. Main thread.
class CGUIImageParamMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
                                Core::TIConstValue<InactiveWidget::EStateValue>& state);
    // Stops listening to the viewer, the state and the drawer.
    ~CGUIImageParamMeterGraphics() override;

    // Frames per strip; the viewer gets as many positions.
    void SetImagesCount(int count);
    int GetImagesCount() const { return imagesCount; }
    // Frames stacked from top to bottom (true, the default) or from left to right.
    void SetVerticalImageStrip(bool vertical);
    // The strip of one state (0 disabled, 1 enabled); the caller keeps its image and mask.
    void SetImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int state, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask,
                       unsigned char alpha);
    // Sizes this object to one frame of the largest strip.
    void FitSizeToImages();

    const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return drawer; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;
    // This object, then the drawer.
    void SetSize(const Core::C2DPoint& size) override;

private:
    void UpdateFrame();
    void ForwardRedraw(const Core::C2DRectangle& rect);

    Controls::IParamViewer& viewer;
    Core::TIConstValue<InactiveWidget::EStateValue>& state;
    Graphics::CMultiFilmStripDrawer drawer;
    int imagesCount;
    Core::TCommand<CGUIImageParamMeterGraphics> updateCommand;
    Core::TArgCommand<CGUIImageParamMeterGraphics, const Core::C2DRectangle&> redrawForwarder;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
