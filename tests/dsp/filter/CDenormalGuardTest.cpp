#include "audio/dsp/CDenormalGuard.h"

#include <gtest/gtest.h>

#if defined(__SSE__) || defined(__x86_64__)

#include <xmmintrin.h>

namespace
{

constexpr unsigned int FlushToZero = 0x8000;
constexpr unsigned int DenormalsAreZero = 0x0040;
constexpr unsigned int Flushing = FlushToZero | DenormalsAreZero;
// The control bits only: the status flags (the low six) are sticky and may be raised anywhere.
constexpr unsigned int ControlBits = ~0x3Fu;
constexpr unsigned int InexactFlag = 0x20;

// Restores the test thread's mode whatever a case leaves behind.
class CModeKeeper
{
public:
    CModeKeeper() : saved(_mm_getcsr()) {}
    ~CModeKeeper() { _mm_setcsr(saved); }
    CModeKeeper(const CModeKeeper&) = delete;
    CModeKeeper& operator=(const CModeKeeper&) = delete;

private:
    unsigned int saved;
};

// Raises the inexact flag.
void Inexact()
{
    volatile float a = 1.0f;
    volatile float b = 3.0f;
    volatile float quotient = a / b;
    (void)quotient;
}

} // namespace

// Whatever the caller's mode (flushing or not, another rounding), the loop runs with both
// denormal bits and the caller's other bits, and the caller gets its mode back.
TEST(CDenormalGuardTest, TheModeInsideIsTheSameWhateverTheCallersMode)
{
    const CModeKeeper keeper;
    const unsigned int plain = _mm_getcsr() & ControlBits & ~Flushing;
    const unsigned int towardZero = 0x6000;
    const unsigned int modes[] = {plain,
                                  plain | FlushToZero,
                                  plain | DenormalsAreZero,
                                  plain | Flushing,
                                  (plain & ~0x6000u) | towardZero,
                                  (plain & ~0x6000u) | towardZero | Flushing};
    for (const unsigned int mode : modes)
    {
        _mm_setcsr(mode);
        {
            const Orvex::Audio::DSP::CDenormalGuard guard;
            EXPECT_EQ(mode | Flushing, _mm_getcsr() & ControlBits) << std::hex << mode;
            // Denormals read as zero and denormal results are flushed inside.
            volatile float denormal = 1e-40f;
            volatile float small = 2e-38f;
            EXPECT_EQ(0.0f, denormal * 1.0f) << std::hex << mode;
            EXPECT_EQ(0.0f, small * 0.25f) << std::hex << mode;
        }
        EXPECT_EQ(mode, _mm_getcsr() & ControlBits) << std::hex << mode;
    }
}

// A caller already in that mode finds the register untouched, the status flags raised inside
// the loop included; a caller without it gets its own register back, flags and all.
TEST(CDenormalGuardTest, ACallerInTheModeAlreadyFindsTheRegisterUntouched)
{
    const CModeKeeper keeper;
    const unsigned int plain = _mm_getcsr() & ControlBits & ~Flushing;

    _mm_setcsr(plain | Flushing);
    {
        const Orvex::Audio::DSP::CDenormalGuard guard;
        Inexact();
    }
    EXPECT_EQ(plain | Flushing | InexactFlag, _mm_getcsr() & (ControlBits | InexactFlag));

    _mm_setcsr(plain);
    {
        const Orvex::Audio::DSP::CDenormalGuard guard;
        Inexact();
    }
    EXPECT_EQ(plain, _mm_getcsr() & (ControlBits | InexactFlag));
}

#endif
