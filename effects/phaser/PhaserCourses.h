#pragma once

// A parameter's course over a block and its values a run of samples ahead.

#include "effects/phaser/PhaserParams.h"

namespace PluginsFilters::Phaser
{

// A ramp's values are computed, and where its mix moves its samples mixed, a run of this many
// samples at a time (a multiple of four).
inline constexpr int runLength = 128;

// A parameter's course over a block: k samples after the block's start it stands at
// a + k b + k (k + 1) / 2 c, its entries in variation orders 0, 1 and 2 (c only in a quadratic
// course).
template <bool Quadratic> struct TParamCourse
{
    float a;
    float b;
    float c;

    // triangle is k (k + 1) / 2, shared by all the courses at one sample.
    float At(float k, float triangle) const
    {
        return Quadratic ? a + k * b + triangle * c : a + k * b;
    }
};

// The values of a ramp a run ahead: entry i of each run holds the value at sample begin + i + 1
// of the block. The runs are computed four samples at a time where the vector unit has the lanes,
// with the same operations on each lane as At and the derived values' own functions, so that
// every value is the one computed sample by sample; a run is filled up to a multiple of four
// (the entries past its end are not read).

#if defined(__SSE2__)

// The sample counts begin + i + 1 .. begin + i + 4 as floats (exact below 2^24).
inline __m128 SampleCounts(int begin, int i)
{
    return _mm_cvtepi32_ps(
        _mm_add_epi32(_mm_set1_epi32(begin + i + 1), _mm_setr_epi32(0, 1, 2, 3)));
}

template <bool Quadratic> inline __m128 CourseAt(const TParamCourse<Quadratic>& course, __m128 k)
{
    const __m128 linear = _mm_add_ps(_mm_set1_ps(course.a), _mm_mul_ps(k, _mm_set1_ps(course.b)));
    if (!Quadratic)
    {
        return linear;
    }
    const __m128 triangle =
        _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), k), _mm_add_ps(k, _mm_set1_ps(1.0f)));
    return _mm_add_ps(linear, _mm_mul_ps(triangle, _mm_set1_ps(course.c)));
}

// A course in lanes, for loops that call out (whose courses would otherwise be read again).
template <bool Quadratic> struct TCourseLanes
{
    explicit TCourseLanes(const TParamCourse<Quadratic>& course)
        : a(_mm_set1_ps(course.a)), b(_mm_set1_ps(course.b)), c(_mm_set1_ps(course.c))
    {
    }
    // As CourseAt.
    __m128 At(__m128 k) const
    {
        const __m128 linear = _mm_add_ps(a, _mm_mul_ps(k, b));
        if (!Quadratic)
        {
            return linear;
        }
        const __m128 triangle =
            _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), k), _mm_add_ps(k, _mm_set1_ps(1.0f)));
        return _mm_add_ps(linear, _mm_mul_ps(triangle, c));
    }
    __m128 a;
    __m128 b;
    __m128 c;
};

#endif

template <bool Quadratic>
inline void CourseRun(const TParamCourse<Quadratic>& course, int begin, int n, float* values)
{
#if defined(__SSE2__)
    for (int i = 0; i < n; i += 4)
    {
        _mm_store_ps(values + i, CourseAt(course, SampleCounts(begin, i)));
    }
#else
    for (int i = 0; i < n; ++i)
    {
        const float k = static_cast<float>(begin + i + 1);
        values[i] = course.At(k, Quadratic ? 0.5f * k * (k + 1.0f) : 0.0f);
    }
#endif
}

} // namespace PluginsFilters::Phaser
