#pragma once

// Something on screen that reacts to the mouse: a native widget or a light widget. Main (GUI)
// thread only.

#include "core/Core/C2DRectangle.h"
#include "gui/IObject.h"

namespace Orvex
{
namespace GUI
{

class ICursor;

class IWidgetBase : public virtual IObject
{
public:
    // The state of a light widget, as its drawers show it. Stored values are plain ints.
    enum EWidgetState : int
    {
        Disabled = 0,
        Normal = 1,
        Focused = 2,
        MouseOver = 3
    };

    ~IWidgetBase() override {}

    virtual void SetFocusOnMouseOver(bool focusOnMouseOver) = 0;
    virtual bool IsFocusOnMouseOver() const = 0;
    virtual bool IsMouseOver() const = 0;
    // Whether the point (in the widget's own top-left coordinates) hits the widget.
    virtual bool HitTest(const Core::C2DPoint& point) const = 0;
    virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetPointEventProvider() = 0;
    virtual Core::IEventProvider& GetMouseOverChangedEventProvider() = 0;
    virtual void SetMouseSensitive(bool sensitive) = 0;
    virtual bool IsMouseSensitive() const = 0;
    // Marks an area (widget coordinates) or the whole widget for redrawing.
    virtual void Invalidate(const Core::C2DRectangle& area) = 0;
    virtual void InvalidateAll() = 0;
    // Keeps a clone of the cursor (null: none); the widget owns the clone it answers.
    virtual void SetCursor(const ICursor* cursor) = 0;
    virtual const ICursor* GetCursor() const = 0;
    // Top-left corner in the native parent view (light widgets: summed over their light parents).
    virtual Core::C2DPoint GetPositionInSystemParent() const = 0;
};

} // namespace GUI
} // namespace Orvex
