#pragma once

#include "core/Containers/IConstCount.h"

namespace Orvex::Containers
{

// Read-only vector of elements held by the implementation. Callers keep to
// 0 <= index < GetCount(); nothing is checked. The element stays with the vector.
template <class T> class IConstVector : public virtual IConstCount
{
public:
    virtual const T& GetAt(int index) const = 0;
};

} // namespace Orvex::Containers
