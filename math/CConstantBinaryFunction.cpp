/*
 * Returns one stored float for each point asked, with SetValue and DeSerialize as the ways to
 * change it after construction.
 */
#include "math/CConstantBinaryFunction.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CConstantBinaryFunction, IBinaryFunction> registration;
}

// Inside the parentheses the name means the parameter, outside them the member.
CConstantBinaryFunction::CConstantBinaryFunction(float value) : value(value) {}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", value);
}

const char* CConstantBinaryFunction::GetClassId() const
{
    return ClassId;
}

// The arguments are unnamed because they play no part: with value 2.5, both (1, 9) and (-4, 0)
// give 2.5.
float CConstantBinaryFunction::Evaluate(float /*x*/, float /*y*/) const
{
    return value;
}

IBinaryFunction* CConstantBinaryFunction::Clone() const
{
    return new CConstantBinaryFunction(*this);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A missing item keeps the current value.
    return stream.ReadFloat("value", value);
}

void CConstantBinaryFunction::SetValue(float newValue)
{
    value = newValue;
}

} // namespace Orvex::Math
