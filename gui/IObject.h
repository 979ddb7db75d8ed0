#pragma once

// Anything shown on screen: native widget, light widget or window. The object keeps its state in
// its own fields and works without a native object; getters may refresh the stored state from
// the native object. Every provider belongs to the object and is notified after a real change.
// Main (GUI) thread only.

#include "core/Core/C2DPoint.h"
#include "core/Core/IEnable.h"
#include "core/Core/TArgEventProvider.h"
#include "graphics/I2DSize.h"

struct NSWindow;

namespace Orvex
{
namespace Core
{
class IEventProvider;
}

namespace GUI
{

class IEvent;

class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
    ~IObject() override {}

    // The native window the object is shown in (for a window: its parent window), or null.
    virtual NSWindow* GetSystemWindow() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // The object's own visibility flag.
    virtual bool IsVisible() const = 0;
    // Whether the object and everything around it is shown on screen.
    virtual bool IsShown() const = 0;
    virtual Core::IEventProvider& GetVisibleChangedEventProvider() = 0;
    // Top-left corner in the parent (for a window: on the screen), y downwards.
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    virtual void MoveBy(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetPosition() const = 0;
    virtual void BringToFront() = 0;
    virtual bool IsTransparent() const = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() const = 0;
    virtual Core::IEventProvider& GetFocusChangedEventProvider() = 0;
    // Opacity in [0, 1]; values outside are clamped.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEventProvider() = 0;
    // Notified with the native messages the object receives (mouse, keys, frame updates, ...).
    virtual Core::TIArgEventProvider<const IEvent&>& GetReceivedEventProvider() = 0;
};

} // namespace GUI
} // namespace Orvex
