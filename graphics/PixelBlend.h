#pragma once

#include <cstdint>

namespace Orvex::Graphics
{

// One channel moved toward the pen's by weight / 256: c + floor((p - c) x w / 256). The
// weight is a byte (0 to 255), so a full weight still leaves a trace of the old value.
inline uint32_t BlendChannel(uint32_t channel, uint32_t pen, uint32_t weight)
{
    const int difference =
        (static_cast<int>(pen) - static_cast<int>(channel)) * static_cast<int>(weight);
    // Floor division for negative differences, without relying on the shift of negatives.
    const int step = difference >= 0 ? difference / 256 : -((-difference + 255) / 256);
    return static_cast<uint32_t>(static_cast<int>(channel) + step);
}

} // namespace Orvex::Graphics
