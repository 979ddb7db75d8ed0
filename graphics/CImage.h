#pragma once

#include "core/Core/CEventProvider.h"
#include "graphics/IImage.h"

namespace Orvex
{
namespace Graphics
{

// The one record per native image in use; every image on it holds one share. It keeps the
// reference its creator handed over; the last share releases the native image and deletes the
// record. The count is not atomic (one thread at a time).
struct CSharedImageRecord
{
    // One share; the native image (null allowed) is adopted, not retained again.
    explicit CSharedImageRecord(CGImageRef nativeImage);

    CSharedImageRecord(const CSharedImageRecord&) = delete;
    CSharedImageRecord& operator=(const CSharedImageRecord&) = delete;

    void AddShare();
    // Drops one share; the last releases the native image and deletes the record.
    void Release();

    // Notified after every change of the count; nothing in the system listens to it.
    Core::CEventProvider shareCountChanged;
    CGImageRef image;
    int shareCount;

private:
    ~CSharedImageRecord() = default;
};

// An image over one shared record.
class CImage : public virtual IImage
{
public:
    // A record of its own holding the native image (adopted, null allowed).
    explicit CImage(CGImageRef image);
    // One more share of the record.
    explicit CImage(CSharedImageRecord& sharedRecord);
    // Leaves the record.
    ~CImage() override;

    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    CGImageRef GetSystemHandle() const override;
    CGImageRef GetSystemHandle() override;
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;

protected:
    CSharedImageRecord& GetRecord() const { return *record; }

private:
    void ReleaseRecord();

    CSharedImageRecord* record;
};

} // namespace Graphics
} // namespace Orvex
