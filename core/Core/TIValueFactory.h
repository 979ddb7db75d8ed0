#pragma once

#include "core/Core/TIConstValueFactory.h"

namespace Orvex
{
namespace Core
{

// A value factory whose value its clients may replace; the holder keeps its own copy.
template <class T> class TIValueFactory : public virtual TIConstValueFactory<T>
{
public:
    virtual void SetValue(T value) = 0;
};

} // namespace Core
} // namespace Orvex
