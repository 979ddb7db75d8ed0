#pragma once

#include "math/IFunction.h"

namespace Orvex::Math
{

// A flat curve: f(x) = value for every x, NaN and infinities included. Stored as "value" (float).
// SetValue must not overlap an evaluation on another thread.
class CConstantFunction : public virtual IFunction
{
public:
    static constexpr const char* ClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
    static const char* GetStaticClassId() { return ClassId; }

    explicit CConstantFunction(float value = 0.0f);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x) const override;
    IFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetValue(float newValue);

private:
    float value;
};

} // namespace Orvex::Math
