#pragma once

#include "core/Containers/I2WaysIterator.h"

#include <utility>

namespace Orvex
{
namespace Containers
{

// An IIterator over a standard container (any container with forward iterators, walked in its
// own order: bucket by bucket for a hash container); each element is turned into the T* presented
// by Converter::Convert. Container may be a const type, with T a const type too. A new iterator
// has no current element until First. The container must outlive the iterator and stay unchanged
// while it is walked.
template <class T, class Container, class Converter>
class TStdIterator : public virtual IIterator<T>
{
public:
    explicit TStdIterator(Container& container) : container(container), current(container.end()) {}

    bool IsDone() const override { return current == container.end(); }
    void Reset() override { current = container.end(); }
    void First() override { current = container.begin(); }
    void Next() override
    {
        if (current != container.end())
            ++current;
    }
    T* GetCurrent() const override { return IsDone() ? nullptr : Converter::Convert(*current); }

private:
    Container& container;
    decltype(std::declval<Container&>().begin()) current;
};

} // namespace Containers
} // namespace Orvex
