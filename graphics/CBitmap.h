#pragma once

#include "graphics/IBitmap.h"

namespace Orvex::Graphics
{

struct CSharedBitmapRecord;

// A bitmap over one shared record. The rest of the system creates only the derived classes.
// The pixel memory made by CreateBitmapContext belongs to whoever drops the record's last share:
// a bitmap that was the only holder frees it when it is destroyed or given another context.
class CBitmap : public virtual IBitmap
{
public:
    CGContextRef GetSystemHandle() const override;
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    const unsigned char* GetData() const override;
    unsigned char* GetData() override;
    IDrawSurface* CreateDrawSurface() const override;
    IDrawSurface* CreateDrawSurface() override;
    void Clear() override;
    ISharedImage* CreateImage() const override;
    IRGBPixelAccess* CreatePixelAccess() const override;
    IRGBPixelAccess* CreatePixelAccess() override;
    ~CBitmap() override;

    // Leaves the current record (its last share releases the old context) and adopts the
    // caller's reference to the new context, null allowed, in a record of its own.
    virtual void SetSystemHandle(CGContextRef context);

    // A fresh zero-filled context of the same depth when the size differs and both sides are
    // positive; otherwise (the current size included) no context at all.
    void Resize(const Core::C2DSize& size);

    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

protected:
    // Holds the context (adopted, null allowed) in a new record with one share.
    explicit CBitmap(CGContextRef context);
    // Joins an existing record: one more share.
    explicit CBitmap(CSharedBitmapRecord* sharedRecord);

    CSharedBitmapRecord* GetRecord() const { return record; }

private:
    void LeaveRecord();

    CSharedBitmapRecord* record;
};

} // namespace Orvex::Graphics
