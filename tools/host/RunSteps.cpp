/*
 * Keeps one process-wide hook and passes it the step's name; a later hook replaces the earlier.
 */
#include "tools/host/RunSteps.h"

namespace PhaserHost
{

namespace
{

void (*stepHook)(const char*) = nullptr;

} // namespace

void SetStepHookForTests(void (*hook)(const char* step))
{
    stepHook = hook;
}

void ReachStepForTests(const char* step)
{
    if (stepHook != nullptr)
    {
        stepHook(step);
    }
}

} // namespace PhaserHost
