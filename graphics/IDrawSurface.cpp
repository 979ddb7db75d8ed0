/*
 * Covers an area with copies of an image, row by row and left to right, passing each piece to the
 * drawing methods a concrete surface implements. The starting offset within a tile comes from the
 * area's own position, so adjoining areas painted separately continue the same pattern.
 */
#include "graphics/IDrawSurface.h"

#include <algorithm>

#include "graphics/IImage.h"

namespace Orvex::Graphics
{

namespace
{

// The remainder that stays within 0 to divisor - 1, so that tiles line up on negative
// coordinates as well.
int WrapInto(int value, int divisor)
{
    const int remainder = value % divisor;
    // In C++ -3 % 10 is -3, which becomes 7 here.
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace

void IDrawSurface::DrawImageTiled(const IImage& image, const Core::C2DRectangle& area,
                                  unsigned char alpha)
{
    const Core::C2DSize tile = image.GetSize();
    // A zero tile side would divide by zero in WrapInto.
    if (tile.width <= 0 || tile.height <= 0 || area.width < 1 || area.height < 1)
    {
        return;
    }
    int sourceY = WrapInto(area.y, tile.height);
    int destinationY = area.y;
    int remainingHeight = area.height;
    while (remainingHeight > 0)
    {
        // With y 5, height 30 and tile height 16, the rows are 11, 16 and 3 high.
        const int rowHeight = std::min(remainingHeight, tile.height - sourceY);
        int sourceX = WrapInto(area.x, tile.width);
        int destinationX = area.x;
        int remainingWidth = area.width;
        while (remainingWidth > 0)
        {
            const int tileWidth = std::min(remainingWidth, tile.width - sourceX);
            const Core::C2DPoint source(sourceX, sourceY);
            const Core::C2DPoint destination(destinationX, destinationY);
            const Core::C2DSize size(tileWidth, rowHeight);
            if (alpha == 255)
            {
                DrawImage(image, source, destination, size);
            }
            else
            {
                DrawImageWithAlpha(image, source, destination, size, alpha);
            }
            destinationX += tileWidth;
            remainingWidth -= tileWidth;
            // Only the first piece of a row can start partway into the tile.
            sourceX = 0;
        }
        destinationY += rowHeight;
        remainingHeight -= rowHeight;
        sourceY = 0;
    }
}

} // namespace Orvex::Graphics
