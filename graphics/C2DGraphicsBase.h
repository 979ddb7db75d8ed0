#pragma once

#include "core/Core/C2DRectangle.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgEventProvider.h"
#include "graphics/I2DGraphics.h"

namespace Orvex
{
namespace Graphics
{

// What every drawer shares: its size (never negative, 0 x 0 at construction), the size-changed
// event and the redraw event. Drawing, hit testing and transparency are the subclass's. Main
// thread; the events belong to the object and never own their listeners.
class C2DGraphicsBase : public virtual I2DGraphics
{
public:
    C2DGraphicsBase();
    ~C2DGraphicsBase() override;

    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

    Core::C2DPoint GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // Stores the size, negative sides as 0, and notifies the size-changed event when it differs
    // from the stored size; requests no redraw (the owner reacts to the size event).
    void SetSize(const Core::C2DPoint& size) override;
    Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() override;

protected:
    // Asks the listeners to redraw (0, 0, width, height).
    void RequestRedraw();
    // Asks the listeners to redraw the rectangle, in this object's coordinates.
    void RequestRedraw(const Core::C2DRectangle& rect);
    // (0, 0, width, height).
    Core::C2DRectangle GetArea() const;

private:
    int width;
    int height;
    Core::CEventProvider sizeChanged;
    Core::TArgEventProvider<const Core::C2DRectangle&> redraw;
};

} // namespace Graphics
} // namespace Orvex
