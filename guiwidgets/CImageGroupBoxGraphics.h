#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DSize.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CImageGraphics.h"

namespace Orvex
{
namespace Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace DataModel
{
namespace GUIWidgets
{

// A frame of any size drawn from nine images: four corners at their own size, four edges and a
// centre tiled between them. The parts are placed by SetSize, so the owner sets the images
// first. Main thread.
class CImageGroupBoxGraphics : public virtual Graphics::C2DGraphicsBase
{
public:
    // The parts, in drawing order.
    enum EElement
    {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
        Top = 4,
        Left = 5,
        Right = 6,
        Bottom = 7,
        Center = 8,
        ElementCount = 9
    };

    CImageGroupBoxGraphics();
    ~CImageGroupBoxGraphics() override;

    // The image of one part (the caller keeps image and mask); redraws the whole area. An
    // index outside 0 to 8 is ignored.
    void SetImage(int index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mask,
                       unsigned char alpha);

    // Where a part lies, as placed by the last SetSize.
    Core::C2DPoint GetElementPosition(int index) const { return positions[index]; }
    Core::C2DSize GetElementSize(int index) const { return sizes[index]; }

    // Stores the size and places the nine parts.
    void SetSize(const Core::C2DPoint& size) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // A visible pixel of a part, inside the part's rectangle.
    bool HitTest(const Core::C2DPoint& point) const override;
    // Any part without an image or with an alpha image.
    bool IsTransparent() const override;

private:
    Graphics::CImageGraphics elements[ElementCount];
    Core::C2DPoint positions[ElementCount];
    Core::C2DSize sizes[ElementCount];
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
