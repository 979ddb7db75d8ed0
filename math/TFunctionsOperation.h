#pragma once

#include "math/FunctionsLibrary.h"
#include "math/IFunction.h"
#include "math/TNFunctionsAggregate.h"

namespace Orvex::Math
{

namespace Detail
{
// Class id of each function operation. Only the instances listed below exist.
template <float (*Op)(float, float)> struct TFunctionsOperationTraits;

#define ORVEX_MATH_OPERATION(Name, Id)                                                             \
    template <> struct TFunctionsOperationTraits<&FunctionsLibrary::Name>                          \
    {                                                                                              \
        static constexpr const char* ClassId = Id;                                                 \
    };
ORVEX_MATH_OPERATION(Sum, "{B8280134-87FF-44ae-809E-1B645160B214}")
ORVEX_MATH_OPERATION(Difference, "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}")
ORVEX_MATH_OPERATION(Division, "{41B8F3B2-540C-4c85-B874-FFA435C71129}")
ORVEX_MATH_OPERATION(Product, "{3D5E106B-C306-476c-8817-24E755168A5C}")
#undef ORVEX_MATH_OPERATION
} // namespace Detail

// The curve x -> f0(x) Op f1(x) Op f2(x) ..., folded from the first entry to the last: a
// difference of [f, g, h] is (f(x) - g(x)) - h(x). Null entries are skipped; a null first entry
// makes 0 the left-hand operand of the first operation, and no entries at all evaluate to 0.
// Division has no guard. A curve multi-link keeps one as its combined curve. Factory-made
// objects have no entries and are not owned (0, 0).
template <float (*Op)(float, float)>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction>
{
public:
    static constexpr const char* ClassId = Detail::TFunctionsOperationTraits<Op>::ClassId;
    static const char* GetStaticClassId() { return ClassId; }

    explicit TFunctionsOperation(int count = 0, int owned = 0)
        : TNFunctionsAggregate<IFunction>(count, owned)
    {
    }
    TFunctionsOperation(const TFunctionsOperation& other) = default;

    const char* GetClassId() const override { return ClassId; }

    float Evaluate(float x) const override
    {
        const int n = functions.count;
        if (n == 0)
            return 0.0f;
        float r = 0.0f;
        if (functions.data[0] != nullptr)
            r = functions.data[0]->Evaluate(x);
        for (int i = 1; i < n; ++i)
        {
            const IFunction* entry = functions.data[i];
            if (entry != nullptr)
                r = Op(r, entry->Evaluate(x));
        }
        return r;
    }

    TFunctionsOperation* Clone() const override { return new TFunctionsOperation(*this); }
};

} // namespace Orvex::Math
