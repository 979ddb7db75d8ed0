#pragma once

namespace Orvex
{
namespace Containers
{

// A forward cursor over a container's values. A new cursor has no current element until First.
// The caller deletes an iterator it was given; the container must outlive it and stay unchanged
// while it is walked. Used on the thread that owns the container.
template <class T> class IConstValueIterator
{
public:
    // No current element.
    virtual bool IsDone() const = 0;
    // Forgets the position: no current element until First.
    virtual void Reset() = 0;
    // Moves to the first element, or to none when the container is empty.
    virtual void First() = 0;
    // Moves to the following element, or to none after the last.
    virtual void Next() = 0;
    // The current element; only called when not done.
    virtual T GetCurrent() const = 0;
    virtual ~IConstValueIterator() = default;
};

} // namespace Containers
} // namespace Orvex
