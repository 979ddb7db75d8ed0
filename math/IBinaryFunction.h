#pragma once

#include "core/Serialization/ITypeSerializable.h"

namespace Orvex::Math
{

// A surface z = f(x, y), x being the first variable and y the second; serializable with its class
// id and clonable. Evaluate, GetClassId and Clone leave the object unchanged. Clone is deep and
// the caller owns the copy, destroying it through the virtual destructor.
class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    // Every surface class is registered under (class id, InterfaceId) as well as under its class
    // id.
    static constexpr const char* InterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
    static const char* GetInterfaceId() { return InterfaceId; }

    virtual float Evaluate(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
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
