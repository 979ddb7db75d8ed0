#pragma once

#include "graphics/IDrawSurface.h"

namespace Orvex::Graphics
{

// A draw surface over an adopted native context. Detach hands the context back without
// releasing it; a surface over a borrowed context (a window's) is detached before it is deleted.
class IAdaptedDrawSurface : public virtual IDrawSurface
{
public:
    virtual CGContextRef Detach() = 0;
};

} // namespace Orvex::Graphics
