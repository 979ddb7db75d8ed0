#pragma once

namespace Orvex::Core
{

// Holds one member of type M for a derived class, so that the member is built before the
// derived class's other bases and destroyed after them. The tag tells apart two holders of the
// same type in one class.
template <class M, int Tag = 0> class THolder
{
public:
    THolder() = default;
    virtual ~THolder() = default;

    THolder(const THolder&) = delete;
    THolder& operator=(const THolder&) = delete;

protected:
    M held;
};

} // namespace Orvex::Core
