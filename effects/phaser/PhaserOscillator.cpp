#include "effects/phaser/CPhaser.h"

namespace PluginsFilters
{

void CPhaser::SkipSamples(int count)
{
    ClearState();
    // The sweep moves on at its rate, so that it is where it would have been had the block been
    // processed.
    currentLfo->SkipSamples(count);
}

void CPhaser::SelectOscillator(float shape, double position)
{
    // The nearer of the two steps: a ramp between them changes shape at its midpoint.
    Orvex::Audio::DSP::Algorithm::CLFO* selected = shape >= 0.5f ? &triangleLfo : &sineLfo;
    if (selected != currentLfo)
    {
        ++parameterChanges;
        // The phase runs on across a change of shape.
        selected->SetPosition(position);
        currentLfo = selected;
    }
}

} // namespace PluginsFilters
