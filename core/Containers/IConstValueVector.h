#pragma once

#include "core/Containers/IConstCount.h"

namespace Orvex::Containers
{

// Read-only vector of values. Callers keep to 0 <= index < GetCount(); nothing is checked. When T
// is a reference, the item is the implementation's own object (no copy), valid while the vector
// and its owner live.
template <class T> class IConstValueVector : public virtual IConstCount
{
public:
    virtual T GetValueAt(int index) const = 0;
};

} // namespace Orvex::Containers
