/*
 * Forwards each evaluation to a single target curve, so that code holding the proxy can have the
 * curve behind it exchanged. The target sits in m_target, which also records whether it is deleted
 * with the proxy. The constructor, SetTarget and DeSerialize all turn a missing target into the
 * shared identity curve, which is why Evaluate and GetTarget dereference without a null check.
 */
#include "math/CFunctionProxy.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/ReadTypedMember.h"
#include "math/TFunction.h"

namespace Orvex::Math
{

namespace
{
const Runtime::TClassRegistration<CFunctionProxy, IFunction> registration;

const IFunction* GetDefaultCurve()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}
} // namespace

CFunctionProxy::CFunctionProxy(const IFunction* target, int owned) : m_target(target, owned)
{
    // m_target holds null up to this point; filling it here establishes the rule that Evaluate
    // relies on.
    if (target == nullptr)
        SetDefaultTarget();
}

// The interface bases are virtual, so the most derived class has to construct them itself; only
// m_target carries state to copy.
CFunctionProxy::CFunctionProxy(const CFunctionProxy& other)
    : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable(),
      Serialization::ITypeSerializable(), IFunction(), m_target(other.m_target)
{
}

CFunctionProxy::~CFunctionProxy() = default;

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const
{
    // DeSerialize looks the target up under this same name.
    return stream.WriteObject("value", Serialization::CTypeSerializer(m_target.Get()));
}

const char* CFunctionProxy::GetClassId() const
{
    return ClassId;
}

float CFunctionProxy::Evaluate(float x) const
{
    return m_target->Evaluate(x);
}

IFunction* CFunctionProxy::Clone() const
{
    return new CFunctionProxy(*this);
}

long long CFunctionProxy::CountFunctions(long long limit) const
{
    // The proxy counts as 1 and the target gets the rest of the limit: with limit 4096 it is asked
    // with 4095.
    return FunctionCount::Add(1LL, m_target.Get(), limit);
}

long long CFunctionProxy::CountDepth(long long limit) const
{
    // A target three levels deep makes the proxy four.
    return FunctionCount::Deeper(1LL, m_target.Get(), limit);
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The guard raises the depth before the check, so this object counts too: 256 nested reads
    // pass, the next one fails. Its destructor lowers the depth on each return path.
    CReadDepthGuard depth;
    if (!depth.IsWithinLimit())
    {
        SetDefaultTarget();
        return false;
    }
    // A failed read leaves nothing behind; a stored null still gets the default target.
    return ReadOwnedMember(stream, "value", m_target, GetDefaultCurve());
}

void CFunctionProxy::SetTarget(const IFunction* target, int owned)
{
    if (target == nullptr)
        SetDefaultTarget();
    else
        m_target.Set(target, owned);
}

const IFunction& CFunctionProxy::GetTarget() const
{
    // Do not keep this reference across SetTarget or DeSerialize, which may delete the curve.
    return *m_target.Get();
}

void CFunctionProxy::SetDefaultTarget()
{
    // Owned is 0 because the identity instance is shared and must outlive this proxy.
    m_target.Set(GetDefaultCurve(), 0);
}

} // namespace Orvex::Math
