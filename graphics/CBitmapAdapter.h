#pragma once

#include "graphics/CBitmap.h"

namespace Orvex::Graphics
{

// A bitmap view of a context owned elsewhere (a draw surface's). Its owner detaches it before
// destroying it and before pointing it at another context, so that it releases nothing and frees
// no pixel memory.
class CBitmapAdapter : public CBitmap
{
public:
    // Holds the context without retaining it.
    explicit CBitmapAdapter(CGContextRef context);
    ~CBitmapAdapter() override;

    // Hands the context back and forgets it.
    CGContextRef Detach();
};

} // namespace Orvex::Graphics
