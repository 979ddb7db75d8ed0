#pragma once

#include "core/Core/IDestroy.h"

namespace Orvex
{
namespace CoreUtilities
{

// Lets an owner that keeps a list of IDestroy pointers own an object of any class: destroying
// the adapter deletes the object through its virtual destructor (nothing for null). The adapter
// is not copied, so the object is deleted once. Used on the thread that owns the object.
template <class T> class TDestroyAdapter : public virtual Core::IDestroy
{
public:
    explicit TDestroyAdapter(T* object) : object(object) {}
    ~TDestroyAdapter() override
    {
        if (object != nullptr)
        {
            delete object;
        }
    }

    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;

    T* GetObject() const { return object; }

private:
    T* object;
};

} // namespace CoreUtilities
} // namespace Orvex
