/*
 * Ignores its argument and returns one stored float, which SetValue or DeSerialize can replace.
 */
#include "math/CConstantFunction.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex::Math
{

namespace
{
// Nothing refers to this object by name; it is there for its constructor, which registers the
// class during static initialisation.
const Runtime::TClassRegistration<CConstantFunction, IFunction> registration;
}

CConstantFunction::CConstantFunction(float value) : value(value) {}

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", value);
}

const char* CConstantFunction::GetClassId() const
{
    return ClassId;
}

float CConstantFunction::Evaluate(float /*x*/) const
{
    // With value 2, x = 0 and x = 100 both give 2.
    return value;
}

IFunction* CConstantFunction::Clone() const
{
    // A copy of the float is all a clone needs, so the two objects share nothing afterwards.
    return new CConstantFunction(*this);
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A missing item keeps the current value.
    return stream.ReadFloat("value", value);
}

void CConstantFunction::SetValue(float newValue)
{
    value = newValue;
}

} // namespace Orvex::Math
