#pragma once

#include "math/IFunction.h"

namespace Orvex::DataModel::Tests
{

// A test curve f(x) = factor * x; not registered, not stored.
class CScaledCurve : public Math::IFunction
{
public:
    explicit CScaledCurve(float factor) : factor(factor) {}

    bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return false; }
    const char* GetClassId() const override { return nullptr; }
    float Evaluate(float x) const override { return factor * x; }
    Math::IFunction* Clone() const override { return new CScaledCurve(factor); }
    bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return false; }

private:
    float factor;
};

} // namespace Orvex::DataModel::Tests
