#pragma once

#include "datamodel/TIConstCaptureValueFactory.h"
#include "core/Core/TIValueFactory.h"
#include "core/Core/ICapture.h"

namespace Orvex
{
namespace DataModel
{

// A value factory with a capture state, writable: SetValue, BeginCapture and EndCapture.
template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture
{
};

} // namespace DataModel
} // namespace Orvex
