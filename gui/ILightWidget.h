#pragma once

// A windowless widget: it has no native view of its own, draws through its content graphics
// into the draw surface of the native widget that hosts its tree, and receives the mouse and
// keyboard events its host hands down to it. Light widgets form trees; each holds an ordered list
// of children (the first drawn lowest), and the root of a tree is attached to a native host
// widget with that host's input manager. Positions are in the parent's coordinates (a root's in
// the host's). Children handed over with ownership 1 are destroyed by their parent; with 0 they
// are borrowed. Main (GUI) thread only.

#include "core/Containers/I2WaysIterator.h"
#include "core/Core/TIValue.h"
#include "gui/IWidgetBase.h"

namespace Orvex
{
namespace Graphics
{
class I2DGraphics;
}

namespace GUI
{

class IInputManager;
class IKeyboardTarget;
class IMouseTarget;
class IWidget;

class ILightWidget : public virtual IWidgetBase
{
public:
    ~ILightWidget() override {}

    // The native widget hosting the tree (asked of the root), or null.
    virtual IWidget* GetHostWidget() const = 0;
    // The tree's focus and capture keeper (asked of the root), or null.
    virtual IInputManager* GetInputManager() const = 0;
    // Makes the widget the root of a tree hosted by host: it first leaves its parent, if any.
    virtual void SetHost(IWidget* host, IInputManager* inputManager) = 0;
    virtual ILightWidget* GetParent() const = 0;
    // Moves the widget under another parent (null: none), which holds it with the ownership.
    virtual void SetParent(ILightWidget* parent, int ownership) = 0;
    // Appends a new child at the top of the drawing order; for a child already listed only the
    // ownership changes.
    virtual void AddChild(ILightWidget* child, int ownership) = 0;
    // Takes the child out, alive; answers the ownership it had, 0 when it was not a child.
    virtual int RemoveChild(ILightWidget* child) = 0;
    // Lets every child go; owned children are destroyed.
    virtual void RemoveAllChildren() = 0;
    // A walk over the children in drawing order; the caller deletes it. The list must stay
    // unchanged while it is walked.
    virtual Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() = 0;
    // The graphics object showing the widget itself; it belongs to the widget.
    virtual Graphics::I2DGraphics* GetContentGraphics() = 0;
    virtual const Graphics::I2DGraphics* GetConstContentGraphics() const = 0;
    // What a host paints: the content graphics below the children, clipped to the region.
    virtual Graphics::I2DGraphics* GetRecursiveGraphics() = 0;
    // The targets a host calls with the widget's events (translated into its coordinates).
    virtual IKeyboardTarget* GetKeyboardDispatcher() = 0;
    virtual IMouseTarget* GetMouseDispatcher() = 0;
    // 0 disabled, 1 normal, 2 focused, 3 mouse over; its provider is notified on every change.
    virtual Core::TIValue<EWidgetState>& GetState() = 0;
    // Keeps the subtree in an off-screen bitmap repainted only after an invalidation.
    virtual void SetBufferedDrawing(bool buffered) = 0;
    virtual bool IsBufferedDrawing() const = 0;
};

} // namespace GUI
} // namespace Orvex
