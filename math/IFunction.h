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
    // How many function objects one evaluation runs and one clone copies: this one and every
    // curve, surface or constant it holds, each held object once for each place that holds it.
    // Counted afresh (a proxy's target may change after the tree is built) but never past limit
    // (>= 0): an answer above limit only says that the count is, and is found in at most about
    // limit steps, however large the tree.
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
