#pragma once

#include "core/Core/ICapture.h"
#include "core/Core/TIValue.h"
#include "datamodel/TIConstCaptureValue.h"

namespace Orvex::DataModel
{

// An observable value with a capture state, writable: SetValue, BeginCapture and EndCapture.
template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture
{
};

} // namespace Orvex::DataModel
