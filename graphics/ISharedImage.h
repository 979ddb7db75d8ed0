#pragma once

#include "graphics/IImage.h"

namespace Orvex
{
namespace Graphics
{

// An image whose native image several holders share by count; the last holder to go releases
// it. The count is not atomic: shares of one image are made and deleted on one thread at a time.
class ISharedImage : public virtual IImage
{
public:
    // A new share of the same native image, owned by the caller.
    virtual ISharedImage* Share() const = 0;
    virtual ISharedImage* Share() = 0;
    // The number of images on the same native image.
    virtual int GetShareCount() const = 0;
};

} // namespace Graphics
} // namespace Orvex
