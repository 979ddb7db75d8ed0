#pragma once

#include "datamodel/TIConstCaptureObjectProxy.h"

namespace Orvex::DataModel
{

// The writable face of such a mirror: TObject is the TICaptureObject instance of the same value
// and description types as TConstObject.
template <class TConstObject, class TObject>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<TConstObject>,
                             public virtual TObject
{
};

} // namespace Orvex::DataModel
