/*
 * Holds one float that evaluation returns as it is and that SetValue or a read from a stream
 * replaces.
 */
#include "math/CConstant.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CConstant, IConstant> registration;
}

CConstant::CConstant(float value) : value(value) {}

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    // DeSerialize looks for this same name, so the two have to change together.
    return stream.WriteFloat("value", value);
}

const char* CConstant::GetClassId() const
{
    return ClassId;
}

float CConstant::GetValue() const
{
    return value;
}

IConstant* CConstant::Clone() const
{
    // The clone has its own value: a later SetValue on one does not show in the other.
    return new CConstant(*this);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A missing item keeps the current value.
    return stream.ReadFloat("value", value);
}

void CConstant::SetValue(float newValue)
{
    value = newValue;
}

} // namespace Orvex::Math
