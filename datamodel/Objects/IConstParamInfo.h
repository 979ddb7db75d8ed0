#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::DataModel::Objects
{

class IParamValueToText;

// Read-only description of a float parameter. Texts may be null. Type codes: 0 boolean,
// 1 integer (also enumerations), 2 continuous, 3 a two-state kind handled like 0.
class IConstParamInfo : public virtual IConstObjectInfo
{
public:
    enum
    {
        TypeBoolean = 0,
        TypeInteger = 1,
        TypeFloat = 2,
        TypeTwoState = 3
    };

    virtual int GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    // The converter held by the description (owned or borrowed), possibly null.
    virtual IParamValueToText* GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

} // namespace Orvex::DataModel::Objects
