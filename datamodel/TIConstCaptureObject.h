#pragma once

#include "datamodel/IConstObjectInfo.h"
#include "datamodel/TIConstCaptureValue.h"

namespace Orvex::DataModel
{

// A capture object, read side: one observable value of type T with its description of type Info.
// Its owner or its sources may still change it; it announces every change like any other. The
// description lives as long as the object. Used on the thread that owns the object.
template <class T, class Info> class TIConstCaptureObject : public virtual TIConstCaptureValue<T>
{
public:
    // The same description object, seen as the generic and as the typed description.
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const Info& GetInfo() const = 0;
};

} // namespace Orvex::DataModel
