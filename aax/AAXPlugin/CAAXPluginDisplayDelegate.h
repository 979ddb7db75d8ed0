#pragma once

// Value texts of a host parameter from its description's converter, and values from texts by
// number parsing ("12 dB" reads as 12). Owned by its host parameter; used on the main thread.

#include "AAX_IDisplayDelegate.h"

namespace Orvex::DataModel::Objects
{
class IParamValueToText;
}

namespace OrvexExt::AAXPlugin
{

class CAAXPluginDisplayDelegate : public AAX_IDisplayDelegate<float>
{
public:
    // Keeps a copy of the converter; null gives no text.
    explicit CAAXPluginDisplayDelegate(const Orvex::DataModel::Objects::IParamValueToText* source);
    ~CAAXPluginDisplayDelegate() override;
    CAAXPluginDisplayDelegate(const CAAXPluginDisplayDelegate&) = delete;
    CAAXPluginDisplayDelegate& operator=(const CAAXPluginDisplayDelegate&) = delete;

    CAAXPluginDisplayDelegate* Clone() const override;
    // True in every case; without converter or string nothing is set.
    bool ValueToString(float value, AAX_IString* text) const override;
    // The same text cut to at most maxChars characters.
    bool ValueToString(float value, int32_t maxChars, AAX_IString* text) const override;
    // False, and the value left, when the text holds no number.
    bool StringToValue(const AAX_IString& text, float* value) const override;

private:
    Orvex::DataModel::Objects::IParamValueToText* converter;
};

} // namespace OrvexExt::AAXPlugin
