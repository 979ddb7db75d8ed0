#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::DataModel
{

// Editable description of a published object. The setters copy the text; null empties it.
class IObjectInfo : public virtual IConstObjectInfo
{
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetComment(const char* comment) = 0;
};

} // namespace Orvex::DataModel
