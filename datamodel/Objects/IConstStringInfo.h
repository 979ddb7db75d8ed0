#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::DataModel::Objects
{

// Read-only description of a string object: name, comment and the initial text.
class IConstStringInfo : public virtual IConstObjectInfo
{
public:
    // Never null; "" when there is no default text.
    virtual const char* GetDefault() const = 0;
};

} // namespace Orvex::DataModel::Objects
