#include "SkinEngine/CSkinModelFactory.h"

namespace Orvex::SkinEngine
{

bool CSkinModelFactory::CreateFunctionInvokeAction(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::AddPersistentObjects(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::AddExposedObjects(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::StartCollection(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::EndCollection()
{
    return true;
}

bool CSkinModelFactory::StartForEach(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::EndForEach()
{
    return true;
}

bool CSkinModelFactory::PreParseCollectionStart(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinModelFactory::PreParseCollectionEnd()
{
    return true;
}

bool CSkinModelFactory::PreParseForEachEnd()
{
    return true;
}

} // namespace Orvex::SkinEngine
