#include "math/CReadDepthGuard.h"

namespace Orvex::Math
{

namespace
{
thread_local int t_depth = 0;
}

CReadDepthGuard::CReadDepthGuard()
{
    ++t_depth;
}

CReadDepthGuard::~CReadDepthGuard()
{
    --t_depth;
}

bool CReadDepthGuard::IsWithinLimit() const
{
    return t_depth <= MaxDepth;
}

int CReadDepthGuard::GetCurrentDepth()
{
    return t_depth;
}

} // namespace Orvex::Math
