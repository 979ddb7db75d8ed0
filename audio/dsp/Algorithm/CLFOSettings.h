#pragma once

namespace Orvex::Audio::DSP::Algorithm
{

// What an oscillator is set to: its frequency in Hz and its phase as a fraction of the cycle.
struct CLFOSettings
{
    double frequency;
    float phase;
};

} // namespace Orvex::Audio::DSP::Algorithm
