/*
 * Presents a native bitmap context, held through a shared record, as a bitmap with size, depth,
 * pixels, images and drawing surfaces. Queries read the record's context afresh, so they follow a
 * change of handle at once. Pixel iterators and surfaces are chosen by depth. The destructor and
 * SetSystemHandle both go through LeaveRecord, which decides whether the pixel memory goes too.
 */
#include "graphics/CBitmap.h"

#include <cstdlib>
#include <cstring>

#include "graphics/BitmapContext.h"
#include "graphics/CBitmapSurface.h"
#include "graphics/CDIB16BGRIterator.h"
#include "graphics/CDIB24BGRIterator.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CDIB8MonoIterator.h"
#include "graphics/CSharedBitmapRecord.h"
#include "graphics/CSharedImage.h"
#include "graphics/TDIBPixelAccess.h"

namespace Orvex::Graphics
{

namespace
{

// Bytes per row of a context of the given depth, as Clear counts them.
size_t GetClearRowSize(int bitsPerPixel, int width)
{
    // Rows are padded as the pixel iterators expect. A width of 5 gives 8 bytes at 8 bits, 12 at
    // 16 bits, 16 at 24 bits and 20 at 32 bits; an unknown depth gives 0, so Clear writes nothing.
    const size_t columns = static_cast<size_t>(width);
    switch (bitsPerPixel)
    {
    case 8:
        return (columns + 3) / 4 * 4;
    case 16:
        return 2 * (columns + (columns & 1));
    case 24:
        return (3 * columns + 3) / 4 * 4;
    case 32:
        return 4 * columns;
    default:
        return 0;
    }
}

IRGBPixelAccess* MakePixelAccess(unsigned char* data, const Core::C2DSize& size, int bitsPerPixel)
{
    if (!data)
    {
        return nullptr;
    }
    switch (bitsPerPixel)
    {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(data, size.width, size.height);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(data, size.width, size.height);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(data, size.width, size.height);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(data, size.width, size.height);
    default:
        return nullptr;
    }
}

IDrawSurface* MakeDrawSurface(CGContextRef context)
{
    if (!AsBitmapContext(context))
    {
        return nullptr;
    }
    // The surface owns the reference taken here.
    CFRetain(context);
    IDrawSurface* surface = CreateBitmapContextSurface(context);
    if (!surface)
    {
        // The factory leaves the reference alone when it answers null, so the one taken above is
        // given back here.
        CFRelease(context);
    }
    return surface;
}

} // namespace

CBitmap::CBitmap(CGContextRef context) : record(new CSharedBitmapRecord(context)) {}

CBitmap::CBitmap(CSharedBitmapRecord* sharedRecord) : record(sharedRecord)
{
    // The record already has a holder; without a share of its own, this bitmap's LeaveRecord would
    // give up that holder's.
    record->AddShare();
}

CBitmap::~CBitmap()
{
    LeaveRecord();
}

void CBitmap::LeaveRecord()
{
    // The only holder owns the pixel memory that CreateBitmapContext allocated.
    if (record->shareCount == 1)
    {
        // Freed before Release, because the address is read from the context and the last Release
        // drops it. Without a context the address is null and free does nothing.
        std::free(GetBitmapContextData(record->context));
    }
    record->Release();
    record = nullptr;
}

CGContextRef CBitmap::GetSystemHandle() const
{
    return record->context;
}

Core::C2DSize CBitmap::GetSize() const
{
    return GetBitmapContextSize(record->context);
}

int CBitmap::GetBitsPerPixel() const
{
    return GetBitmapContextBitsPerPixel(record->context);
}

const unsigned char* CBitmap::GetData() const
{
    return GetBitmapContextData(record->context);
}

unsigned char* CBitmap::GetData()
{
    return GetBitmapContextData(record->context);
}

IDrawSurface* CBitmap::CreateDrawSurface() const
{
    return MakeDrawSurface(record->context);
}

IDrawSurface* CBitmap::CreateDrawSurface()
{
    return MakeDrawSurface(record->context);
}

void CBitmap::Clear()
{
    unsigned char* data = GetData();
    if (!data)
    {
        return;
    }
    const Core::C2DSize size = GetSize();
    const size_t rowSize =
        GetClearRowSize(GetBitmapContextBitsPerPixel(record->context), size.width);
    std::memset(data, 0, rowSize * static_cast<size_t>(size.height));
}

ISharedImage* CBitmap::CreateImage() const
{
    return new CSharedImage(record->CreateImage());
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() const
{
    return MakePixelAccess(GetBitmapContextData(record->context), GetSize(),
                           GetBitmapContextBitsPerPixel(record->context));
}

IRGBPixelAccess* CBitmap::CreatePixelAccess()
{
    return MakePixelAccess(GetData(), GetSize(), GetBitmapContextBitsPerPixel(record->context));
}

void CBitmap::SetSystemHandle(CGContextRef context)
{
    // The old record is left first, so the argument must not be a context that this bitmap alone
    // holds: its pixels would already be freed.
    LeaveRecord();
    record = new CSharedBitmapRecord(context);
}

void CBitmap::Resize(const Core::C2DSize& size)
{
    const Core::C2DSize current = GetSize();
    const bool differs = size.width != current.width || size.height != current.height;
    if (differs && size.width > 0 && size.height > 0)
    {
        // The new context is made before SetSystemHandle runs, so the depth is still read from the
        // old one. The call is virtual: CDIBBitmap answers a remembered depth when it has no
        // context, while a plain bitmap answers 0 and gets none.
        SetSystemHandle(CreateTopDownBitmapContext(size, GetBitsPerPixel()));
    }
    else
    {
        SetSystemHandle(nullptr);
    }
}

} // namespace Orvex::Graphics
