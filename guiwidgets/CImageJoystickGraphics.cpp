/*
 * Shows a handle image at a place computed from two viewers' positions, and repaints it as they
 * change. GetHandlePosition is the one place where positions become pixels; Draw, HitTest and the
 * redraw requests all go through it and so agree on where the handle is. Position and size events
 * lead to OnPositionChanged, which repaints just two handle rectangles, while a state event
 * repaints the whole area. lastHandlePosition carries the handle's place from one move to the
 * next.
 */
#include "guiwidgets/CImageJoystickGraphics.h"

#include "datamodel/Controls/IParamViewer.h"
#include "graphics/ISimple2DRegion.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Sizes the catalog with one element per state value, 0 to 4.
const int kStateCount = 5;
const float kHitThreshold = 0.2f;

} // namespace

CImageJoystickGraphics::CImageJoystickGraphics(
    Core::TIConstValue<PushableWidget::EStateValue>& state, Controls::IParamViewer& xViewer,
    Controls::IParamViewer& yViewer)
    : catalog(kStateCount), state(state), xViewer(xViewer), yViewer(yViewer), hMargin(0),
      vMargin(0), updateCommand(this, &CImageJoystickGraphics::OnPositionChanged),
      redrawCommand(this, &CImageJoystickGraphics::RedrawAll)
{
    xViewer.GetPositionChangedEventProvider().AddListener(&updateCommand);
    yViewer.GetPositionChangedEventProvider().AddListener(&updateCommand);
    GetSizeChangedEventProvider().AddListener(&updateCommand);
    state.GetValueChangedEventProvider().AddListener(&redrawCommand);
    lastHandlePosition = GetHandlePosition();
}

// The viewers and the state outlive this object, so a command left registered would be called
// after its destruction.
CImageJoystickGraphics::~CImageJoystickGraphics()
{
    xViewer.GetPositionChangedEventProvider().RemoveListener(&updateCommand);
    yViewer.GetPositionChangedEventProvider().RemoveListener(&updateCommand);
    GetSizeChangedEventProvider().RemoveListener(&updateCommand);
    state.GetValueChangedEventProvider().RemoveListener(&redrawCommand);
}

void CImageJoystickGraphics::SetImage(int stateIndex, Graphics::ISharedImage* image,
                                      Graphics::ISharedBitmap* mask)
{
    catalog.SetImage(stateIndex, image, mask);
}

void CImageJoystickGraphics::SetAlphaImage(int stateIndex, Graphics::ISharedImage* image,
                                           Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    catalog.SetAlphaImage(stateIndex, image, mask, alpha);
}

void CImageJoystickGraphics::SetHMargin(int margin)
{
    if (margin == hMargin)
    {
        return;
    }
    hMargin = margin;
    // Sent after the new margin is stored, so a listener that reads GetHMargin gets the new value.
    marginChanged.Notify();
    RequestRedraw();
    // The whole area shows the handle at its new place, which the next move must erase.
    lastHandlePosition = GetHandlePosition();
}

void CImageJoystickGraphics::SetVMargin(int margin)
{
    if (margin == vMargin)
    {
        return;
    }
    vMargin = margin;
    marginChanged.Notify();
    RequestRedraw();
    // The whole area shows the handle at its new place, which the next move must erase.
    lastHandlePosition = GetHandlePosition();
}

Core::C2DSize CImageJoystickGraphics::GetHandleSize() const
{
    // The normal image sets the size for every state, so the handle keeps its place when the state
    // changes. Draw shows no more than this size of a larger image.
    return catalog.GetImageSize(PushableWidget::Normal);
}

Core::C2DPoint CImageJoystickGraphics::GetHandlePosition() const
{
    const Core::C2DPoint size = GetSize();
    const Core::C2DSize handle = GetHandleSize();
    const int hx = handle.width / 2;
    const int hy = handle.height / 2;
    const float px = xViewer.GetPosition();
    const float py = yViewer.GetPosition();
    // The hot spot travels over the width less both margins, and half the handle is then taken off
    // to get the left edge. With width 100, margin 10 and a handle 20 wide, position 0 gives 0,
    // 0.5 gives 40 and 1 gives 80. Adding 0.5 before the cast rounds to the nearest pixel.
    const int x =
        static_cast<int>(px * static_cast<float>(size.x - 2 * hMargin) + 0.5f) + hMargin - hx;
    // Pixel rows count downwards, so 1 - py puts position 1 at the top. With height 100, margin 10
    // and a handle 20 high, position 1 gives 0 and position 0 gives 80.
    const int y = vMargin +
                  static_cast<int>((1.0f - py) * static_cast<float>(size.y - 2 * vMargin) + 0.5f) -
                  hy;
    return Core::C2DPoint(x, y);
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface,
                                  const Graphics::ISimple2DRegion* region)
{
    const Core::C2DPoint position = GetHandlePosition();
    Core::C2DRectangle rect(position, GetHandleSize());
    if (region != nullptr)
    {
        rect = rect.Intersect(region->GetBounds());
    }
    if (rect.width <= 0 || rect.height <= 0)
    {
        return;
    }
    // The source rectangle is relative to the image, the target point to the area. For a 20 by 20
    // handle at x 40 and a region that starts at x 50, source column 10 is drawn at x 50, 10
    // pixels wide.
    catalog.DrawPart(
        PushableWidget::GetShownPicture(catalog, state.GetValue()), surface,
        Core::C2DRectangle(rect.x - position.x, rect.y - position.y, rect.width, rect.height),
        Core::C2DPoint(rect.x, rect.y));
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) const
{
    // Tests the same picture at the same place as Draw, so what is hit matches what is shown.
    return catalog.HitTest(PushableWidget::GetShownPicture(catalog, state.GetValue()), point,
                           kHitThreshold, GetHandlePosition());
}

bool CImageJoystickGraphics::IsTransparent() const
{
    return true;
}

void CImageJoystickGraphics::OnPositionChanged()
{
    const Core::C2DPoint position = GetHandlePosition();
    const Core::C2DSize handle = GetHandleSize();
    // The old rectangle has to be requested before lastHandlePosition is overwritten, or the
    // handle's previous image would stay on screen.
    RequestRedraw(Core::C2DRectangle(lastHandlePosition, handle));
    RequestRedraw(Core::C2DRectangle(position, handle));
    lastHandlePosition = position;
}

void CImageJoystickGraphics::RedrawAll()
{
    RequestRedraw();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
