#pragma once

#include "core/Core/TOwnershipWithClone.h"
#include "math/IBinaryFunction.h"

namespace Orvex::Math
{

// A surface that answers with its target surface: the placeholder of a formula's two-argument
// function parameter. The target is never null: without one the proxy borrows the shared average
// surface. Replacing the target (SetTarget, DeSerialize) must not overlap an evaluation on
// another thread.
class CBinaryFunctionProxy : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
    static const char* GetStaticClassId() { return ClassId; }

    // owned 1: the proxy deletes the target. A null target means the shared average, borrowed.
    explicit CBinaryFunctionProxy(const IBinaryFunction* target = nullptr, int owned = 0);
    // The copy owns a clone of the source's target, even when the source borrowed it.
    CBinaryFunctionProxy(const CBinaryFunctionProxy& other);
    CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;
    ~CBinaryFunctionProxy() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    long long CountFunctions(long long limit) const override;
    long long CountDepth(long long limit) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Deletes the previous target first when it was owned; null selects the borrowed default.
    void SetTarget(const IBinaryFunction* target, int owned);
    const IBinaryFunction& GetTarget() const;

private:
    void SetDefaultTarget();

    Core::TOwnershipWithClone<const IBinaryFunction> m_target;
};

} // namespace Orvex::Math
