#pragma once

#include "core/Containers/IConstIterator.h"

namespace Orvex
{
namespace Containers
{

// Presents a list of pointers as references to what they point to.
template <class T> struct TPointerToRefConverter
{
    static const T& Convert(const T* const& element) { return *element; }
};

// An IConstIterator over a standard list (any container with forward iterators); each element is
// turned into what the iterator presents by Converter::Convert. A new iterator starts at the
// first element.
template <class T, class List, class Converter>
class TStdConstIterator : public virtual IConstIterator<T>
{
public:
    explicit TStdConstIterator(const List& list)
        : list(list), end(list.end()), current(list.begin())
    {
    }

    bool IsEnd() const override { return current == end; }
    void GoToEnd() override { current = end; }
    void GoToFirst() override { current = list.begin(); }
    void GoToNext() override
    {
        if (current != end)
        {
            ++current;
        }
    }
    const T& GetCurrent() const override { return Converter::Convert(*current); }

private:
    const List& list;
    typename List::const_iterator end;
    typename List::const_iterator current;
};

} // namespace Containers
} // namespace Orvex
