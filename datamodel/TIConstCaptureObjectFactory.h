#pragma once

#include "datamodel/TIConstCaptureValueFactory.h"
#include "datamodel/IConstObjectInfo.h"

namespace Orvex
{
namespace DataModel
{

// A capture-object factory, read side: a described observable value that hands every reader a
// copy of its own. The description lives as long as the factory.
template <class T, class Info>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T>
{
public:
    // The same description, seen as the generic and as the typed description.
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const Info& GetInfo() const = 0;
};

} // namespace DataModel
} // namespace Orvex
