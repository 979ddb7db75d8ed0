#pragma once

#include "gui/CMouseTarget.h"

namespace Orvex::DataModel::Controls
{
class IParamControl;
} // namespace Orvex::DataModel::Controls

namespace Orvex::Graphics
{
class I2DSize;
} // namespace Orvex::Graphics

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Writes the pointer's position over a rectangle into two parameter controls while it moves
// without a button held: x from the left column (0) to the right one (1), y from the bottom row
// (0) to the top one (1). Every notification is then passed on. The size source and the
// controls are borrowed. Main (GUI) thread.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* next, const Graphics::I2DSize& sizeSource,
                                  Controls::IParamControl& x, Controls::IParamControl& y);
    ~CMouseCoordinatesMouseControl() override;

    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    // Sets both positions from a point inside the rectangle; nothing outside it.
    void FollowPointer(const GUI::IMouseEvent& event);

private:
    const Graphics::I2DSize& sizeSource;
    Controls::IParamControl& x;
    Controls::IParamControl& y;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
