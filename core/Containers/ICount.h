#pragma once

#include "core/Containers/IConstCount.h"

namespace Orvex::Containers
{

// Write side of an element count: resizing a collection.
class ICount : public virtual IConstCount
{
public:
    virtual void SetCount(int count) = 0;
};

} // namespace Orvex::Containers
