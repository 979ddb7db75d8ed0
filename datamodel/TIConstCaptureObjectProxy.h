#pragma once

#include "datamodel/IProxyValueUpdate.h"

namespace Orvex::DataModel
{

// The read-only face of an object that mirrors another capture object (TConstObject, an instance
// of TIConstCaptureObject) and whose value some proxy mechanism keeps up to date.
template <class TConstObject>
class TIConstCaptureObjectProxy : public virtual TConstObject, public virtual IProxyValueUpdate
{
};

} // namespace Orvex::DataModel
