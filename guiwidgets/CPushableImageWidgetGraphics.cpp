/*
 * Shows one picture out of a catalog, chosen from a button's current state. A change of the state
 * runs OnStateChanged, which selects the picture in the inner drawer; the drawer's redraw requests
 * come back through ForwardRedraw and go out as this object's own. Drawing and hit tests are
 * passed straight to the drawer.
 */
#include "guiwidgets/CPushableImageWidgetGraphics.h"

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

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(
    Core::TIConstValue<PushableWidget::EStateValue>& widgetState)
    : state(widgetState), stateListener(this, &CPushableImageWidgetGraphics::OnStateChanged),
      redrawForwarder(this, &CPushableImageWidgetGraphics::ForwardRedraw)
{
    drawer.GetCatalog().SetCount(kStateCount);
    state.GetValueChangedEventProvider().AddListener(&stateListener);
    drawer.GetRedrawEventProvider().AddListener(&redrawForwarder);
    // The listener hears only later changes, so the picture for the present state is chosen here.
    OnStateChanged();
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    // Both listeners are members, so they must be taken off before they are destroyed; the state
    // lives on and would otherwise keep a dangling pointer.
    state.GetValueChangedEventProvider().RemoveListener(&stateListener);
    drawer.GetRedrawEventProvider().RemoveListener(&redrawForwarder);
}

void CPushableImageWidgetGraphics::SetImage(int stateIndex, Graphics::ISharedImage* image,
                                            Graphics::ISharedBitmap* mask)
{
    drawer.GetCatalog().SetImage(stateIndex, image, mask);
    // The choice depends on the catalog as well as on the state, so a new picture can change which
    // one is shown.
    OnStateChanged();
}

void CPushableImageWidgetGraphics::SetAlphaImage(int stateIndex, Graphics::ISharedImage* image,
                                                 Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    drawer.GetCatalog().SetAlphaImage(stateIndex, image, mask, alpha);
    OnStateChanged();
}

void CPushableImageWidgetGraphics::FitSizeToImages()
{
    drawer.FitSizeToImages();
    // Copies the drawer's new size, so that this object and the drawer cover the same area.
    SetSize(drawer.GetSize());
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface,
                                        const Graphics::ISimple2DRegion* region)
{
    drawer.Draw(surface, region);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point) const
{
    return drawer.HitTest(point);
}

bool CPushableImageWidgetGraphics::IsTransparent() const
{
    return drawer.IsTransparent();
}

void CPushableImageWidgetGraphics::OnStateChanged()
{
    drawer.SetCurrentImage(PushableWidget::GetShownPicture(drawer.GetCatalog(), state.GetValue()));
}

void CPushableImageWidgetGraphics::ForwardRedraw(const Core::C2DRectangle& rect)
{
    // The rectangle needs no shift, since Draw and HitTest also use the drawer in this object's
    // coordinates.
    RequestRedraw(rect);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
