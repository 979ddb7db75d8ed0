/*
 * Turns a viewer's position and a two-valued state into one frame of one film strip. Position and
 * state events both run UpdateFrame, which sets the frame and the strip together on the drawer.
 * The drawer does the drawing and hit testing, and its redraw requests are passed on as this
 * object's own.
 */
#include "guiwidgets/CGUIImageParamMeterGraphics.h"

#include "datamodel/Controls/IParamViewer.h"
#include "guiwidgets/PushableWidget.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kStateCount = 2;

}

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<InactiveWidget::EStateValue>& state)
    : viewer(viewer), state(state), imagesCount(2),
      updateCommand(this, &CGUIImageParamMeterGraphics::UpdateFrame),
      redrawForwarder(this, &CGUIImageParamMeterGraphics::ForwardRedraw)
{
    drawer.GetCatalog().SetCount(kStateCount);
    drawer.SetImagesCount(imagesCount);
    viewer.GetPositionChangedEventProvider().AddListener(&updateCommand);
    state.GetValueChangedEventProvider().AddListener(&updateCommand);
    drawer.GetRedrawEventProvider().AddListener(&redrawForwarder);
    // Picks the first frame and strip at once instead of waiting for an event.
    UpdateFrame();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics()
{
    // The viewer and the state outlive this object, so a command left registered would be called
    // after its destruction.
    viewer.GetPositionChangedEventProvider().RemoveListener(&updateCommand);
    state.GetValueChangedEventProvider().RemoveListener(&updateCommand);
    drawer.GetRedrawEventProvider().RemoveListener(&redrawForwarder);
}

void CGUIImageParamMeterGraphics::SetImagesCount(int count)
{
    // Stored before the viewer is told, so that a position event raised by SetPositionsCount would
    // make UpdateFrame compute with the new count.
    imagesCount = count;
    drawer.SetImagesCount(count);
    viewer.SetPositionsCount(count);
    // The position may not move with the new count, yet the frame depends on it.
    UpdateFrame();
}

void CGUIImageParamMeterGraphics::SetVerticalImageStrip(bool vertical)
{
    drawer.SetVerticalImageStrip(vertical);
}

void CGUIImageParamMeterGraphics::SetImage(int stateIndex, Graphics::ISharedImage* image,
                                           Graphics::ISharedBitmap* mask)
{
    drawer.GetCatalog().SetImage(stateIndex, image, mask);
    // A new picture can change which strip is shown, because the fallback in UpdateFrame depends
    // on the catalog.
    UpdateFrame();
}

void CGUIImageParamMeterGraphics::SetAlphaImage(int stateIndex, Graphics::ISharedImage* image,
                                                Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    drawer.GetCatalog().SetAlphaImage(stateIndex, image, mask, alpha);
    UpdateFrame();
}

void CGUIImageParamMeterGraphics::FitSizeToImages()
{
    drawer.FitSizeToImages();
    // SetSize also hands the size back to the drawer, which keeps the two equal.
    SetSize(drawer.GetSize());
}

void CGUIImageParamMeterGraphics::Draw(Graphics::IDrawSurface& surface,
                                       const Graphics::ISimple2DRegion* region)
{
    drawer.Draw(surface, region);
}

bool CGUIImageParamMeterGraphics::HitTest(const Core::C2DPoint& point) const
{
    return drawer.HitTest(point);
}

bool CGUIImageParamMeterGraphics::IsTransparent() const
{
    return drawer.IsTransparent();
}

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DPoint& size)
{
    C2DGraphicsBase::SetSize(size);
    drawer.SetSize(size);
}

void CGUIImageParamMeterGraphics::UpdateFrame()
{
    const float position = viewer.GetPosition();
    // Rounds to the nearest frame: with 5 frames, position 0.7 gives 0.7 * 4 + 0.5 = 3.3, so frame
    // 3. Positions from 0 to 1 stay within 0 to imagesCount - 1, and a single frame gives 0.
    drawer.SetCurrentFrame(static_cast<int>(position * static_cast<float>(imagesCount - 1) + 0.5f));
    // A disabled meter whose skin gave no disabled strip shows the enabled one.
    drawer.SetCurrentStrip(PushableWidget::GetShownPicture(drawer.GetCatalog(), state.GetValue(),
                                                           InactiveWidget::Enabled));
}

void CGUIImageParamMeterGraphics::ForwardRedraw(const Core::C2DRectangle& rect)
{
    // The rectangle needs no conversion, as Draw and HitTest also pass their coordinates to the
    // drawer unchanged.
    RequestRedraw(rect);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
