/*
 * Computes a constant by passing another constant's value through a curve, with no cached result,
 * so a change in either member shows in the next GetValue. Both members are dereferenced
 * unchecked, and DeSerialize therefore fills each one on its failure paths as well. The two
 * fallbacks differ in ownership: the curve is a shared instance, while the constant is made anew
 * each time.
 */
#include "math/CConstantComposition.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/IWriteDataStream.h"
#include "math/CConstant.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/ReadTypedMember.h"
#include "math/TFunction.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CConstantComposition, IConstant> registration;

const IFunction* SharedIdentity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}
} // namespace

// The identity is cloned here so that flag 1 is right for both members; the shared instance itself
// must not be owned.
CConstantComposition::CConstantComposition()
    : function(SharedIdentity()->Clone(), 1), constFunction(new CConstant(0.0f), 1)
{
}

CConstantComposition::CConstantComposition(const IFunction* function,
                                           const IConstant* constFunction, int owned)
    : function(function, owned), constFunction(constFunction, owned)
{
}

CConstantComposition::~CConstantComposition() = default;

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteObject("function", Serialization::CTypeSerializer(function.Get()));
    if (!stream.WriteObject("constFunction", Serialization::CTypeSerializer(constFunction.Get())))
        result = false;
    return result;
}

const char* CConstantComposition::GetClassId() const
{
    return ClassId;
}

float CConstantComposition::GetValue() const
{
    // With a squaring curve and a constant 3, the result is 9.
    return function->Evaluate(constFunction->GetValue());
}

IConstant* CConstantComposition::Clone() const
{
    return new CConstantComposition(*this);
}

long long CConstantComposition::CountFunctions(long long limit) const
{
    return FunctionCount::Add(FunctionCount::Add(1LL, function.Get(), limit), constFunction.Get(),
                              limit);
}

long long CConstantComposition::CountDepth(long long limit) const
{
    // The depth found with the curve is the starting depth for the constant, and both calls get
    // the same limit.
    return FunctionCount::Deeper(FunctionCount::Deeper(1LL, function.Get(), limit),
                                 constFunction.Get(), limit);
}

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CReadDepthGuard depth;
    if (!depth.IsWithinLimit())
    {
        // The flags differ on purpose: 0 for the shared curve, 1 for the constant just allocated,
        // which nobody else would delete.
        function.Set(SharedIdentity(), 0);
        constFunction.Set(new CConstant(0.0f), 1);
        return false;
    }

    bool result = ReadOwnedMember(stream, "function", function, SharedIdentity());

    // Starts as null so that the test below can tell whether an object arrived. ReadOwnedMember is
    // not used because its fallback is borrowed, and there is no shared constant to borrow.
    IConstant* constant = nullptr;
    if (!ReadTypedMember(stream, "constFunction", constant))
        result = false;
    // The pointer decides what is stored, while the result only reports success.
    if (constant != nullptr)
        constFunction.Set(constant, 1);
    else
        constFunction.Set(new CConstant(0.0f), 1);
    return result;
}

} // namespace Orvex::Math
