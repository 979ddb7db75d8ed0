#pragma once

namespace Orvex::DataModel
{

// A proxy's publishing step: UpdateValue announces a value change that is pending, on the
// caller's thread, through the proxy's value-changed provider. Implemented by the timer proxies
// and the multi-thread proxies.
class IProxyValueUpdate
{
public:
    virtual void UpdateValue() = 0;
    virtual ~IProxyValueUpdate() {}
};

} // namespace Orvex::DataModel
