#pragma once

namespace Orvex
{
namespace Core
{

// Lets an owner destroy objects of any type through one pointer type.
class IDestroy
{
public:
    virtual ~IDestroy() {}
};

} // namespace Core
} // namespace Orvex
