#pragma once

#include "core/Containers/IConstVector.h"

namespace Orvex::Containers
{

// Writable vector of elements: the same elements as GetAt, reached for writing. Callers keep to
// 0 <= index < GetCount(); nothing is checked.
template <class T> class IVector : public virtual IConstVector<T>
{
public:
    virtual T& GetMutableAt(int index) = 0;
};

} // namespace Orvex::Containers
