#pragma once

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

// Attribute parsers shared by the model factory and the skin user-interface builder. Values
// compare exactly and case-sensitively; an absent attribute takes the default.

// The parameter type of a "type" attribute: "boolean" 0; "integer" and "enumeration" 1; absent
// or anything else 2 (float).
int ParseParamType(const Containers::IConstNamedAttributes& attributes, const char* name);

// The response-curve code of a "response_curve" attribute: "log3" 0, "log2" 1, "log1" 2,
// "square_root" 4, "log" 5, "exp" 7, "square" 8, "exp1" 10, "exp2" 11, "exp3" 12; absent or
// anything else 6 (linear).
int ParseResponseCurve(const Containers::IConstNamedAttributes& attributes, const char* name);

} // namespace Orvex::SkinEngine
