#pragma once

#include "core/Core/IConstCapture.h"
#include "core/Core/TIConstValue.h"

namespace Orvex::DataModel
{

// An observable value with a capture state (a user gesture in progress), read side.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture
{
};

} // namespace Orvex::DataModel
