#pragma once

#include <cstddef>
#include <functional>

namespace Orvex::DataModel
{

// How a capture-value wrapper reaches the property of its object: a member function of T or of
// any base of T, virtual bases included (a plain pointer to a member of T cannot name a member
// declared in a virtual base). A getter may return anything convertible to V; a setter may take
// anything W converts to and return anything. Null gives an empty accessor.

template <class T, class V> class TCaptureValueGetter
{
public:
    TCaptureValueGetter(std::nullptr_t) {}

    template <class G, class R> TCaptureValueGetter(R (G::*member)() const)
    {
        if (member)
        {
            call = [member](const T& object) -> V { return (object.*member)(); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(call); }
    V operator()(const T& object) const { return call(object); }

private:
    std::function<V(const T&)> call;
};

template <class T, class W> class TCaptureValueSetter
{
public:
    TCaptureValueSetter(std::nullptr_t) {}

    template <class G, class R, class A> TCaptureValueSetter(R (G::*member)(A))
    {
        if (member)
        {
            call = [member](T& object, W value) { (object.*member)(value); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(call); }
    void operator()(T& object, W value) const { call(object, value); }

private:
    std::function<void(T&, W)> call;
};

template <class T> class TCaptureValueMethod
{
public:
    TCaptureValueMethod(std::nullptr_t) {}

    template <class G, class R> TCaptureValueMethod(R (G::*member)())
    {
        if (member)
        {
            call = [member](T& object) { (object.*member)(); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(call); }
    void operator()(T& object) const { call(object); }

private:
    std::function<void(T&)> call;
};

} // namespace Orvex::DataModel
