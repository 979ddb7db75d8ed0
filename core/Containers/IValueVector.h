#pragma once

#include "core/Containers/IConstValueVector.h"

namespace Orvex::Containers
{

// Writable vector of values. Callers keep to 0 <= index < GetCount() unless the implementation
// says otherwise.
template <class T> class IValueVector : public virtual IConstValueVector<T>
{
public:
    virtual void SetValueAt(int index, T value) = 0;
};

} // namespace Orvex::Containers
