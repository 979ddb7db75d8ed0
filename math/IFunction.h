#pragma once

#include "core/Serialization/ITypeSerializable.h"

namespace Orvex::Math
{

// A curve y = f(x), serializable with its class id and clonable.
// Evaluate, GetClassId and Clone leave the object unchanged and may be called through a const
// reference; for the stateless catalogue objects from any thread at once. Clone is deep and the
// caller owns the copy, destroying it through the virtual destructor.
class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    // Every curve class is registered under (class id, InterfaceId) as well as under its class id.
    static constexpr const char* InterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    static const char* GetInterfaceId() { return InterfaceId; }

    virtual float Evaluate(float x) const = 0;
    virtual IFunction* Clone() const = 0;
};

} // namespace Orvex::Math
