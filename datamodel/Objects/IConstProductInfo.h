#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::DataModel::Objects
{

// Read-only product information. GetName is the product name, GetComment the web address (or,
// for a filter, a one-line description). Every text may be null.
class IConstProductInfo : public virtual IConstObjectInfo
{
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetCopyright() const = 0;
};

} // namespace Orvex::DataModel::Objects
