#pragma once

#include "audio/dsp/Algorithm/CCircularAudioBuffer.h"
#include "audio/dsp/Algorithm/CLFOSettings.h"

#include <cmath>

namespace Orvex::Audio::DSP::Algorithm
{

// A wavetable low-frequency oscillator read with linear interpolation. The position counts table
// entries; reading adds the phase offset and moves the position on by step. The position grows
// within a block and is wrapped into 0 .. N once per block. Audio-thread operations allocate
// nothing.
class CLFO
{
public:
    // A table of size entries (rounded up to a power of two), all 0; step, offset and position 0.
    // A table that could not be allocated (or of fewer than two entries) is empty: it reads 0.
    explicit CLFO(int size);
    virtual ~CLFO() = default;

    CLFO(const CLFO&) = delete;
    CLFO& operator=(const CLFO&) = delete;

    // entry i = low + (sin(i * 2 pi / N) + 1) / 2 * (high - low).
    void FillSine(float low, float high);
    // 0 at entry 0, 1 at N/4, -1 at 3N/4, back towards 0.
    void FillTriangle();
    // step = N * frequency / sampleRate, phase offset = N * phase; nothing at sampleRate 0. A step
    // that is not a finite number is taken as 0. Inline: a ramp calls it at every sample.
    void SetFrequency(const CLFOSettings& settings, double sampleRate)
    {
        if (sampleRate == 0.0)
        {
            return;
        }
        const int n = table.GetSize();
        step = n * settings.frequency / sampleRate;
        if (!std::isfinite(step))
        {
            step = 0.0;
        }
        phaseOffset = static_cast<float>(n) * settings.phase;
    }
    // Inline: every block ends with it.
    void Wrap()
    {
        const double n = table.GetSize();
        // Inside the table already (the usual end of a short block), where the formula below
        // gives the position itself.
        if (position > 0.0 && position < n)
        {
            return;
        }
        if (n > 0.0 && std::isfinite(position))
        {
            // n is a power of two: the product with its reciprocal is the quotient, exactly.
            position = position - n * std::trunc(position * reciprocalSize);
        }
        else
        {
            position = 0.0;
        }
    }
    // Moves on by a number of table entries, then wraps.
    void Advance(int entries);
    // Moves on as count samples would (count * step entries), then wraps.
    void SkipSamples(int count);
    void ResetPosition() { position = 0.0; }

    // The value at the current position plus offset; then the position moves on by one step.
    float Read()
    {
        const double p = static_cast<double>(phaseOffset) + position;
        position += step;
        return ReadAt(p);
    }

    // The interpolated table value at p entries. A p outside the int range (only possible for
    // nonsensical settings) reads entry 0. Always inline: it is read at every sample, in loops
    // large enough that the compiler would otherwise call it.
    __attribute__((always_inline)) float ReadAt(double p) const
    {
        int i = 0;
        float fraction = 0.0f;
        if (p > -2147483648.0 && p < 2147483647.0)
        {
            i = static_cast<int>(p);
            fraction = static_cast<float>(p - i);
        }
        const float* entries = table.GetData();
        if (entries == nullptr)
        {
            return 0.0f;
        }
        const int mask = table.GetMask();
        const float a = entries[i & mask];
        return a + (entries[(i + 1) & mask] - a) * fraction;
    }

    int GetSize() const { return table.GetSize(); }
    const CCircularAudioBuffer& GetTable() const { return table; }
    double GetStep() const { return step; }
    float GetPhaseOffset() const { return phaseOffset; }
    double GetPosition() const { return position; }
    void SetPosition(double newPosition) { position = newPosition; }
    // A step and phase offset as SetFrequency computes them, taken where they were computed
    // already.
    void SetSettings(double newStep, float newPhaseOffset)
    {
        step = newStep;
        phaseOffset = newPhaseOffset;
    }
    // Takes the other's step and phase offset (not its table or position).
    void CopySettingsFrom(const CLFO& other) { SetSettings(other.step, other.phaseOffset); }

private:
    double step;
    float phaseOffset;
    CCircularAudioBuffer table;
    double position;
    // 1 / the table's size (a power of two, so exact), for Wrap.
    double reciprocalSize;
};

} // namespace Orvex::Audio::DSP::Algorithm
