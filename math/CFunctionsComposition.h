#pragma once

#include "math/IFunction.h"
#include "math/TNFunctionsAggregate.h"

namespace Orvex::Math
{

// The chain of curves ... f2(f1(f0(x))): the entries are applied in index order, the first one
// to x, each further one to the previous result; null entries are skipped and no entries at
// all give the identity. The formula compiler makes one of two entries (owned 1) for a
// one-argument call on a curve: entry 0 the argument's curve, entry 1 the applied function.
// Factory-made objects have no entries and are not owned (0, 0).
class CFunctionsComposition : public TNFunctionsAggregate<IFunction>
{
public:
    static constexpr const char* ClassId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
    static const char* GetStaticClassId() { return ClassId; }

    explicit CFunctionsComposition(int count = 0, int owned = 0);
    CFunctionsComposition(const CFunctionsComposition& other) = default;

    const char* GetClassId() const override;
    float Evaluate(float x) const override;
    CFunctionsComposition* Clone() const override;
};

} // namespace Orvex::Math
