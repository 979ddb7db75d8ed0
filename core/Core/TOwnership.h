#pragma once

#include "core/Core/IVoid.h"

namespace Orvex
{
namespace Core
{

// A pointer that either owns or borrows its object. The owned flag is an int: 1 means owned
// (the holder deletes the object through its virtual destructor when the holder is destroyed or
// given another object), any other value borrowed. A holder is not copied: two owners of one
// object would delete it twice. A holder is used by one thread at a time.
template <class T> class TOwnership : public virtual IVoid
{
public:
    explicit TOwnership(T* object = nullptr, int owned = 0) : object(object), owned(owned) {}

    ~TOwnership() override
    {
        DeleteOwned();
        object = nullptr;
        owned = 1;
    }

    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;

    void* GetObject() override { return const_cast<void*>(static_cast<const void*>(object)); }
    const void* GetConstObject() const override { return object; }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    int GetOwned() const { return owned; }
    bool IsOwned() const { return owned == 1; }
    // Changes only the flag: the object stays.
    void SetOwned(int newOwned) { owned = newOwned; }

    // Holds another object; the previous one is deleted when it was owned and is not the new one.
    void Set(T* newObject, int newOwned)
    {
        if (newObject != object)
        {
            DeleteOwned();
        }
        object = newObject;
        owned = newOwned;
    }

    // Hands the object to the caller, who then decides its fate; the holder keeps nothing.
    T* Detach()
    {
        T* detached = object;
        object = nullptr;
        owned = 0;
        return detached;
    }

private:
    void DeleteOwned()
    {
        if (owned == 1 && object != nullptr)
        {
            delete object;
        }
    }

    T* object;
    int owned;
};

} // namespace Core
} // namespace Orvex
