#pragma once

// The process-wide graphic resources (images, masks and bitmaps of skins). One instance per
// loaded image, built on first use and destroyed at unload. Main (GUI) thread.

#include "graphics/CGraphicResourcesManager.h"

namespace Orvex
{
namespace GUI
{

class CResourcesManager
{
public:
    static CResourcesManager& GetInstance();

    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;
    // ReleaseResources(true), then the graphic resources go.
    virtual ~CResourcesManager();

    // With all, drops every cached resource; otherwise only those nobody holds.
    void ReleaseResources(bool all);

    Graphics::CGraphicResourcesManager graphicResources;

private:
    CResourcesManager() = default;
};

} // namespace GUI
} // namespace Orvex
