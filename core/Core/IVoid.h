#pragma once

#include "core/Core/IDestroy.h"

namespace Orvex
{
namespace Core
{

// A holder that hands out its object as an untyped pointer (null allowed); the holder says
// whether destroying it destroys the object.
class IVoid : public virtual IDestroy
{
public:
    ~IVoid() override {}
    virtual void* GetObject() = 0;
    virtual const void* GetConstObject() const = 0;
};

} // namespace Core
} // namespace Orvex
