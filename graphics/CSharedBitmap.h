#pragma once

#include "graphics/CBitmap.h"
#include "graphics/ISharedBitmap.h"

namespace Orvex::Graphics
{

// A bitmap whose record can be shared: CreateShare makes another bitmap on the same pixels.
class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
    // Adopts the caller's reference to the context (null allowed) in a new record.
    explicit CSharedBitmap(CGContextRef context);
    ~CSharedBitmap() override;

    ISharedBitmap* CreateShare() const override;
    ISharedBitmap* CreateShare() override;
    int GetShareCount() const override;

protected:
    explicit CSharedBitmap(CSharedBitmapRecord* sharedRecord);
};

} // namespace Orvex::Graphics
