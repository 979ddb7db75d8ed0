#pragma once

namespace Orvex::DataModel::Objects
{

// Turns a parameter value into its display text. Held by a parameter description; used on the
// thread that owns the description.
class IParamValueToText
{
public:
    // text receives a new NUL-terminated array that the caller frees with array delete.
    virtual void ValueToText(float value, char*& text) = 0;
    // A new converter with the same settings, owned by the caller.
    virtual IParamValueToText* Clone() = 0;
    virtual ~IParamValueToText() {}
};

} // namespace Orvex::DataModel::Objects
