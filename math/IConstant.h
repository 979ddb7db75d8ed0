#pragma once

#include "core/Serialization/ITypeSerializable.h"

namespace Orvex::Math
{

// A value without a variable (possibly computed from other constants); serializable with its
// class id and clonable. GetValue, GetClassId and Clone leave the object unchanged. Clone is deep
// and the caller owns the copy, destroying it through the virtual destructor.
class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    // Every constant class is registered under (class id, InterfaceId) as well as its class id.
    static constexpr const char* InterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
    static const char* GetInterfaceId() { return InterfaceId; }

    virtual float GetValue() const = 0;
    virtual IConstant* Clone() const = 0;
    // The function objects it evaluates and holds, as IFunction::CountFunctions counts them.
    virtual long long CountFunctions(long long limit) const
    {
        static_cast<void>(limit);
        return 1;
    }
    // The levels of function objects nested in one another below and with this one (1 for an
    // object that holds none), as one clone or evaluation recurses through them; never looked
    // past limit levels (an answer above limit only says that the depth is).
    virtual long long CountDepth(long long limit) const
    {
        static_cast<void>(limit);
        return 1;
    }
};

} // namespace Orvex::Math
