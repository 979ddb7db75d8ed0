/*
 * Gives tests a bitmap whose pixels can be read one by one or summed up as the set, or the
 * bounding box, of those that are not zero.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "graphics/CDIBBitmap.h"

// A 32-bit bitmap to draw on and read back word by word (0xAARRGGBB).
class CBitmapCanvas
{
public:
    CBitmapCanvas(int w, int h) : width(w), height(h), bitmap(Orvex::Core::C2DSize(w, h), 32) {}

    // Does not check the coordinates: x and y must lie inside the canvas.
    uint32_t At(int x, int y) const
    {
        uint32_t word = 0;
        std::memcpy(&word, bitmap.GetData() + (static_cast<size_t>(y) * width + x) * 4, 4);
        return word;
    }

    // A pixel counts as touched when its word is not zero, so opaque black (0xFF000000) counts and
    // drawing that leaves transparent black does not.
    std::set<std::pair<int, int>> Touched() const
    {
        std::set<std::pair<int, int>> touched;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                if (At(x, y) != 0)
                {
                    touched.insert({x, y});
                }
            }
        }
        return touched;
    }

    // The bounding box of the touched pixels as (left, top, right, bottom), or all -1.
    void InkBounds(int& left, int& top, int& right, int& bottom) const
    {
        // Coordinates are never negative, so -1 can stand for a side not yet set, and it remains
        // when nothing was touched.
        left = top = right = bottom = -1;
        for (const auto& p : Touched())
        {
            if (left < 0 || p.first < left)
                left = p.first;
            if (right < 0 || p.first > right)
                right = p.first;
            if (top < 0 || p.second < top)
                top = p.second;
            if (bottom < 0 || p.second > bottom)
                bottom = p.second;
        }
    }

    int width;
    int height;
    Orvex::Graphics::CDIBBitmap bitmap;
};
