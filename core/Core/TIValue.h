#pragma once

#include "core/Core/TIConstValue.h"

namespace Orvex
{
namespace Core
{

// An observable value that its clients may write.
template <class T> class TIValue : public virtual TIConstValue<T>
{
public:
    virtual void SetValue(T value) = 0;
};

} // namespace Core
} // namespace Orvex
