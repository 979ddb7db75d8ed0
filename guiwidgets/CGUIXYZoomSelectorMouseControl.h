#pragma once

#include "core/Core/C2DPoint.h"
#include "guiwidgets/CMouseCoordinatesMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIXYZoomSelector;

// The zoom selector's gestures: a left drag selects a rectangle whose release sets the view's
// zooms and offsets so that it fills the pad, centred; option-click and the right button put
// the four view parameters back to their defaults; pointer moves follow the pad's x and y like
// the XY parameter pad. The selector is borrowed. Main (GUI) thread.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next, CGUIXYZoomSelector& selector);
    ~CGUIXYZoomSelectorMouseControl() override;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;

    bool IsSelecting() const { return selecting; }

private:
    void BeginViewCaptures();
    void EndViewCaptures();
    void ResetViewControls();
    // The view zoom and offset from a selection released at the point.
    void ApplySelection(const Core::C2DPoint& point);

    CGUIXYZoomSelector& selector;
    Core::C2DPoint anchor;
    bool selecting;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
