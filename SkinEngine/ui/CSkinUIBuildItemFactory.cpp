/*
 * Unlists a dying item factory from the handler that built it, unless already released.
 */
#include "SkinEngine/ui/CSkinUIBuildItemFactory.h"

#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvex::SkinEngine
{

CSkinUIBuildItemFactory::~CSkinUIBuildItemFactory()
{
    if (builder != nullptr)
    {
        builder->ForgetItemFactory(this);
    }
}

} // namespace Orvex::SkinEngine
