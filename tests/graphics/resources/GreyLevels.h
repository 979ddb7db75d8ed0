#pragma once

#include "graphics/IBitmap.h"

#include <cstddef>
#include <vector>

// The grey levels of an 8-bit bitmap, row after row (rows padded to 4 bytes).
inline std::vector<int> GreyLevels(const Orvex::Graphics::IBitmap& bitmap)
{
    const Orvex::Core::C2DSize size = bitmap.GetSize();
    const std::size_t stride = (std::size_t(size.width) + 3) / 4 * 4;
    std::vector<int> levels;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            levels.push_back(bitmap.GetData()[y * stride + x]);
    return levels;
}
