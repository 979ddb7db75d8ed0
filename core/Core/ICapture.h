#pragma once

#include "core/Core/IConstCapture.h"

namespace Orvex
{
namespace Core
{

// The capture state, write side. Captures do not nest: BeginCapture while captured and
// EndCapture while not captured do nothing. Neither changes the value.
class ICapture : public virtual IConstCapture
{
public:
    virtual void BeginCapture() = 0;
    virtual void EndCapture() = 0;
};

} // namespace Core
} // namespace Orvex
