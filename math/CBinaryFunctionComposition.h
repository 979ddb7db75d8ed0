#pragma once

#include "core/Core/TOwnershipWithClone.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

// The surface f(s(x, y)): a curve applied to the value of a surface. The formula compiler makes
// one per one-argument call on a surface expression, owning both members (owned 1). Each member
// has its own owned flag; neither is ever null. A factory-made object borrows the shared identity
// curve and the shared average surface, so it evaluates to (x + y) / 2. Stored as the typed
// members "function" and "binaryFunction".
//
// Evaluation only reads the members; DeSerialize must not overlap an evaluation.
class CBinaryFunctionComposition : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
    static const char* GetStaticClassId() { return ClassId; }

    CBinaryFunctionComposition();
    // Both members take the pointer given (not null) and the same owned flag.
    CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction,
                               int owned);
    // The copy owns a clone of each member.
    CBinaryFunctionComposition(const CBinaryFunctionComposition& other) = default;
    CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;
    ~CBinaryFunctionComposition() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    long long CountFunctions(long long limit) const override;
    long long CountDepth(long long limit) const override;
    // A member that cannot be read, or is stored as null, falls back to its shared default,
    // borrowed, and the answer is false; members read are owned.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const IFunction& GetFunction() const { return *function.Get(); }
    const IBinaryFunction& GetBinaryFunction() const { return *binaryFunction.Get(); }
    bool IsFunctionOwned() const { return function.IsOwned(); }
    bool IsBinaryFunctionOwned() const { return binaryFunction.IsOwned(); }

private:
    Core::TOwnershipWithClone<const IFunction> function;
    Core::TOwnershipWithClone<const IBinaryFunction> binaryFunction;
};

} // namespace Orvex::Math
