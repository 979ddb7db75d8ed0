/*
 * Turns pointer moves into two positions from 0 to 1, one per axis, and hands the event on whether
 * or not it was used.
 */
#include "guiwidgets/CMouseCoordinatesMouseControl.h"

#include "datamodel/Controls/IParamControl.h"
#include "graphics/I2DSize.h"
#include "gui/IMouseEvent.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* next,
                                                             const Graphics::I2DSize& sizeSource,
                                                             Controls::IParamControl& x,
                                                             Controls::IParamControl& y)
    : GUI::CMouseTarget(next), sizeSource(sizeSource), x(x), y(y)
{
}

CMouseCoordinatesMouseControl::~CMouseCoordinatesMouseControl() {}

void CMouseCoordinatesMouseControl::FollowPointer(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint size = sizeSource.GetSize();
    const Core::C2DPoint point = event.GetPosition();
    // A point outside leaves both controls as they are. Past this test both sizes are at least 1.
    if (point.x < 0 || point.x >= size.x || point.y < 0 || point.y >= size.y)
    {
        return;
    }
    // A single column would divide by zero below, so x then keeps its position.
    if (size.x > 1)
    {
        // Dividing by size - 1 lets the last column reach exactly 1: at width 101, column 50 gives
        // 0.5 and column 100 gives 1.
        x.SetPosition(static_cast<float>(point.x) / static_cast<float>(size.x - 1));
    }
    if (size.y > 1)
    {
        y.SetPosition(static_cast<float>(size.y - 1 - point.y) / static_cast<float>(size.y - 1));
    }
}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    FollowPointer(event);
    GUI::CMouseTarget::OnMouseMove(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
