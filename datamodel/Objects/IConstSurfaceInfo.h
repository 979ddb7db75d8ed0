#pragma once

#include "datamodel/IConstObjectInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"

namespace Orvex::DataModel::Objects
{

// Read-only description of a surface z = f(x, y): the three axis descriptions, name and comment
// (each may be null). Both getters of an axis return the same description.
class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXParamInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYParamInfo() const = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual const IConstParamInfo& GetZParamInfo() const = 0;
};

} // namespace Orvex::DataModel::Objects
