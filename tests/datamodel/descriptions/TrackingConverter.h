#pragma once

#include "datamodel/Objects/IParamValueToText.h"
#include "datamodel/TextCopy.h"

namespace Orvex::DataModel::Tests
{

// A converter that prints a fixed text and tells when it is destroyed.
class CTrackingConverter : public Objects::IParamValueToText
{
public:
    CTrackingConverter(const char* text, bool* destroyed) : text(text), destroyed(destroyed) {}
    ~CTrackingConverter() override
    {
        if (destroyed != nullptr)
        {
            *destroyed = true;
        }
    }

    void ValueToText(float /*value*/, char*& out) override { out = CopyText(text); }
    IParamValueToText* Clone() override { return new CTrackingConverter(text, nullptr); }

private:
    const char* text;
    bool* destroyed;
};

} // namespace Orvex::DataModel::Tests
