#pragma once

#include "core/Core/TOwnershipWithClone.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

// A curve that answers with its target curve: the placeholder of a formula's function parameter.
// The target is never null: without one the proxy borrows the shared identity curve. Replacing
// the target (SetTarget, DeSerialize) must not overlap an evaluation on another thread.
class CFunctionProxy : public virtual IFunction
{
public:
    static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
    static const char* GetStaticClassId() { return ClassId; }

    // owned 1: the proxy deletes the target. A null target means the shared identity, borrowed.
    explicit CFunctionProxy(const IFunction* target = nullptr, int owned = 0);
    // The copy owns a clone of the source's target, even when the source borrowed it.
    CFunctionProxy(const CFunctionProxy& other);
    CFunctionProxy& operator=(const CFunctionProxy&) = delete;
    ~CFunctionProxy() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x) const override;
    IFunction* Clone() const override;
    long long CountFunctions(long long limit) const override;
    long long CountDepth(long long limit) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Deletes the previous target first when it was owned; null selects the borrowed default.
    void SetTarget(const IFunction* target, int owned);
    const IFunction& GetTarget() const;

private:
    void SetDefaultTarget();

    Core::TOwnershipWithClone<const IFunction> m_target;
};

} // namespace Orvex::Math
