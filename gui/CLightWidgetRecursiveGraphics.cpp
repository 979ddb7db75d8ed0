// CLightWidget::CRecursiveGraphics: what a host paints for a light widget and its subtree.

#include "gui/CLightWidget.h"

#include "gui/CPaintWatch.h"

#include "graphics/CColor.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CSimple2DRegion.h"
#include "graphics/IDrawSurface.h"

#include <climits>

namespace Orvex
{
namespace GUI
{

namespace
{

// The integer part of opacity x 255 + 0.5 (product in single, sum in double precision). An
// opacity so large that the result leaves the int range counts as the largest int.
int AlphaOf(float opacity)
{
    const double scaled = static_cast<double>(opacity * 255.0f) + 0.5;
    if (!(scaled < static_cast<double>(INT_MAX)))
    {
        return INT_MAX;
    }
    if (!(scaled > static_cast<double>(INT_MIN)))
    {
        return INT_MIN;
    }
    return static_cast<int>(scaled);
}

// The focus ring: the platform's focus blue, 2 pixels wide along the inside of the frame (inside,
// so that it needs no room beside the widget and never covers a neighbour).
const Graphics::CColor kFocusRingColor(0x3b, 0x85, 0xf2);
const int kFocusRingWidth = 2;

void DrawFocusRing(Graphics::IDrawSurface& surface, const Core::C2DPoint& size)
{
    const int w = size.x;
    const int h = size.y;
    const int edge = kFocusRingWidth;
    surface.SetFillColor(kFocusRingColor);
    surface.FillRectangle(Core::C2DRectangle(0, 0, w, edge));
    surface.FillRectangle(Core::C2DRectangle(0, h - edge, w, edge));
    surface.FillRectangle(Core::C2DRectangle(0, edge, edge, h - 2 * edge));
    surface.FillRectangle(Core::C2DRectangle(w - edge, edge, edge, h - 2 * edge));
}

// The byte given to the surface: an alpha beyond 0-255 (an opacity outside 0-1, which is
// stored unclamped) draws as fully opaque or fully transparent instead of wrapping around.
unsigned char AlphaByte(int alpha)
{
    return static_cast<unsigned char>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
}

} // namespace

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner)
    : owner(owner), redrawAreaListener(this, &CRecursiveGraphics::OnOwnerRedrawArea),
      buffered(false), cachedBitmap(nullptr), needsRepaint(true)
{
    owner.redrawArea.AddListener(&redrawAreaListener);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
    owner.redrawArea.RemoveListener(&redrawAreaListener);
    DeleteCachedBitmap();
}

void CLightWidget::CRecursiveGraphics::OnOwnerRedrawArea(const Core::C2DRectangle& rect)
{
    needsRepaint = true;
    redraw.Notify(rect);
}

void CLightWidget::CRecursiveGraphics::DeleteCachedBitmap()
{
    delete cachedBitmap;
    cachedBitmap = nullptr;
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface,
                                            const Graphics::ISimple2DRegion* region)
{
    if (!owner.IsVisible())
    {
        return;
    }
    const Core::C2DPoint size = owner.GetSize();
    const Core::C2DRectangle whole(0, 0, size.x, size.y);
    Graphics::CSimple2DRegion* temporary = nullptr;
    if (region == nullptr || buffered)
    {
        temporary = new Graphics::CSimple2DRegion(whole);
    }
    const Graphics::ISimple2DRegion& treeRegion = temporary ? *temporary : *region;

    surface.SaveState();
    surface.ClipToRect(region ? region->GetBounds() : temporary->GetBounds());
    const int alpha = AlphaOf(owner.opacity);
    if (!buffered && alpha == 255)
    {
        DrawTree(surface, treeRegion);
    }
    else
    {
        const Core::C2DSize bitmapSize(size.x, size.y);
        if (cachedBitmap != nullptr)
        {
            const Core::C2DSize cachedSize = cachedBitmap->GetSize();
            if (cachedSize.width != bitmapSize.width || cachedSize.height != bitmapSize.height)
            {
                DeleteCachedBitmap();
            }
        }
        if (cachedBitmap == nullptr)
        {
            cachedBitmap = new Graphics::CDIBBitmap(bitmapSize, 32);
            needsRepaint = true;
        }
        const bool transparent = owner.IsTransparent();
        if (needsRepaint || !buffered)
        {
            if (transparent)
            {
                cachedBitmap->Clear();
            }
            // Without a surface the bitmap keeps what it holds and is still copied.
            if (Graphics::IDrawSurface* bitmapSurface = cachedBitmap->CreateDrawSurface())
            {
                DrawTree(*bitmapSurface, treeRegion);
                delete bitmapSurface;
                needsRepaint = false;
            }
        }
        Core::C2DRectangle dest = whole;
        if (region)
        {
            dest = region->GetIntersectionBounds(dest);
        }
        const Core::C2DPoint origin(dest.x, dest.y);
        const Core::C2DSize extent(dest.width, dest.height);
        if (transparent)
        {
            surface.DrawBitmapWithAlpha(*cachedBitmap, origin, origin, extent, AlphaByte(alpha));
        }
        else
        {
            surface.DrawBitmap(*cachedBitmap, origin, origin, extent);
        }
    }
    delete temporary;
    surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawTree(Graphics::IDrawSurface& surface,
                                                const Graphics::ISimple2DRegion& region)
{
    // The watch of the view that hosts the tree: each widget drawn is checked, and once a frame
    // has taken too long nothing more of it is drawn.
    CPaintWatch* const watch = CPaintWatch::Current();
    if (watch != nullptr && !watch->Check())
    {
        return;
    }
    Containers::I2WaysIterator<ILightWidget>* it = owner.CreateChildIterator();
    if (Graphics::I2DGraphics* content = owner.GetContentGraphics())
    {
        content->Draw(surface, &region);
    }
    for (it->First(); !it->IsDone(); it->Next())
    {
        ILightWidget* child = it->GetCurrent();
        if (!child->IsVisible())
        {
            continue;
        }
        if (watch != nullptr && !watch->Check())
        {
            break;
        }
        Graphics::ISimple2DRegion* childRegion = region.Clone();
        if (childRegion == nullptr)
        {
            continue;
        }
        const Core::C2DPoint at = child->GetPosition();
        const Core::C2DPoint childSize = child->GetSize();
        childRegion->Offset(Core::C2DPoint(-at.x, -at.y));
        childRegion->IntersectWithRectangle(Core::C2DRectangle(0, 0, childSize.x, childSize.y));
        if (!childRegion->IsEmpty())
        {
            surface.Translate(at);
            child->GetRecursiveGraphics()->Draw(surface, childRegion);
            surface.Translate(Core::C2DPoint(-at.x, -at.y));
        }
        delete childRegion;
    }
    delete it;
    if (owner.HasFocus() && owner.DrawsFocusRing())
    {
        DrawFocusRing(surface, owner.GetSize());
    }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point) const
{
    const Graphics::I2DGraphics* content = owner.GetConstContentGraphics();
    if (content != nullptr && content->HitTest(point))
    {
        return true;
    }
    Containers::I2WaysIterator<ILightWidget>* it = owner.CreateChildIterator();
    bool hit = false;
    for (it->First(); !hit && !it->IsDone(); it->Next())
    {
        ILightWidget* child = it->GetCurrent();
        const Core::C2DPoint at = child->GetPosition();
        hit =
            child->GetRecursiveGraphics()->HitTest(Core::C2DPoint(point.x - at.x, point.y - at.y));
    }
    delete it;
    return hit;
}

Core::TIArgEventProvider<const Core::C2DRectangle&>&
CLightWidget::CRecursiveGraphics::GetRedrawEventProvider()
{
    return redraw;
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const
{
    const Graphics::I2DGraphics* content = owner.GetConstContentGraphics();
    return content == nullptr || content->IsTransparent();
}

void CLightWidget::CRecursiveGraphics::SetSize(const Core::C2DPoint& size)
{
    owner.SetSize(size);
}

Core::C2DPoint CLightWidget::CRecursiveGraphics::GetSize() const
{
    return owner.GetSize();
}

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEventProvider()
{
    return owner.GetSizeChangedEventProvider();
}

} // namespace GUI
} // namespace Orvex
