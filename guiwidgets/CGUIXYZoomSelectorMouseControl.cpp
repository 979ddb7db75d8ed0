/*
 * Turns mouse gestures on the pad into zoom and offset values. A left press sets the anchor and
 * opens captures on the four view parameters, dragging stretches the outline, and the release
 * applies the rectangle and closes the captures. An Option press or a right click resets the view
 * instead. The selecting flag links press, drag and release, so that captures are ended on release
 * only if the press began a selection.
 */
#include "guiwidgets/CGUIXYZoomSelectorMouseControl.h"

#include "core/Core/C2DRectangle.h"
#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IMouseEvent.h"
#include "guiwidgets/CGUIXYZoomSelector.h"
#include "guiwidgets/RoundToPixel.h"

#include <algorithm>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// The rectangle spanned by two points, both included, with a size that is not negative.
Core::C2DRectangle Span(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    Core::C2DRectangle rect(a, b);
    // Makes a drag up or to the left give the same rectangle as one down and to the right.
    rect.Normalize();
    return rect;
}

// Writes the parameter's own value, such as a zoom of 2, not a position from 0 to 1; without a
// parameter it does nothing.
void SetParamValue(Controls::IParamControl& control, float value)
{
    if (TICaptureObject<float, Objects::IConstParamInfo>* param = control.GetControlledParam())
    {
        param->SetValue(value);
    }
}

// Gives 0 when the control has no parameter.
float GetParamValue(const Controls::IParamControl& control)
{
    const TICaptureObject<float, Objects::IConstParamInfo>* param = control.GetControlledParam();
    return param ? param->GetValue() : 0.0f;
}

} // namespace

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next,
                                                               CGUIXYZoomSelector& selector)
    : CMouseCoordinatesMouseControl(next, selector.GetSelectorGraphics(), selector.GetXControl(),
                                    selector.GetYControl()),
      selector(selector), anchor(0, 0), selecting(false)
{
}

CGUIXYZoomSelectorMouseControl::~CGUIXYZoomSelectorMouseControl() {}

// Each call must be matched by one EndViewCaptures, here split between button down and button up.
void CGUIXYZoomSelectorMouseControl::BeginViewCaptures()
{
    selector.GetXZoomControl().BeginCapture();
    selector.GetYZoomControl().BeginCapture();
    selector.GetXOffsetControl().BeginCapture();
    selector.GetYOffsetControl().BeginCapture();
}

void CGUIXYZoomSelectorMouseControl::EndViewCaptures()
{
    selector.GetXZoomControl().EndCapture();
    selector.GetYZoomControl().EndCapture();
    selector.GetXOffsetControl().EndCapture();
    selector.GetYOffsetControl().EndCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetViewControls()
{
    selector.GetXZoomControl().ResetToDefault();
    selector.GetYZoomControl().ResetToDefault();
    selector.GetXOffsetControl().ResetToDefault();
    selector.GetYOffsetControl().ResetToDefault();
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::kModifierOption))
    {
        // The reset is complete within the press: selecting stays false, so the release leaves the
        // captures alone.
        BeginViewCaptures();
        ResetViewControls();
        EndViewCaptures();
    }
    else
    {
        selecting = true;
        anchor = event.GetPosition();
        selector.GetSelectorGraphics().SetRectangle(Core::C2DRectangle(anchor.x, anchor.y, 1, 1));
        BeginViewCaptures();
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (selecting)
    {
        selector.GetSelectorGraphics().SetRectangle(Span(anchor, event.GetPosition()));
    }
    FollowPointer(event);
    GUI::CMouseTarget::OnMouseMove(event);
}

// A pixel shows position p at (1 - zoom) * offset + p * zoom of the pad's width. This method
// inverts that for the rectangle's centre, then picks the zoom that makes the rectangle fill the
// pad and the offset that brings the centre to 0.5. The pad must be more than 1 pixel wide and
// high, because w - 1 and 1 - h are divisors.
void CGUIXYZoomSelectorMouseControl::ApplySelection(const Core::C2DPoint& point)
{
    const Core::C2DPoint size = selector.GetSelectorGraphics().GetSize();
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    // The old view is kept in locals, because the centre must be worked out in the view the
    // rectangle was drawn in.
    const float zx = selector.GetXControl().GetZoom();
    const float ox = selector.GetXControl().GetOffset();
    const float zy = selector.GetYControl().GetZoom();
    const float oy = selector.GetYControl().GetOffset();

    // The release is kept within the pixels where the positions 0 to 1 are shown.
    Core::C2DPoint p = point;
    // On a pad 101 wide with zoom 0.5 and offset 0.5, x is kept from 25 to 75. For y the offset is
    // mirrored, as pixels count downwards and positions upwards.
    p.x = std::max(p.x, RoundToPixel((w - 1.0f) * (1.0f - zx) * ox));
    p.x = std::min(p.x, RoundToPixel((w - 1.0f) * ((1.0f - zx) * ox + zx)));
    p.y = std::max(p.y, RoundToPixel((h - 1.0f) * (1.0f - zy) * (1.0f - oy)));
    p.y = std::min(p.y, RoundToPixel((h - 1.0f) * ((1.0f - zy) * (1.0f - oy) + zy)));

    const Core::C2DRectangle r = Span(anchor, p);
    selector.GetSelectorGraphics().SetRectangle(r);
    const float x0 = static_cast<float>(r.x);
    const float x1 = static_cast<float>(r.x + r.width);
    const float y0 = static_cast<float>(r.y);
    const float y1 = static_cast<float>(r.y + r.height);
    // A side of 1 pixel or less keeps the zoom as it was; only the offset can then move.
    const float rx = x1 - x0 > 1.0f ? w / (x1 - x0) : 1.0f;
    const float ry = y1 - y0 > 1.0f ? h / (y1 - y0) : 1.0f;

    SetParamValue(selector.GetXZoomControl(), zx * rx);
    SetParamValue(selector.GetYZoomControl(), zy * ry);
    // Read back because the parameter may hold another value than the one written, and the offset
    // must suit the zoom really in force.
    const float nx = GetParamValue(selector.GetXZoomControl());
    const float ny = GetParamValue(selector.GetYZoomControl());
    // At zoom 1 the offset has no effect and the formula would divide by zero, so it is left
    // alone.
    if (nx != 1.0f)
    {
        const float cx = (x0 + x1) * 0.5f / (w - 1.0f);
        const float c = ((zx - 1.0f) * ox + cx) / zx;
        // With w 201, zoom 1 and a rectangle from 100 to 200, the new zoom is 2.01 and the centre
        // 0.75, so the offset becomes (1.5075 - 0.5) / 1.01, about 0.998.
        SetParamValue(selector.GetXOffsetControl(), (c * nx - 0.5f) / (nx - 1.0f));
    }
    if (ny != 1.0f)
    {
        // Equals 1 - centre / (h - 1), which turns the axis over: on a height of 101, pixel 25
        // gives 0.75.
        const float cy = 1.0f + (y0 + y1) * 0.5f / (1.0f - h);
        const float c = ((zy - 1.0f) * oy + cy) / zy;
        SetParamValue(selector.GetYOffsetControl(), (c * ny - 0.5f) / (ny - 1.0f));
    }
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (selecting)
    {
        selecting = false;
        const Core::C2DPoint size = selector.GetSelectorGraphics().GetSize();
        if (size.x > 1 && size.y > 1)
        {
            ApplySelection(event.GetPosition());
        }
        // Outside the size test, so the captures begun by the press end even when nothing was
        // applied.
        EndViewCaptures();
        const Core::C2DPoint point = event.GetPosition();
        // An empty rectangle hides the outline.
        selector.GetSelectorGraphics().SetRectangle(Core::C2DRectangle(point.x, point.y, 0, 0));
    }
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    BeginViewCaptures();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    // The reset comes before the end of the captures opened by the press, so it falls inside them.
    ResetViewControls();
    EndViewCaptures();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
