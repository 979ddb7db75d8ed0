#include "core/Core/CRandom.h"

#include <stdlib.h>
#include <time.h>

namespace Orvex
{
namespace Core
{

CRandom::CRandom()
{
    srand(static_cast<unsigned>(clock()));
    srand(static_cast<unsigned>(rand()));
    int skip = rand() % 10;
    for (int i = 0; i < skip; ++i)
    {
        rand();
    }
}

float CRandom::GetRandom(float min, float max) const
{
    const float scale = 1.0f / 2147483648.0f;
    float value = min + (max - min) * scale * static_cast<float>(rand());
    // Float rounding of min + (max - min) may land a hair outside the range.
    if (min <= max)
    {
        value = value < min ? min : (value > max ? max : value);
    }
    return value;
}

} // namespace Core
} // namespace Orvex
