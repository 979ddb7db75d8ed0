#pragma once

#include "datamodel/TICaptureObject.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"

namespace Orvex::DataModel
{

// The writable counterpart of TIConstCaptureObjectWrapper.
template <class T, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>,
                               public virtual TICaptureObject<T, Info>
{
};

} // namespace Orvex::DataModel
