#pragma once

namespace Orvex
{
namespace Containers
{

// A cursor over a container's elements seen as T*. First moves to the first element; while
// IsDone is false GetCurrent answers the current element; Next after the last element ends the
// walk. Reset starts the walk again. The container must outlive the iterator and stay unchanged
// while it is walked; the caller deletes an iterator an operation created for it.
template <class T> class IIterator
{
public:
    virtual bool IsDone() const = 0;
    virtual void Reset() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual T* GetCurrent() const = 0;
    virtual ~IIterator() {}
};

// The backward half of a two-way walk: Last moves to the last element; Previous from the first
// element ends the walk.
template <class T> class TIConst2WaysIterator
{
public:
    virtual void Last() = 0;
    virtual void Previous() = 0;
    virtual ~TIConst2WaysIterator() {}
};

template <class T>
class I2WaysIterator : public virtual IIterator<T>, public virtual TIConst2WaysIterator<T>
{
};

} // namespace Containers
} // namespace Orvex
