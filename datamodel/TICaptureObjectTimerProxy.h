#pragma once

#include "datamodel/TICaptureObjectProxy.h"
#include "datamodel/TIConstCaptureObjectTimerProxy.h"

namespace Orvex::DataModel
{

// The writable timer proxy: writes and captures go through to the source.
template <class TConstObject, class TObject>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TConstObject>,
                                  public virtual TICaptureObjectProxy<TConstObject, TObject>
{
};

} // namespace Orvex::DataModel
