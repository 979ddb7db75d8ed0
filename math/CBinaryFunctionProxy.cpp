/*
 * Forwards each evaluation unchanged to a replaceable target surface. The constructor, SetTarget
 * and DeSerialize all turn a missing target into the shared average, which is why Evaluate and
 * GetTarget can dereference the pointer without checking it. The proxy counts as one function and
 * one level of its own on top of its target.
 */
#include "math/CBinaryFunctionProxy.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/ReadTypedMember.h"
#include "math/TBinaryFunction.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CBinaryFunctionProxy, IBinaryFunction> registration;

const IBinaryFunction* GetDefaultSurface()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance();
}
} // namespace

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* target, int owned)
    : m_target(target, owned)
{
    // The null was stored with the caller's owned flag; this replaces both, so a null passed with
    // owned 1 still ends as a borrowed default.
    if (target == nullptr)
        SetDefaultTarget();
}

// The bases hold nothing to copy here and are default-constructed, the virtual ones included; only
// the target is carried over.
CBinaryFunctionProxy::CBinaryFunctionProxy(const CBinaryFunctionProxy& other)
    : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable(),
      Serialization::ITypeSerializable(), IBinaryFunction(), m_target(other.m_target)
{
}

CBinaryFunctionProxy::~CBinaryFunctionProxy() = default;

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    // The name has to match the one DeSerialize reads.
    return stream.WriteObject("value", Serialization::CTypeSerializer(m_target.Get()));
}

const char* CBinaryFunctionProxy::GetClassId() const
{
    return ClassId;
}

float CBinaryFunctionProxy::Evaluate(float x, float y) const
{
    return m_target->Evaluate(x, y);
}

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    return new CBinaryFunctionProxy(*this);
}

long long CBinaryFunctionProxy::CountFunctions(long long limit) const
{
    return FunctionCount::Add(1LL, m_target.Get(), limit);
}

long long CBinaryFunctionProxy::CountDepth(long long limit) const
{
    return FunctionCount::Deeper(1LL, m_target.Get(), limit);
}

bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CReadDepthGuard depth;
    if (!depth.IsWithinLimit())
    {
        // Too deep: nothing is read from the stream, and the old target is dropped too, so the
        // caller gets a working surface along with the false.
        SetDefaultTarget();
        return false;
    }
    // A failed read leaves nothing behind; a stored null still gets the default target.
    return ReadOwnedMember(stream, "value", m_target, GetDefaultSurface());
}

void CBinaryFunctionProxy::SetTarget(const IBinaryFunction* target, int owned)
{
    if (target == nullptr)
        SetDefaultTarget();
    else
        m_target.Set(target, owned);
}

const IBinaryFunction& CBinaryFunctionProxy::GetTarget() const
{
    // This is the target itself, not a copy: when the proxy owns it, do not keep the reference
    // across SetTarget or DeSerialize.
    return *m_target.Get();
}

void CBinaryFunctionProxy::SetDefaultTarget()
{
    // Flag 0 because the average is a shared instance that the proxy must not delete.
    m_target.Set(GetDefaultSurface(), 0);
}

} // namespace Orvex::Math
