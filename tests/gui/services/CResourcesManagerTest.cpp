/*
 * Checks that CResourcesManager hands out one shared instance and that ReleaseResources, with
 * false or true, works before anything is cached and after a failed image load.
 */
#include "gui/CResourcesManager.h"

#include <gtest/gtest.h>

using Orvex::GUI::CResourcesManager;

namespace
{

TEST(ResourcesManagerTest, ThereIsOneInstanceAndReleasingWithNothingCachedIsHarmless)
{
    CResourcesManager& instance = CResourcesManager::GetInstance();
    EXPECT_EQ(&instance, &CResourcesManager::GetInstance());
    instance.ReleaseResources(false);
    instance.ReleaseResources(true);
    EXPECT_EQ(instance.graphicResources.GetImage("/nonexistent/orvex.png", nullptr), nullptr);
    instance.ReleaseResources(true);
}

} // namespace
