/*
 * Shows one frame of a film strip, chosen by a viewer's position, from the strip chosen by a
 * pushable state. The drawer does the painting and hit testing; this object feeds it a frame and a
 * strip through UpdateFrame, which runs on each position or state event and after image changes.
 * In return the drawer's redraw requests come back through ForwardRedraw and go out as this
 * object's own.
 */
#include "guiwidgets/CParamKnobGraphics.h"

#include "datamodel/Controls/IParamViewer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kStateCount = 5;

}

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer,
                                       Core::TIConstValue<PushableWidget::EStateValue>& state)
    : viewer(viewer), state(state), updateCommand(this, &CParamKnobGraphics::UpdateFrame),
      redrawForwarder(this, &CParamKnobGraphics::ForwardRedraw), imagesCount(2)
{
    drawer.SetImagesCount(1);
    drawer.SetVerticalImageStrip(true);
    viewer.GetPositionChangedEventProvider().AddListener(&updateCommand);
    state.GetValueChangedEventProvider().AddListener(&updateCommand);
    drawer.GetRedrawEventProvider().AddListener(&redrawForwarder);
    // The listeners report only later changes, so the present position and state are read once
    // here.
    UpdateFrame();
}

// The viewer and the state live on after this object and must not keep pointers to its commands.
CParamKnobGraphics::~CParamKnobGraphics()
{
    viewer.GetPositionChangedEventProvider().RemoveListener(&updateCommand);
    state.GetValueChangedEventProvider().RemoveListener(&updateCommand);
    drawer.GetRedrawEventProvider().RemoveListener(&redrawForwarder);
}

void CParamKnobGraphics::SetImagesCount(int count)
{
    // Makes room for one strip per state value.
    drawer.GetCatalog().SetCount(kStateCount);
    viewer.SetPositionsCount(count);
    imagesCount = count;
    drawer.SetImagesCount(count);
    // The new positions count may have moved the position before the new frame count was
    // stored, so the frame is recomputed with the new count.
    UpdateFrame();
}

void CParamKnobGraphics::SetVerticalImageStrip(bool vertical)
{
    drawer.SetVerticalImageStrip(vertical);
}

void CParamKnobGraphics::SetImage(int stateIndex, Graphics::ISharedImage* image,
                                  Graphics::ISharedBitmap* mask)
{
    drawer.GetCatalog().SetImage(stateIndex, image, mask);
    // A new strip can change which picture the state shows: the focus uses the normal strip until
    // it has its own.
    UpdateFrame();
}

void CParamKnobGraphics::SetAlphaImage(int stateIndex, Graphics::ISharedImage* image,
                                       Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    drawer.GetCatalog().SetAlphaImage(stateIndex, image, mask, alpha);
    UpdateFrame();
}

void CParamKnobGraphics::FitSizeToImages()
{
    drawer.FitSizeToImages();
    // The drawer has worked out the size of one frame; passing it through SetSize gives this
    // object the same size.
    SetSize(drawer.GetSize());
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface,
                              const Graphics::ISimple2DRegion* region)
{
    drawer.Draw(surface, region);
}

bool CParamKnobGraphics::HitTest(const Core::C2DPoint& point) const
{
    return drawer.HitTest(point);
}

bool CParamKnobGraphics::IsTransparent() const
{
    return drawer.IsTransparent();
}

void CParamKnobGraphics::SetSize(const Core::C2DPoint& size)
{
    // Drawing and hit testing use the drawer's size, so it has to stay equal to this object's.
    drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CParamKnobGraphics::UpdateFrame()
{
    const float position = viewer.GetPosition();
    // Rounds to the nearest frame: with 64 frames, position 0 gives 0, 0.5 gives 32 and 1 gives
    // 63. With a single frame the result is 0 at every position.
    const int frame = static_cast<int>(position * static_cast<float>(imagesCount - 1) + 0.5f);
    drawer.SetCurrentFrame(frame);
    drawer.SetCurrentStrip(PushableWidget::GetShownPicture(drawer.GetCatalog(), state.GetValue()));
}

void CParamKnobGraphics::ForwardRedraw(const Core::C2DRectangle& rect)
{
    // The rectangle needs no shift, because the drawer paints from the same origin as this object.
    RequestRedraw(rect);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
