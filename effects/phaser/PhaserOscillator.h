#pragma once

// The oscillator's step and phase offset as the parameters give them, at a sample and a run
// ahead.

#include "effects/phaser/PhaserCourses.h"

namespace PluginsFilters::Phaser
{

// The oscillator's step at a rate, as CLFO::SetFrequency computes it (a rate of no number or
// beyond any range stands still).
inline double StepOf(int entries, float frequency, double sampleRate)
{
    const double step = entries * static_cast<double>(frequency) / sampleRate;
    return std::isfinite(step) ? step : 0.0;
}

// The oscillator's step at each rate (as StepOf).
template <bool Quadratic>
inline void StepRun(const TParamCourse<Quadratic>& course, int begin, int n, int entries,
                    double sampleRate, double* steps)
{
    alignas(16) float rates[runLength];
    CourseRun(course, begin, n, rates);
#if defined(__SSE2__)
    const __m128d size = _mm_set1_pd(static_cast<double>(entries));
    const __m128d rate = _mm_set1_pd(sampleRate);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d largest = _mm_set1_pd(DBL_MAX);
    for (int i = 0; i < n; i += 2)
    {
        const __m128d frequency = _mm_cvtps_pd(
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rates + i))));
        const __m128d step = _mm_div_pd(_mm_mul_pd(size, frequency), rate);
        const __m128d finite = _mm_cmple_pd(_mm_and_pd(step, magnitude), largest);
        _mm_store_pd(steps + i, _mm_and_pd(finite, step));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        steps[i] = StepOf(entries, rates[i], sampleRate);
    }
#endif
}

// The oscillator's phase offset at each phase (as CLFO::SetFrequency gives it).
template <bool Quadratic>
inline void OffsetRun(const TParamCourse<Quadratic>& course, int begin, int n, int entries,
                      double* offsets)
{
    alignas(16) float phases[runLength];
    CourseRun(course, begin, n, phases);
    const float size = static_cast<float>(entries);
#if defined(__SSE2__)
    for (int i = 0; i < n; i += 4)
    {
        const __m128 offset = _mm_mul_ps(_mm_set1_ps(size), _mm_load_ps(phases + i));
        _mm_store_pd(offsets + i, _mm_cvtps_pd(offset));
        _mm_store_pd(offsets + i + 2, _mm_cvtps_pd(_mm_movehl_ps(offset, offset)));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        offsets[i] = size * phases[i];
    }
#endif
}

} // namespace PluginsFilters::Phaser
