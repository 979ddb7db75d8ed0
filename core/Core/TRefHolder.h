#pragma once

#include <utility>

namespace Orvex
{
namespace Core
{

// Holds one T by value, built from the holder's constructor arguments, so that a class can own
// an object that must exist before its other bases are built: it puts the holder first among its
// bases. Index tells apart several holders of the same type. The object goes with the holder.
template <class T, int Index> class TRefHolder
{
public:
    template <class... A>
    explicit TRefHolder(A&&... arguments) : held(std::forward<A>(arguments)...)
    {
    }
    virtual ~TRefHolder() {}

    TRefHolder(const TRefHolder&) = delete;
    TRefHolder& operator=(const TRefHolder&) = delete;

    T& GetHeld() { return held; }
    const T& GetHeld() const { return held; }

protected:
    T held;
};

} // namespace Core
} // namespace Orvex
