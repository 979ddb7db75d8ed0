#pragma once

#include "core/Containers/IConstValueIterator.h"

namespace Orvex::Math
{

class IFunction;
class IBinaryFunction;

// A compiled formula (I = IConstant, IFunction or IBinaryFunction) whose unresolved names are
// placeholders: value parameters, curve parameters (name(x)) and surface parameters (name(a, b)).
// Its owner sets the placeholders by name and evaluates GetFunction's object; the owner deletes
// the formula through this interface, which deletes the result with it. No lock: setting and
// evaluating come from one thread at a time.
template <class I> class TIParametrizedFunction
{
public:
    // The compiled result, owned by the formula; null before a result is set.
    virtual I* GetFunction() = 0;
    // Sets every value placeholder of the name; false for a null name or one without a value
    // placeholder.
    virtual bool SetParameter(const char* name, float value) = 0;
    // Points every curve placeholder of the name at one copy of the curve (the previous copy is
    // deleted); false for a null name or one without a curve placeholder. The caller's curve is
    // not kept.
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    // The same for surface placeholders.
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;
    // New iterators over the names of each kind of placeholder, each name once; the caller
    // deletes them, and they must not outlive the formula.
    virtual Containers::IConstValueIterator<const char*>* GetParameterNames() = 0;
    virtual Containers::IConstValueIterator<const char*>* GetFunctionParameterNames() = 0;
    virtual Containers::IConstValueIterator<const char*>* GetBinaryFunctionParameterNames() = 0;
    virtual ~TIParametrizedFunction() {}
};

} // namespace Orvex::Math
