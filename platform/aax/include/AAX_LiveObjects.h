#pragma once

// The number of plug-in objects alive in this bundle (effect-parameters and GUI objects), which
// decides whether the host may unload it.

#include <stdint.h>

void AAX_AddLiveObject();
void AAX_RemoveLiveObject();
int32_t AAX_GetLiveObjectCount();
