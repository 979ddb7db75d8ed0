#pragma once

#include "graphics/I2DDrawer.h"
#include "graphics/I2DSize.h"

namespace Orvex::Core
{
struct C2DRectangle;
template <class Arg> class TIArgEventProvider;
} // namespace Orvex::Core

namespace Orvex::Graphics
{

// A sized drawable: what light widgets show as their content, what knobs, meters and texts are
// built from, and the picture of an action. It announces through its redraw event which
// rectangle, in its own coordinates, must be painted again. Main thread; deleted by its owner
// through the virtual destructor.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize
{
public:
    // The event belongs to the object.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() = 0;
    // True when the object does not cover its whole area opaquely, so that what lies behind it
    // must be painted first.
    virtual bool IsTransparent() const = 0;
};

} // namespace Orvex::Graphics
