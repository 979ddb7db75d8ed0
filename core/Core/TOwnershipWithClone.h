#pragma once

#include "core/Core/TOwnership.h"

namespace Orvex
{
namespace Core
{

// An owned-or-borrowed holder of a clonable object (a curve, surface or constant): copying the
// holder clones the held object and owns the clone, so copies never share what they delete.
// T must offer `Clone() const` returning a new object that the caller owns.
template <class T> class TOwnershipWithClone : public TOwnership<T>
{
public:
    explicit TOwnershipWithClone(T* object = nullptr, int owned = 0) : TOwnership<T>(object, owned)
    {
    }

    TOwnershipWithClone(const TOwnershipWithClone& other)
        : TOwnership<T>(CloneOf(other), other.Get() != nullptr ? 1 : 0)
    {
    }

    TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
    {
        if (this != &other)
        {
            this->Set(CloneOf(other), other.Get() != nullptr ? 1 : 0);
        }
        return *this;
    }

private:
    static T* CloneOf(const TOwnershipWithClone& other)
    {
        return other.Get() != nullptr ? other.Get()->Clone() : nullptr;
    }
};

} // namespace Core
} // namespace Orvex
