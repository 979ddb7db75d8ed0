#pragma once

#include "core/Core/IDisconnect.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::DataModel
{

// A read-only capture object computed from or mirroring other objects; Disconnect drops every
// connection it made to its sources.
template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect,
                                    public virtual TIConstCaptureObject<T, Info>
{
};

} // namespace Orvex::DataModel
