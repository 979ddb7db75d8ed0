#pragma once

#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDynamicImageCatalog.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A bar filled up to a position: the selected images over the filled length, the unselected
// ones over the rest, both from the element at the image index (the widget state). Horizontal
// bars fill from left to right, vertical ones from bottom to top; a margin at each end lies
// outside the fill range and shows the selected image only when the fill reaches it. Reversed
// swaps the two catalogs. Owners fill both catalogs directly. Main thread.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase
{
public:
    CMultiBitmapLinearDrawer();
    // Destroys the selected catalog, then the unselected one.
    ~CMultiBitmapLinearDrawer() override;

    // The images where the fill does not reach.
    Graphics::CDynamicImageCatalog& GetUnselectedCatalog() { return unselected; }
    const Graphics::CDynamicImageCatalog& GetUnselectedCatalog() const { return unselected; }
    // The images over the filled length.
    Graphics::CDynamicImageCatalog& GetSelectedCatalog() { return selected; }
    const Graphics::CDynamicImageCatalog& GetSelectedCatalog() const { return selected; }

    // Each setter redraws on a change. The position is the filled fraction, expected within
    // 0 to 1 and not clamped; a NaN never counts as a change.
    void SetPosition(float position);
    float GetPosition() const { return position; }
    void SetImageIndex(int index);
    int GetImageIndex() const { return imageIndex; }
    void SetReversed(bool reversed);
    bool IsReversed() const { return reversed; }
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return horizontal; }
    // Pixels at the start of the fill direction (left, or bottom).
    void SetStartMargin(int pixels);
    int GetStartMargin() const { return startMargin; }
    // Pixels at the end of the fill direction (right, or top).
    void SetEndMargin(int pixels);
    int GetEndMargin() const { return endMargin; }

    // The largest width and the largest height over the elements of both catalogs.
    void FitSizeToImages();

    // Draws the whole area, whatever the region.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    // One of the four parts the bar is drawn in, and whether it shows the value side.
    struct CPiece
    {
        Core::C2DRectangle area;
        bool valueSide;
    };
    // The start margin, the value side, the plain side and the end margin (horizontal), or
    // from the top: the end margin, the plain side, the value side and the start margin. Draw
    // and HitTest both use them, so that a pixel is hit by the image that draws it.
    void GetPieces(CPiece pieces[4]) const;
    const Graphics::CDynamicImageCatalog& CatalogOf(bool valueSide) const;
    // The filled length in pixels over the extent between the margins.
    int GetFillLength() const;
    void DrawPiece(Graphics::CDynamicImageCatalog& catalog, Graphics::IDrawSurface& surface,
                   const Core::C2DRectangle& piece);

    Graphics::CDynamicImageCatalog unselected;
    Graphics::CDynamicImageCatalog selected;
    float position;
    int imageIndex;
    bool reversed;
    bool horizontal;
    int startMargin;
    int endMargin;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
