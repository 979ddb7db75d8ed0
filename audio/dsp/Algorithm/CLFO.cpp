/*
 * Fills the oscillator's table with one cycle of a waveform and moves the read position on without
 * reading. The table is silent until one of the fills has run, and both moves end in Wrap, which
 * keeps the position inside the table.
 */
#include "audio/dsp/Algorithm/CLFO.h"

#include <cmath>

namespace Orvex::Audio::DSP::Algorithm
{

CLFO::CLFO(int size) : step(0.0), phaseOffset(0.0f), table(0), position(0.0), reciprocalSize(0.0)
{
    table.Resize(size);
    // Resize leaves new entries unset, so they are cleared here.
    table.Clear();
    reciprocalSize = table.GetSize() > 0 ? 1.0 / table.GetSize() : 0.0;
}

void CLFO::FillSine(float low, float high)
{
    const int n = table.GetSize();
    float* entries = table.GetData();
    if (entries == nullptr)
    {
        return;
    }
    const double increment = 2.0 * M_PI / n;
    for (int i = 0; i < n; ++i)
    {
        entries[i] = low + static_cast<float>((std::sin(i * increment) + 1.0) * 0.5 *
                                              (static_cast<double>(high) - low));
    }
}

void CLFO::FillTriangle()
{
    const int n = table.GetSize();
    float* entries = table.GetData();
    if (n < 2 || entries == nullptr)
    {
        return;
    }
    // With 8 entries q is 2 and s 0.5: 0, 0.5, 1, 0.5, 0, -0.5, -1, -0.5. A table of 2 has no
    // quarter and stays as it was.
    const int q = n / 4;
    if (q == 0)
    {
        return;
    }
    const double s = 1.0 / q;
    for (int i = 0; i < q; ++i)
    {
        entries[i] = static_cast<float>(i * s);
    }
    for (int k = 0; k < 2 * q; ++k)
    {
        entries[q + k] = static_cast<float>(1.0 - k * s);
    }
    for (int k = 0; k < q; ++k)
    {
        entries[3 * q + k] = static_cast<float>(k * s - 1.0);
    }
}

void CLFO::Advance(int entries)
{
    position = position + entries;
    Wrap();
}

void CLFO::SkipSamples(int count)
{
    position = position + count * step;
    Wrap();
}

} // namespace Orvex::Audio::DSP::Algorithm
