#pragma once

// An object standing for a native object that the system did not create; Detach gives the
// native object back as it was before the adoption.

namespace Orvex
{
namespace GUI
{

class IObjectAdapter
{
public:
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() {}
};

} // namespace GUI
} // namespace Orvex
