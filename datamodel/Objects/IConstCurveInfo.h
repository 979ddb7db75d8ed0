#pragma once

#include "datamodel/IConstObjectInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Objects
{

// Read-only description of a curve y = f(x): the x-axis and y-axis (value) descriptions and the
// curve shown when there is no other. The two getters of an axis return the same description.
class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXParamInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYParamInfo() const = 0;
    // Stays with the description; valid until the description changes or goes.
    virtual const Math::IFunction& GetDefaultFunction() const = 0;
};

} // namespace Orvex::DataModel::Objects
