#pragma once

#include "core/Containers/IConstVector.h"

namespace Orvex::Containers
{

// Two borrowed vectors seen as one: the first's elements, then the second's. The sources are
// asked at every access (a change in their counts is seen at once) and must outlive the mux.
// Callers keep to 0 <= index < GetCount(). Takes no lock: as thread-safe as its sources.
template <class T, class V> class TConstVectorMux : public virtual IConstVector<T>
{
public:
    TConstVectorMux(V* first, V* second) : first(first), second(second) {}

    int GetCount() const override { return first->GetCount() + second->GetCount(); }

    const T& GetAt(int index) const override
    {
        const int firstCount = first->GetCount();
        if (index < firstCount)
        {
            return first->GetAt(index);
        }
        return second->GetAt(index - firstCount);
    }

    virtual void Swap()
    {
        const V* kept = first;
        first = second;
        second = kept;
    }

protected:
    const V* first;
    const V* second;
};

} // namespace Orvex::Containers
