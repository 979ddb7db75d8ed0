#pragma once

#include "core/Containers/I2WaysIterator.h"

namespace Orvex
{
namespace Containers
{

// An I2WaysIterator over a standard list (any container with bidirectional iterators); each
// element is turned into the T* presented by Converter::Convert. A new iterator stands on the
// first element.
template <class T, class List, class Converter>
class TStd2WaysIterator : public virtual I2WaysIterator<T>
{
public:
    explicit TStd2WaysIterator(List& list) : list(list), current(list.begin()) {}

    bool IsDone() const override { return current == list.end(); }
    void Reset() override { First(); }
    void First() override { current = list.begin(); }
    void Next() override
    {
        if (current != list.end())
            ++current;
    }
    T* GetCurrent() const override { return IsDone() ? nullptr : Converter::Convert(*current); }

    void Last() override
    {
        current = list.end();
        if (current != list.begin())
            --current;
    }
    void Previous() override
    {
        if (current == list.end())
            return;
        if (current == list.begin())
            current = list.end();
        else
            --current;
    }

private:
    List& list;
    typename List::iterator current;
};

} // namespace Containers
} // namespace Orvex
