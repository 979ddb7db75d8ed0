#include "math/CReadDepthGuard.h"

#include "core/System/TThreadValue.h"

namespace Orvex::Math
{

namespace
{

// The depth of each thread (a key, not a thread_local: see TThreadValue).
System::TThreadValue<int>& Depth()
{
    static System::TThreadValue<int> depth;
    return depth;
}

} // namespace

CReadDepthGuard::CReadDepthGuard()
{
    Depth().Set(Depth().Get() + 1);
}

CReadDepthGuard::~CReadDepthGuard()
{
    Depth().Set(Depth().Get() - 1);
}

bool CReadDepthGuard::IsWithinLimit() const
{
    return Depth().Get() <= MaxDepth;
}

int CReadDepthGuard::GetCurrentDepth()
{
    return Depth().Get();
}

} // namespace Orvex::Math
