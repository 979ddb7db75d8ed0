#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex
{
namespace Graphics
{

class CImageElement;
class IDrawSurface;
class ISharedImage;

// An indexed list of image elements that the image drawers draw and hit-test from, normally one
// element per widget state. A null entry is an empty element. The catalog owns its elements.
// Main thread.
class CImageCatalog
{
public:
    CImageCatalog();
    // Deletes every element, then the list.
    virtual ~CImageCatalog();

    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;

    // The element's image, kept by the catalog; null for an empty element or an index outside
    // the list.
    ISharedImage* GetImage(int index) const;
    // The element's DrawPart; nothing for an empty element or an index outside the list.
    void DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination);
    // The element's DrawTiled; nothing for an empty element or an index outside the list.
    void DrawTiled(int index, IDrawSurface& surface, const Core::C2DRectangle& area);
    // True for an empty element and an index outside the list.
    bool IsTransparent(int index) const;
    // Whether the point, made relative to origin, lies on the element: on the mask where its
    // luminance / 255 exceeds the threshold, or without a mask anywhere inside the image.
    bool HitTest(int index, const Core::C2DPoint& point, float threshold,
                 const Core::C2DPoint& origin) const;
    // True only when both elements exist and show the same native image.
    bool HasSameImage(int first, int second) const;

    int GetCount() const { return elements.count; }
    // The element, kept by the catalog; null for an empty element or an index outside the list.
    const CImageElement* GetElement(int index) const;

protected:
    Core::TDynamicVector<CImageElement*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>
        elements;
};

} // namespace Graphics
} // namespace Orvex
