#pragma once

#include "core/Containers/IConstValueVector.h"

namespace Orvex::Containers
{

// Two borrowed value vectors seen as one: the first's values, then the second's. The sources
// are asked at every access and must outlive the mux. Callers keep to
// 0 <= index < GetCount(). Takes no lock.
template <class T, class V = IConstValueVector<T>>
class TConstValueVectorMux : public virtual IConstValueVector<T>
{
public:
    TConstValueVectorMux(const V* first, const V* second) : first(first), second(second) {}

    int GetCount() const override { return first->GetCount() + second->GetCount(); }

    T GetValueAt(int index) const override
    {
        const int firstCount = first->GetCount();
        if (index < firstCount)
        {
            return first->GetValueAt(index);
        }
        return second->GetValueAt(index - firstCount);
    }

private:
    const V* first;
    const V* second;
};

} // namespace Orvex::Containers
