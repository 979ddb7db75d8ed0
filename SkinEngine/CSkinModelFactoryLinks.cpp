#include "SkinEngine/CSkinModelFactory.h"

namespace Orvex::SkinEngine
{

bool CSkinModelFactory::CreateParamLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateParamToStringLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateParamMultiLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateParamConnection(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateCurveLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateCurveMultiLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateStringLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateStringMultiLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::CreateParamAnimatedLink(const Containers::IConstNamedAttributes&)
{
    return true;
}

} // namespace Orvex::SkinEngine
