#pragma once

#include "core/Core/TIConstValueFactory.h"
#include "core/Core/IConstCapture.h"

namespace Orvex
{
namespace DataModel
{

// A value factory with a capture state, read side.
template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>,
                                   public virtual Core::IConstCapture
{
};

} // namespace DataModel
} // namespace Orvex
