#pragma once

#include "math/IConstant.h"

namespace Orvex::Math
{

// A stored value, seen as a constant. Stored as "value" (float). SetValue must not
// overlap an evaluation on another thread.
class CConstant : public virtual IConstant
{
public:
    static constexpr const char* ClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";
    static const char* GetStaticClassId() { return ClassId; }

    explicit CConstant(float value = 0.0f);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetClassId() const override;
    float GetValue() const override;
    IConstant* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetValue(float newValue);

private:
    float value;
};

} // namespace Orvex::Math
