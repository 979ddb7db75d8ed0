#pragma once

#include "core/Containers/IConstValueIterator.h"

namespace Orvex
{
namespace Containers
{

// Presents the key of a map entry; a CCharString key (or anything with GetString) as its text.
template <class T, class Pair> struct TStdPairFirstValueAccess
{
    static T Get(const Pair& entry) { return entry.first.GetString(); }
};

// An IConstValueIterator over a standard container, walked in the container's own order (bucket
// by bucket for a hash container); each element is presented through Access::Get. A new
// iterator has no current element until First.
template <class T, class Container, class Access>
class TStdConstValueIterator : public virtual IConstValueIterator<T>
{
public:
    explicit TStdConstValueIterator(const Container& container)
        : container(container), current(container.end())
    {
    }

    bool IsDone() const override { return current == container.end(); }
    void Reset() override { current = container.end(); }
    void First() override { current = container.begin(); }
    void Next() override
    {
        if (current != container.end())
            ++current;
    }
    T GetCurrent() const override { return Access::Get(*current); }

private:
    const Container& container;
    typename Container::const_iterator current;
};

} // namespace Containers
} // namespace Orvex
