/*
 * Draws text through an inner drawer and keeps that drawer in step with its surroundings by three
 * listeners. A state change selects the text colour, a size change of the drawer is taken over as
 * the graphics' own size, and a redraw request of the drawer is repeated as one of the graphics.
 */
#include "guiwidgets/CTextControlGraphics.h"

#include "guiwidgets/CPushableWidgetState.h"

#include <algorithm>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text,
                                           CPushableWidgetState& state)
    : textDrawer(text), redrawRelay(this, &CTextControlGraphics::ForwardRedraw),
      stateListener(this, &CTextControlGraphics::ApplyStateTextColor),
      drawerSizeListener(this, &CTextControlGraphics::FollowDrawerSize), state(state)
{
    textDrawer.GetRedrawEventProvider().AddListener(&redrawRelay);
    state.GetValueChangedEventProvider().AddListener(&stateListener);
    textDrawer.GetSizeChangedEventProvider().AddListener(&drawerSizeListener);
    // The listeners report only later changes, so the first size and colour are taken over by
    // hand.
    SetSize(textDrawer.GetSize());
    ApplyStateTextColor();
}

CTextControlGraphics::~CTextControlGraphics()
{
    textDrawer.GetRedrawEventProvider().RemoveListener(&redrawRelay);
    // The state is borrowed and can live on after this object, so it must not keep a pointer to
    // the listener.
    state.GetValueChangedEventProvider().RemoveListener(&stateListener);
    textDrawer.GetSizeChangedEventProvider().RemoveListener(&drawerSizeListener);
}

void CTextControlGraphics::SetStateTextColor(int index, const unsigned char rgb[3])
{
    if (index < 0 || index >= kStatesCount)
        return;
    const Graphics::CColor color(rgb);
    Graphics::CColor& stored = stateColors[index];
    if (stored.r == color.r && stored.g == color.g && stored.b == color.b)
        return;
    stored = color;
    // The current state's colour is re-applied, whichever colour changed.
    ApplyStateTextColor();
}

Graphics::CColor CTextControlGraphics::GetStateTextColor(int index) const
{
    if (index < 0 || index >= kStatesCount)
        return Graphics::CColor();
    return stateColors[index];
}

bool CTextControlGraphics::ShowsFocus() const
{
    return stateColors[PushableWidget::Focus] != stateColors[PushableWidget::Normal];
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface,
                                const Graphics::ISimple2DRegion* region)
{
    textDrawer.Draw(surface, region);
}

bool CTextControlGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CTextControlGraphics::IsTransparent() const
{
    return textDrawer.IsTransparent();
}

void CTextControlGraphics::SetSize(const Core::C2DPoint& size)
{
    const Core::C2DPoint clipped(std::max(size.x, 0), std::max(size.y, 0));
    // Setting the drawer's size can raise its size event, which enters this method again through
    // FollowDrawerSize. The difference tests end that loop: once both sizes equal the clipped one,
    // neither is set again.
    if (textDrawer.GetSize().IsDifferent(clipped))
        textDrawer.SetSize(clipped);
    if (GetSize().IsDifferent(clipped))
        C2DGraphicsBase::SetSize(clipped);
}

void CTextControlGraphics::ApplyStateTextColor()
{
    const int index = static_cast<int>(state.GetValue());
    // A state value without an entry in the table leaves the drawer's present colour in place.
    if (index >= 0 && index < kStatesCount)
        textDrawer.SetTextColor(stateColors[index]);
}

void CTextControlGraphics::FollowDrawerSize()
{
    SetSize(textDrawer.GetSize());
}

void CTextControlGraphics::ForwardRedraw(const Core::C2DRectangle& rect)
{
    RequestRedraw(rect);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
