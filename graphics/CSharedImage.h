#pragma once

#include "graphics/CImage.h"
#include "graphics/ISharedImage.h"

namespace Orvex
{
namespace Graphics
{

// The shareable image that bitmaps and the image loader make.
class CSharedImage : public CImage, public virtual ISharedImage
{
public:
    // A new record holding the native image, taken over (not retained again); null allowed.
    explicit CSharedImage(CGImageRef image);
    // One more share of an existing record.
    explicit CSharedImage(CSharedImageRecord& sharedRecord);

    ISharedImage* Share() const override;
    ISharedImage* Share() override;
    int GetShareCount() const override;
};

} // namespace Graphics
} // namespace Orvex
