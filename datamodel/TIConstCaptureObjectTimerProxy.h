#pragma once

#include "core/Core/IRefreshTime.h"
#include "datamodel/TIConstCaptureObjectProxy.h"

namespace Orvex::DataModel
{

// A read-only proxy that announces its source's changes on the ticks of a timer provider, once
// per refresh period at most.
template <class TConstObject>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<TConstObject>,
                                       public virtual Core::IRefreshTime
{
};

} // namespace Orvex::DataModel
