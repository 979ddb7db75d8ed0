#pragma once

namespace Orvex
{
namespace Runtime
{

// The run-time description of a type: its name and its id (a GUID string). Instances live as
// long as the module; callable from any thread.
class IRTTypeInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetId() const = 0;
    virtual ~IRTTypeInfo() {}
};

} // namespace Runtime
} // namespace Orvex
