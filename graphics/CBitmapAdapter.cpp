/*
 * Shows a context held by someone else as a bitmap; Detach empties the record, so the destructor
 * finds no pixel memory to free.
 */
#include "graphics/CBitmapAdapter.h"

#include "graphics/CSharedBitmapRecord.h"

namespace Orvex::Graphics
{

CBitmapAdapter::CBitmapAdapter(CGContextRef context) : CBitmap(context) {}

CBitmapAdapter::~CBitmapAdapter() {}

CGContextRef CBitmapAdapter::Detach()
{
    CGContextRef context = GetRecord()->context;
    GetRecord()->context = nullptr;
    return context;
}

} // namespace Orvex::Graphics
