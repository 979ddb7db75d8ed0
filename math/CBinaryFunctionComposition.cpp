/*
 * Evaluates a curve on top of a surface: a point goes through the surface first, and the single
 * number that comes out goes through the curve. Copying, storing, counting and measuring depth
 * walk the same two members. Evaluate dereferences both without a check, so each path that
 * replaces a member has to leave a usable object there, even when a read fails.
 */
#include "math/CBinaryFunctionComposition.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/IWriteDataStream.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/ReadTypedMember.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CBinaryFunctionComposition, IBinaryFunction> registration;

// The instance is shared, so holders take it with owned flag 0; flag 1 would have them delete an
// object that others still use.
const IFunction* SharedIdentity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}

const IBinaryFunction* SharedAverage()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}
} // namespace

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : function(SharedIdentity(), 0), binaryFunction(SharedAverage(), 0)
{
}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction,
                                                       int owned)
    : function(function, owned), binaryFunction(binaryFunction, owned)
{
}

CBinaryFunctionComposition::~CBinaryFunctionComposition() = default;

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteObject("function", Serialization::CTypeSerializer(function.Get()));
    // Written even when the first member failed, so one failure does not suppress the other
    // member.
    if (!stream.WriteObject("binaryFunction", Serialization::CTypeSerializer(binaryFunction.Get())))
        result = false;
    return result;
}

const char* CBinaryFunctionComposition::GetClassId() const
{
    return ClassId;
}

float CBinaryFunctionComposition::Evaluate(float x, float y) const
{
    // With the default members, (2, 4) gives s = 3, and the identity curve returns 3.
    const float s = binaryFunction->Evaluate(x, y);
    return function->Evaluate(s);
}

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    return new CBinaryFunctionComposition(*this);
}

long long CBinaryFunctionComposition::CountFunctions(long long limit) const
{
    // The 1 is this object; the total after the curve is the starting total for the surface.
    return FunctionCount::Add(FunctionCount::Add(1LL, function.Get(), limit), binaryFunction.Get(),
                              limit);
}

long long CBinaryFunctionComposition::CountDepth(long long limit) const
{
    return FunctionCount::Deeper(FunctionCount::Deeper(1LL, function.Get(), limit),
                                 binaryFunction.Get(), limit);
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A local, so it stays in place during both member reads, which may bring in nested functions
    // of their own.
    CReadDepthGuard depth;
    if (!depth.IsWithinLimit())
    {
        function.Set(SharedIdentity(), 0);
        binaryFunction.Set(SharedAverage(), 0);
        return false;
    }

    bool result = ReadOwnedMember(stream, "function", function, SharedIdentity());
    // Read even after the curve failed: a good surface is then kept under the identity curve, and
    // the answer is still false.
    if (!ReadOwnedMember(stream, "binaryFunction", binaryFunction, SharedAverage()))
        result = false;
    return result;
}

} // namespace Orvex::Math
