#pragma once

#include "math/IBinaryFunction.h"

namespace Orvex::Math
{

// A flat surface: f(x, y) = value for every (x, y), NaN and infinities included. Stored as "value"
// (float). SetValue must not overlap an evaluation on another thread.
class CConstantBinaryFunction : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{D21815E0-885C-4996-B493-90E08E953055}";
    static const char* GetStaticClassId() { return ClassId; }

    explicit CConstantBinaryFunction(float value = 0.0f);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float Evaluate(float x, float y) const override;
    IBinaryFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetValue(float newValue);

private:
    float value;
};

} // namespace Orvex::Math
