/*
 * Labels a scale by moving a single text drawer along it: each position becomes a value through
 * the configuration, goes into a private parameter and comes out as text through the viewer that
 * feeds the drawer. Draw walks from the default position up to 1, then down to 0, while DrawLabel
 * shifts the surface and spends the frame's character allowance. Setters and configuration events
 * request a redraw rather than drawing themselves.
 */
#include "guiwidgets/CGUIRulerGraphics.h"

#include <algorithm>

#include "datamodel/Controls/IParamViewerConfig.h"
#include "graphics/IDrawSurface.h"
#include "guiwidgets/RoundToPixel.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& config)
    : vertical(0), config(config), margin(0), centered(true), labelTextViewer(labelParam),
      labelDrawer(labelTextViewer), redrawCommand(this, &CGUIRulerGraphics::RequestRedraw)
{
    labelDrawer.SetTransparent(true);
    labelDrawer.SetFitToText(true, true);
    config.GetConfigChangedEventProvider().AddListener(&redrawCommand);
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
    // The command is a member, so it has to leave the event here, or the configuration would
    // notify a destroyed object.
    config.GetConfigChangedEventProvider().RemoveListener(&redrawCommand);
}

void CGUIRulerGraphics::SetVertical(bool value)
{
    const int flag = value ? 1 : 0;
    if (flag != vertical)
    {
        vertical = flag;
        RequestRedraw();
    }
}

void CGUIRulerGraphics::SetMargin(int value)
{
    if (value != margin)
    {
        margin = value;
        RequestRedraw();
    }
}

void CGUIRulerGraphics::SetCentered(bool value)
{
    if (value != centered)
    {
        centered = value;
        RequestRedraw();
    }
}

void CGUIRulerGraphics::SetColor(const unsigned char rgb[3])
{
    const Graphics::CColor color(rgb);
    if (color != labelDrawer.GetTextColor())
    {
        labelDrawer.SetTextColor(color);
        RequestRedraw();
    }
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    labelDrawer.SetFont(font);
    RequestRedraw();
}

void CGUIRulerGraphics::FitHeightToLabel()
{
    // Measures the text the drawer holds at the call, so the font and label format have to be set
    // first.
    labelDrawer.FitSizeToText();
    const int labelHeight = labelDrawer.GetSize().y;
    if (labelHeight != 0)
    {
        SetSize(Core::C2DPoint(GetSize().x, labelHeight));
    }
}

bool CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, float position, bool first,
                                  Core::C2DPoint& corner, long long& characters)
{
    const Core::C2DPoint size = GetSize();
    // Set before the value: the label is measured as it changes.
    labelDrawer.SetMaxCharacters(characters);
    labelParam.SetValue(config.PositionToValue(position));
    // The first label follows the copy of the description in Draw, so the text is refreshed
    // explicitly instead of relying on a changed value.
    if (first)
    {
        labelTextViewer.Update();
    }
    // A negative allowance is not reduced and so does not end the walk. With 10 and labels of four
    // characters it goes 6, 2, 0: the third label is cut to two and the walk ends.
    if (characters >= 0)
    {
        long long shown = 0;
        Graphics::CTextDrawer::CharactersPrefix(labelTextViewer.GetValue(), characters, &shown);
        characters -= shown;
    }
    const Core::C2DPoint label = labelDrawer.GetSize();
    Core::C2DPoint next;
    if (vertical)
    {
        // Applied once per frame and left out of corner, so the later relative moves keep the
        // labels raised by half the first label's height.
        if (first && centered)
        {
            surface.Translate(Core::C2DPoint(0, -(label.y / 2)));
        }
        const float length = static_cast<float>((size.y - 1) - 2 * margin);
        next = Core::C2DPoint((size.x - 1) - label.x,
                              size.y - margin - RoundToPixel(position * length));
    }
    else
    {
        const float length = static_cast<float>((size.x - 1) - 2 * margin);
        next = Core::C2DPoint(margin + RoundToPixel(position * length), 0);
        if (centered)
        {
            next.x -= label.x / 2;
        }
    }
    // Translations add up, so only the difference from the previous corner is applied; the
    // downward walk continues from where the upward one ended.
    surface.Translate(Core::C2DPoint(next.x - corner.x, next.y - corner.y));
    corner = next;
    labelDrawer.Draw(surface, nullptr);
    return characters != 0;
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    surface.SetTransparentBackground(true);
    float count = config.GetVisiblePositionsCount();
    // More positions than pixels along the scale pile their labels up: one a pixel is drawn.
    const float length = std::max(static_cast<float>(vertical ? GetSize().y : GetSize().x), 2.0f);
    if (count == -1.0f)
    {
        count = static_cast<float>(GetSize().x);
    }
    else if (count > length)
    {
        count = length;
    }
    // Also stops on a NaN count; a count of 1 would divide by zero in the step below.
    if (!(count > 1.0f))
    {
        return;
    }
    labelParam.GetInfo().CopyFrom(config.GetParamInfo());
    // Five positions give a step of 0.25; from an origin of 0.5 labels fall at 0.5, 0.75, 1, then
    // 0.25, 0. The loops reach half a step past each end, so rounding in the sums does not drop an
    // end label.
    const float t = 1.0f / (count - 1.0f);
    const float origin = config.GetDefaultPosition(false);
    Core::C2DPoint corner(0, 0);
    long long characters = maxCharacters;
    if (!DrawLabel(surface, origin, true, corner, characters))
    {
        return;
    }
    // Positions that stop moving (a step lost in the float's precision) end the walk.
    for (float p = origin + t; p <= 1.0f + t / 2.0f; p += t)
    {
        if (!DrawLabel(surface, p, false, corner, characters))
        {
            return;
        }
        if (p + t == p)
        {
            break;
        }
    }
    for (float p = origin - t; p >= -t / 2.0f; p -= t)
    {
        if (!DrawLabel(surface, p, false, corner, characters))
        {
            return;
        }
        if (p - t == p)
        {
            break;
        }
    }
}

bool CGUIRulerGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CGUIRulerGraphics::IsTransparent() const
{
    return true;
}

void CGUIRulerGraphics::RequestRedraw()
{
    C2DGraphicsBase::RequestRedraw();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
