#pragma once

// The host parameter of one framework parameter: range, default, value texts and step count
// come from the adapter's description, and every value the host sets is reported to the
// framework through the adapter. Made at effect initialisation; the adapter forgets it when it
// is destroyed.

#include "aax/AAXExtParameter.h"

namespace OrvexExt::AAXPlugin
{

class CAAXPluginParamAdapter;

class CAAXPluginParameter : public AAXExtParameter<float>
{
public:
    // namePrefix: "" for inputs, "OUT:" for outputs.
    CAAXPluginParameter(CAAXPluginParamAdapter& adapter, const char* namePrefix);
    ~CAAXPluginParameter() override;

    void UpdateNormalizedValue(double normalizedValue) override;

private:
    CAAXPluginParamAdapter* adapter;
    // Whether the description has steps (it does not change).
    bool stepped;
};

} // namespace OrvexExt::AAXPlugin
