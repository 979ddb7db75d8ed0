#pragma once

#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CParamValueToText.h"

namespace Orvex::DataModel::Objects
{

// A number formatter that also knows a copy of a parameter description, so that its template
// may show "{unit}", "{min}", "{max}", "{default}", "{comment}", "{name}" and "{text_value}"
// (the description's own text for the value) besides "{value}".
class CParamDataToText : public CParamValueToText
{
public:
    CParamDataToText(const char* format, bool useSIPrefixes, const char* textTemplate);
    // Same settings, blank description.
    CParamDataToText(const CParamDataToText& other);
    ~CParamDataToText() override;

    IParamValueToText* Clone() override;

    // Copies the description and notifies the changed provider.
    void SetParamInfo(const IConstParamInfo& description);
    const IConstParamInfo& GetParamInfo() const { return info; }

protected:
    bool AppendKey(const char* key, int keyLength, float value, Core::CCharString& out) override;

private:
    CParamInfo info;
};

} // namespace Orvex::DataModel::Objects
