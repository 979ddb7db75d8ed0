#pragma once

namespace Orvex
{
namespace Core
{

// Uniform random floats from the system library's process-wide generator (rand), which the
// constructor seeds.
class CRandom
{
public:
    CRandom();

    // A value between min and max, both included.
    float GetRandom(float min, float max) const;
};

} // namespace Core
} // namespace Orvex
