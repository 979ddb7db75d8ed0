#pragma once

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Controls
{

// The response-curve pair of a type number: positionToValue maps a position in 0 to 1 to a
// normalised value, valueToPosition maps back. Types t and 12 - t give the same pair swapped;
// 3, 6, 9 and every unknown type (negative ones included) give the identity twice. The curves
// are the catalogue's shared objects: borrow them, never delete them. Any thread.
void GetResponseCurve(int type, const Math::IFunction*& positionToValue,
                      const Math::IFunction*& valueToPosition);

// The type number of a skin's response name ("log3" 0, "log2" 1, "log1" 2, "square_root" 4,
// "log" 5, "exp" 7, "square" 8, "exp1" 10, "exp2" 11, "exp3" 12); null or any other name gives
// 6, the identity. Names are compared exactly.
int GetResponseCurveType(const char* name);

} // namespace Orvex::DataModel::Controls
