#pragma once

#include "core/Core/IValueChangedEventProvider.h"

namespace Orvex
{
namespace Core
{

// An observable value, read side. T may be a reference type (a curve or a surface), which then
// stays valid until the value changes.
template <class T> class TIConstValue : public virtual IValueChangedEventProvider
{
public:
    virtual T GetValue() const = 0;
};

} // namespace Core
} // namespace Orvex
