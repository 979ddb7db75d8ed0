#pragma once

#include "core/Core/TOwnershipWithClone.h"
#include "math/IConstant.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

// The constant f(k): a curve applied to the value of a constant, recomputed on every GetValue.
// The formula compiler makes one per function call on a constant, owning both members (owned 1).
// Each member has its own owned flag; neither is ever null. A factory-made object owns a clone
// of the identity curve and a constant 0, so its value is 0. Stored as the typed members
// "function" and "constFunction".
//
// GetValue only reads the members; DeSerialize must not overlap it.
class CConstantComposition : public virtual IConstant
{
public:
    static constexpr const char* ClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
    static const char* GetStaticClassId() { return ClassId; }

    CConstantComposition();
    // Both members take the pointer given (not null) and the same owned flag.
    CConstantComposition(const IFunction* function, const IConstant* constFunction, int owned);
    // The copy owns a clone of each member.
    CConstantComposition(const CConstantComposition& other) = default;
    CConstantComposition& operator=(const CConstantComposition&) = delete;
    ~CConstantComposition() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float GetValue() const override;
    IConstant* Clone() const override;
    long long CountFunctions(long long limit) const override;
    long long CountDepth(long long limit) const override;
    // A curve that cannot be read, or is stored as null, falls back to the shared identity,
    // borrowed; such a constant to a new constant 0, owned; the answer is then false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const IFunction& GetFunction() const { return *function.Get(); }
    const IConstant& GetConstFunction() const { return *constFunction.Get(); }
    bool IsFunctionOwned() const { return function.IsOwned(); }
    bool IsConstFunctionOwned() const { return constFunction.IsOwned(); }

private:
    // Declared in this order so that the constant is destroyed first, then the curve.
    Core::TOwnershipWithClone<const IFunction> function;
    Core::TOwnershipWithClone<const IConstant> constFunction;
};

} // namespace Orvex::Math
