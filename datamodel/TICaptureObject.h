#pragma once

#include "datamodel/TICaptureValue.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::DataModel
{

// A capture object that its clients may write and capture.
template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>,
                        public virtual TICaptureValue<T>
{
};

} // namespace Orvex::DataModel
