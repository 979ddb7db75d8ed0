#include "datamodel/Objects/CParamTextEnumValueBuilderString.h"

#include <climits>
#include <cmath>

namespace Orvex::DataModel::Objects
{

namespace
{

// The integer part of min + 0.5; the smallest int when that lies outside the int range (NaN
// included), so the conversion is always defined.
int FirstValueOf(float min)
{
    const double rounded = std::trunc(static_cast<double>(min) + 0.5);
    if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX)))
    {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

} // namespace

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* info)
    : labels(nullptr, 0), info(info)
{
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() {}

void CParamTextEnumValueBuilderString::StoreValue(const char* value)
{
    CCaptureString::StoreValue(value);
    if (info == nullptr)
    {
        return;
    }
    const int first = FirstValueOf(info->GetMin());
    labels.SetTexts(GetValue(), first);
    // The description gets labels of its own: it keeps them whichever of the two goes first.
    info->SetValueToText(new CEnumToText(GetValue(), first), 1);
}

} // namespace Orvex::DataModel::Objects
