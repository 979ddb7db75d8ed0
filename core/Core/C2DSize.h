#pragma once

namespace Orvex
{
namespace Core
{

// An integer extent in pixels; a plain value copied freely.
struct C2DSize
{
    C2DSize() : width(0), height(0) {}
    C2DSize(int w, int h) : width(w), height(h) {}

    int width;
    int height;
};

} // namespace Core
} // namespace Orvex
