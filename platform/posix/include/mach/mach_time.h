#pragma once

#include <mach/kern_return.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    // The ratio that turns ticks of mach_absolute_time into nanoseconds: ns = ticks * numer /
    // denom.
    struct mach_timebase_info
    {
        uint32_t numer;
        uint32_t denom;
    };

    typedef struct mach_timebase_info mach_timebase_info_data_t;
    typedef struct mach_timebase_info* mach_timebase_info_t;

    // Ticks of a monotonic clock that never jumps with the wall clock; any thread may call it.
    uint64_t mach_absolute_time(void);

    // Fills info with the tick time base; KERN_INVALID_ARGUMENT for a null info.
    kern_return_t mach_timebase_info(mach_timebase_info_t info);

#ifdef __cplusplus
}
#endif
