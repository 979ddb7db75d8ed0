#pragma once

#include "datamodel/IObjectInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"

namespace Orvex::DataModel::Objects
{

// Editable description of a float parameter; every change is announced on the info-changed
// provider (see CParamInfo for which setters compare first).
class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
    virtual void SetType(int type) = 0;
    void SetName(const char* name) override = 0;
    virtual void SetUnit(const char* unit) = 0;
    void SetComment(const char* comment) override = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float value) = 0;
    virtual void SetMax(float max) = 0;
    // owned 1: the description deletes the converter when it is replaced or destroyed.
    virtual void SetValueToText(IParamValueToText* converter, int owned) = 0;
    // Copies every field and a clone of the other's converter, then notifies once.
    virtual void CopyFrom(const IConstParamInfo& other) = 0;
};

} // namespace Orvex::DataModel::Objects
