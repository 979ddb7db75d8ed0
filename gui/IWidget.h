#pragma once

// A native-backed widget: at most one native view (an NSView), whose state the widget also keeps
// in its own fields so that it can be set before the view exists. Main (GUI) thread only.

#include "core/Containers/I2WaysIterator.h"
#include "gui/ISystemObject.h"
#include "gui/IWidgetBase.h"

struct NSView;

namespace Orvex
{
namespace GUI
{

class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
    ~IWidget() override {}

    // The native view, null before creation and after DestroySystemObject.
    virtual NSView* GetSystemHandle() const = 0;
    // The widget of the superview (adopted on demand), null for a content view or without view.
    virtual IWidget* GetParent() const = 0;
    // Moves the view under the parent's view (which must exist), keeping its top-left position.
    virtual void SetParent(IWidget* parent) = 0;
    // A walk over the child views' widgets, back to front; the caller deletes it.
    virtual Containers::I2WaysIterator<IWidget>* CreateChildrenIterator() = 0;
    virtual void MoveAbove(IWidget* sibling) = 0;
    virtual bool IsKeyboardFocusable() const = 0;
    virtual void SetKeyboardFocusable(bool focusable) = 0;
    // Top-left corner of the view's frame in its superview.
    virtual Core::C2DPoint GetSystemFramePosition() const = 0;
    // Top-left corner in top-left screen coordinates.
    virtual Core::C2DPoint GetScreenPosition() const = 0;
    // 2 draws through a back buffer; other modes draw directly.
    virtual void SetBufferingMode(int mode) = 0;
    // Redraw as soon as possible after each invalidation instead of with the next display pass.
    virtual void SetImmediateRedraw(bool immediate) = 0;
};

} // namespace GUI
} // namespace Orvex
