#pragma once

#include "core/Core/IConstEnable.h"

namespace Orvex
{
namespace Core
{

// The writable face of IConstEnable: SetEnabled stores the state and notifies the enable-changed
// provider only when the state changes; setting the current state again does nothing.
class IEnable : public virtual IConstEnable
{
public:
    ~IEnable() override {}
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace Core
} // namespace Orvex
