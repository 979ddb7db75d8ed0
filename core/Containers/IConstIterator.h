#pragma once

namespace Orvex
{
namespace Containers
{

// A forward cursor over a list whose elements are seen as T. GoToFirst moves to the first
// element (or to the end of an empty list); GetCurrent is only called while not at the end. The
// list must outlive the iterator and stay unchanged while it is walked. Used on the thread that
// owns the list.
template <class T> class IConstIterator
{
public:
    virtual bool IsEnd() const = 0;
    virtual void GoToEnd() = 0;
    virtual void GoToFirst() = 0;
    virtual void GoToNext() = 0;
    virtual const T& GetCurrent() const = 0;
    virtual ~IConstIterator() {}
};

} // namespace Containers
} // namespace Orvex
