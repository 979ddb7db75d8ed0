/*
 * Keeps one shared store of graphic resources, made on the first GetInstance call and purged in
 * full when it is destroyed.
 */
#include "gui/CResourcesManager.h"

namespace Orvex
{
namespace GUI
{

CResourcesManager& CResourcesManager::GetInstance()
{
    static CResourcesManager instance;
    return instance;
}

CResourcesManager::~CResourcesManager()
{
    ReleaseResources(true);
}

void CResourcesManager::ReleaseResources(bool all)
{
    graphicResources.Purge(all);
}

} // namespace GUI
} // namespace Orvex
