#pragma once

#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CountingListener.h"

namespace Orvex::DataModel::Tests
{

// A float parameter with a range and a value, and a listener counting its value changes.
class CRangedParam : public Objects::CCaptureParam
{
public:
    CRangedParam(float min, float max, float value) : changes(GetValueChangedEventProvider())
    {
        GetInfo().SetMin(min);
        GetInfo().SetMax(max);
        SetValue(value);
        changes.count = 0;
    }

    CScopedListener changes;
};

} // namespace Orvex::DataModel::Tests
