#include "SkinEngine/CSkinModelFactory.h"

namespace Orvex::SkinEngine
{

bool CSkinModelFactory::CreateParamAnimator(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateCurveFromParamOverTime(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateSurfaceFromCurveOverTime(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateCurveValueParam(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateSurfaceValueParam(const Containers::IConstNamedAttributes&)
{
    return true;
}

} // namespace Orvex::SkinEngine
