#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/TDynamicVector.h"
#include "datamodel/Objects/IParamValueToText.h"

namespace Orvex::DataModel::Objects
{

// The labels of an enumerated parameter: the value firstValue shows the first label, the next
// whole value the second, and so on; values outside the list show "Out Of Bounds".
class CEnumToText : public virtual IParamValueToText
{
public:
    // texts: labels separated by ';' (empty labels included); null or "" gives no label.
    CEnumToText(const char* texts, int firstValue);
    ~CEnumToText() override;

    CEnumToText(const CEnumToText&) = delete;
    CEnumToText& operator=(const CEnumToText&) = delete;

    void ValueToText(float value, char*& text) override;
    IParamValueToText* Clone() override;

    void SetTexts(const char* texts, int firstValue);

    int GetCount() const { return entries.count; }
    int GetFirstValue() const { return firstValue; }

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>
        entries;
    int firstValue;
};

} // namespace Orvex::DataModel::Objects
