#include "tests/datamodel/ManualClock.h"

#include <mach/mach_time.h>

#include <atomic>

namespace
{
std::atomic<uint64_t> ticks(1000000000u);
}

// Both calls of the stand-in are defined here, so the linker never takes the real ones.
extern "C" uint64_t mach_absolute_time(void)
{
    return ticks;
}

extern "C" kern_return_t mach_timebase_info(mach_timebase_info_t info)
{
    if (info == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    info->numer = 1;
    info->denom = 1;
    return KERN_SUCCESS;
}

namespace Orvex::DataModel::Tests
{

void SetClockMs(double ms)
{
    ticks = static_cast<uint64_t>(ms * 1000000.0);
}

void AdvanceClockMs(double ms)
{
    ticks += static_cast<uint64_t>(ms * 1000000.0);
}

} // namespace Orvex::DataModel::Tests
