/*
 * Draws a two-image bar by cutting its area into four pieces and taking each from the selected or
 * the unselected catalog. The setters store a value and request a redraw only when it differs.
 * GetFillLength turns the position into pixels, GetPieces lays out the pieces from it, and both
 * Draw and HitTest start from that layout. Nothing derived is stored, so the layout always fits
 * the current size, margins and position.
 */
#include "guiwidgets/CMultiBitmapLinearDrawer.h"

#include <algorithm>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const float kHitThreshold = 0.2f;

// The bars of a skin are far smaller; a length kept within this bound leaves the piece
// arithmetic (margins plus or minus the length) clear of int overflow.
const int kMaxPixels = 1 << 24;

// (int)(value + 0.5) in double precision. The position is not clamped, so a far-out value (or an
// infinite one) is bounded before the conversion, which would otherwise overflow.
int RoundToPixels(float product)
{
    // The cast below cuts towards zero, so 19.6 becomes 20.1 and then 20.
    const double rounded = static_cast<double>(product) + 0.5;
    // Only a NaN differs from itself. SetPosition lets none in, but an infinite position times an
    // extent of 0 produces one, and its conversion to int would be undefined.
    if (rounded != rounded)
    {
        return 0;
    }
    if (rounded >= kMaxPixels)
    {
        return kMaxPixels;
    }
    if (rounded <= -kMaxPixels)
    {
        return -kMaxPixels;
    }
    return static_cast<int>(rounded);
}

// Width and height grow separately, so the result may match no single image: 10 by 40 and 30 by 20
// give 30 by 40.
void GrowTo(Core::C2DSize& largest, const Graphics::CDynamicImageCatalog& catalog)
{
    for (int i = 0; i < catalog.GetCount(); ++i)
    {
        const Core::C2DSize size = catalog.GetImageSize(i);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
}

} // namespace

CMultiBitmapLinearDrawer::CMultiBitmapLinearDrawer()
    : position(0.0f), imageIndex(0), reversed(false), horizontal(false), startMargin(0),
      endMargin(0)
{
}

CMultiBitmapLinearDrawer::~CMultiBitmapLinearDrawer() {}

void CMultiBitmapLinearDrawer::SetPosition(float newPosition)
{
    // A NaN compares neither less nor greater, so it never counts as a change.
    if (!(newPosition < position || newPosition > position))
    {
        return;
    }
    position = newPosition;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetImageIndex(int index)
{
    if (index == imageIndex)
    {
        return;
    }
    imageIndex = index;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetReversed(bool newReversed)
{
    if (newReversed == reversed)
    {
        return;
    }
    reversed = newReversed;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool newHorizontal)
{
    if (newHorizontal == horizontal)
    {
        return;
    }
    horizontal = newHorizontal;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetStartMargin(int pixels)
{
    if (pixels == startMargin)
    {
        return;
    }
    startMargin = pixels;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::SetEndMargin(int pixels)
{
    if (pixels == endMargin)
    {
        return;
    }
    endMargin = pixels;
    RequestRedraw();
}

void CMultiBitmapLinearDrawer::FitSizeToImages()
{
    // Starting from zero means that two catalogs without elements size the bar to 0 by 0.
    Core::C2DSize largest(0, 0);
    GrowTo(largest, unselected);
    GrowTo(largest, selected);
    SetSize(Core::C2DPoint(largest.width, largest.height));
}

int CMultiBitmapLinearDrawer::GetFillLength() const
{
    const Core::C2DPoint size = GetSize();
    const int extent = horizontal ? size.x : size.y;
    // For an extent of 100, margins of 5 and position 0.5 this is 90 * 0.5 = 45. A position above
    // 1 gives a length beyond the space between the margins.
    return RoundToPixels(static_cast<float>(extent - startMargin - endMargin) * position);
}

void CMultiBitmapLinearDrawer::DrawPiece(Graphics::CDynamicImageCatalog& catalog,
                                         Graphics::IDrawSurface& surface,
                                         const Core::C2DRectangle& piece)
{
    // The piece's corner serves as both source and target, so the images stay fixed to the bar's
    // origin. A growing fill uncovers more of the selected image instead of moving it.
    catalog.DrawPart(imageIndex, surface, piece, Core::C2DPoint(piece.x, piece.y));
}

void CMultiBitmapLinearDrawer::GetPieces(CPiece pieces[4]) const
{
    const Core::C2DPoint size = GetSize();
    const int w = size.x;
    const int h = size.y;
    const int fill = GetFillLength();
    if (horizontal)
    {
        // For width 100, margins of 5 and position 0.5 the pieces cover 0 to 5, 5 to 50, 50 to 95
        // and 95 to 100. The start margin counts as filled as soon as the position is not 0, even
        // if the fill still rounds to no pixels.
        pieces[0] = {Core::C2DRectangle(0, 0, startMargin, h), position != 0.0f};
        pieces[1] = {Core::C2DRectangle(startMargin, 0, fill, h), true};
        pieces[2] = {
            Core::C2DRectangle(startMargin + fill, 0, w - endMargin - startMargin - fill, h),
            false};
        // Needs exactly 1: at 0.999 over 90 pixels the fill already rounds to 90, yet the end
        // margin stays on the plain side.
        pieces[3] = {Core::C2DRectangle(w - endMargin, 0, endMargin, h), position == 1.0f};
    }
    else
    {
        // Listed from the top, so the end margin comes first. For height 100, margins of 10 and
        // position 0.25 the fill is 20, and the pieces start at rows 0, 10, 70 and 90.
        pieces[0] = {Core::C2DRectangle(0, 0, w, endMargin), position == 1.0f};
        pieces[1] = {Core::C2DRectangle(0, endMargin, w, h - endMargin - startMargin - fill),
                     false};
        pieces[2] = {Core::C2DRectangle(0, h - startMargin - fill, w, fill), true};
        pieces[3] = {Core::C2DRectangle(0, h - startMargin, w, startMargin), position != 0.0f};
    }
}

const Graphics::CDynamicImageCatalog& CMultiBitmapLinearDrawer::CatalogOf(bool valueSide) const
{
    // Reversed swaps the two catalogs everywhere.
    return valueSide != reversed ? selected : unselected;
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface,
                                    const Graphics::ISimple2DRegion*)
{
    CPiece pieces[4];
    GetPieces(pieces);
    for (const CPiece& piece : pieces)
    {
        // Makes the same choice as CatalogOf, which returns a const catalog while DrawPiece takes
        // a non-const one. The two must change together, or hits would no longer match the
        // picture.
        DrawPiece(piece.valueSide != reversed ? selected : unselected, surface, piece.area);
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) const
{
    CPiece pieces[4];
    GetPieces(pieces);
    // Used for a point that lies in none of the pieces.
    const Graphics::CDynamicImageCatalog* tested = &CatalogOf(false);
    for (const CPiece& piece : pieces)
    {
        const Core::C2DRectangle& area = piece.area;
        // The far edges are excluded, so a pixel on a border belongs to the piece that starts
        // there, and a piece of zero or negative length contains no point.
        if (point.x >= area.x && point.x < area.x + area.width && point.y >= area.y &&
            point.y < area.y + area.height)
        {
            tested = &CatalogOf(piece.valueSide);
            break;
        }
    }
    return tested->HitTest(imageIndex, point, kHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiBitmapLinearDrawer::IsTransparent() const
{
    // One transparent image is enough, even if the current fill shows only the other, so the
    // answer does not depend on the position.
    return unselected.IsTransparent(imageIndex) || selected.IsTransparent(imageIndex);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
