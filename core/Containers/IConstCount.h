#pragma once

namespace Orvex::Containers
{

// Anything that has a number of elements. Read-only; callable from any thread that may read the
// owner.
class IConstCount
{
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

} // namespace Orvex::Containers
