#pragma once

namespace Orvex
{
namespace Core
{

// Something that recomputes what it shows from its sources when asked (also used as the target
// of change listeners). Called on the thread that owns the object.
class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() {}
};

} // namespace Core
} // namespace Orvex
