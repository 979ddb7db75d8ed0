#pragma once

namespace Orvex::Graphics
{

// A position in pixels with fractions, taken by the anti-aliased line and point operations of
// the draw surfaces. A plain value copied freely.
struct C2DFloatPoint
{
    C2DFloatPoint() : x(0.0f), y(0.0f) {}
    C2DFloatPoint(float px, float py) : x(px), y(py) {}

    float x;
    float y;
};

} // namespace Orvex::Graphics
