/*
 * Keeps one atomic count, so concurrent additions and removals lose no update.
 */
#include "AAX_LiveObjects.h"

#include <atomic>

namespace
{
std::atomic<int32_t> liveObjects(0);
}

void AAX_AddLiveObject()
{
    ++liveObjects;
}

void AAX_RemoveLiveObject()
{
    --liveObjects;
}

int32_t AAX_GetLiveObjectCount()
{
    return liveObjects.load();
}
