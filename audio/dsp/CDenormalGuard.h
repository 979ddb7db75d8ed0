#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ORVEX_DENORMAL_GUARD_SSE 1
#endif

namespace Orvex::Audio::DSP
{

// For the span of a sample loop, makes the processor treat denormal floats as zero and flush
// denormal results to zero, then restores the caller's mode. Values below 1e-38 are far below
// anything audible, and denormal arithmetic can cost a hundred times a normal operation, which
// would make decaying tails and near-silent input slow. A caller whose mode has both already (a
// host that runs its audio thread so) finds the register as it left it: the guard then writes
// nothing, as a write of the control register costs more than the read. Lives on the audio
// thread's stack.
class CDenormalGuard
{
public:
#if ORVEX_DENORMAL_GUARD_SSE
    CDenormalGuard() : saved(_mm_getcsr())
    {
        if ((saved & Flushing) != Flushing)
        {
            _mm_setcsr(saved | Flushing);
        }
    }
    ~CDenormalGuard()
    {
        if ((saved & Flushing) != Flushing)
        {
            _mm_setcsr(saved);
        }
    }
#else
    CDenormalGuard() = default;
#endif

    CDenormalGuard(const CDenormalGuard&) = delete;
    CDenormalGuard& operator=(const CDenormalGuard&) = delete;

private:
#if ORVEX_DENORMAL_GUARD_SSE
    static constexpr unsigned int FlushToZero = 0x8000;
    static constexpr unsigned int DenormalsAreZero = 0x0040;
    static constexpr unsigned int Flushing = FlushToZero | DenormalsAreZero;
    unsigned int saved;
#endif
};

} // namespace Orvex::Audio::DSP
