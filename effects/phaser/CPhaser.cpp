#include "effects/phaser/CPhaser.h"

#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/CProcessInfo.h"
#include "effects/phaser/PhaserCascades.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PluginsFilters
{

using namespace Phaser;

CPhaser::CPhaser()
    : dryGain(0.0f), wetGain(0.0f), depth(0.0f), feedback(0.0f), stageCount(0), stageFraction(0.0f),
      currentLfo(nullptr), paramSets(), derivedFrom(), feedbackState(0.0f), inputEnvelope(0.0f),
      envelopeRelease(0.0f), loopPumped(false), releaseSettings(), releaseLoopGain(NAN),
      releaseLoopLog(0.0), releaseDecibels(NAN), releaseFactor(0.0f), parameterChanges(0),
      sharedWith(nullptr), sharedChanges(), allpassInputs(), allpassOutputs(),
      triangleLfo(TableSize), sineLfo(TableSize)
{
    ForgetDerivedValues();
    const CParamInfoCollection& descriptions = ParamDescriptions();
    SetInputParamInfos(descriptions);
    sineLfo.FillSine(-1.0f, 1.0f);
    triangleLfo.FillTriangle();
    currentLfo = &sineLfo;
    // The shared objects are built here, never on the audio thread.
    GetInfo();
    GetProcessInfo();
    GetPresets();
    DecibelTable();
    ParamLimits();
    // Until the first update the parameters stand at their defaults.
    Orvex::Audio::DSP::CParamsValues defaults(ParamCount, nullptr);
    for (int i = 0; i < ParamCount; ++i)
    {
        defaults.SetValueAt(i, descriptions.GetAt(i).GetDefault());
    }
    StoreParamSet(defaults, 0);
    UpdateDerivedValues();
}

CPhaser::CPhaser(const CPhaser& other)
    : IFilter(), CBaseCoreDSPFilter(other), dryGain(other.dryGain), wetGain(other.wetGain),
      depth(other.depth), feedback(other.feedback), stageCount(other.stageCount),
      stageFraction(other.stageFraction), currentLfo(nullptr), paramSets(), derivedFrom(),
      feedbackState(other.feedbackState), inputEnvelope(other.inputEnvelope),
      envelopeRelease(other.envelopeRelease), loopPumped(other.loopPumped), releaseSettings(),
      releaseLoopGain(NAN), releaseLoopLog(0.0), releaseDecibels(NAN), releaseFactor(0.0f),
      parameterChanges(0), sharedWith(nullptr), sharedChanges(), allpassInputs(), allpassOutputs(),
      triangleLfo(TableSize), sineLfo(TableSize)
{
    ForgetDerivedValues();
    std::memcpy(paramSets, other.paramSets, sizeof paramSets);
    std::memcpy(releaseSettings, other.releaseSettings, sizeof releaseSettings);
    std::memcpy(allpassInputs, other.allpassInputs, sizeof allpassInputs);
    std::memcpy(allpassOutputs, other.allpassOutputs, sizeof allpassOutputs);
    sineLfo.FillSine(-1.0f, 1.0f);
    triangleLfo.FillTriangle();
    currentLfo = other.currentLfo == &other.triangleLfo ? &triangleLfo : &sineLfo;
    // Without the rate and phase offset the copy's oscillator would stand still until the next
    // parameter update.
    currentLfo->CopySettingsFrom(*other.currentLfo);
}

Orvex::Audio::DSP::IFilter* CPhaser::Clone() const
{
    return new CPhaser(*this);
}

Orvex::Audio::DSP::IProcessInfo& CPhaser::GetProcessInfo()
{
    static Orvex::Audio::DSP::CProcessInfo info(1, 1, nullptr, nullptr);
    return info;
}

void CPhaser::OnSampleRateChanged(bool&)
{
    ++parameterChanges;
    // The oscillator's step follows the rate.
    ForgetDerivedValues();
    // NaN settings: the next update computes the release afresh at the new rate.
    for (float& setting : releaseSettings)
    {
        setting = NAN;
    }
    envelopeRelease =
        sampleRate > 0.0
            ? static_cast<float>(std::pow(10.0, -envelopeReleaseDecibels / 20.0 / sampleRate))
            : 0.0f;
    UpdateEnvelopeRelease();
}

void CPhaser::ComputeEnvelopeRelease(const float* settings)
{
    std::memcpy(releaseSettings, settings, sizeof releaseSettings);
    const float feedback = settings[0];
    const float depth = settings[1];
    const double stages = settings[releaseStagesSetting];
    const bool sweeping = settings[releaseSweepingSetting] != 0.0f;
    const bool pumped = settings[4] != 0.0f;
    // Decibels per sample. The fastest: the fixed release.
    const double fixed = envelopeReleaseDecibels / sampleRate;
    double release = fixed;
    const double loopGain = std::fabs(static_cast<double>(feedback));
    if (loopGain > 0.0)
    {
        // The allpass stages delay a round of the loop by at most (1 + |c|) / (1 - |c|) samples
        // each (at 0 Hz or Nyquist), |c| at most the depth: the loop loses
        // -20 log10 |feedback| dB per round, the slowest decay it can have. Half of that leaves
        // a margin for where the resonance falls.
        const double m = depth < 0.0f ? 0.0 : static_cast<double>(depth);
        const double round = m < 1.0 ? 1.0 + stages * (1.0 + m) / (1.0 - m) : HUGE_VAL;
        // Half the loop's own decay is at least the fixed release below a loop gain of
        // 10^(-fixed × round / 10): well below it the release is the fixed one, without the
        // logarithm. The bound is worked out (with a margin far beyond the rounding of the
        // logarithm) once the round has stood still from one update to the next, as it does
        // while only the feedback moves.
        const bool boundHolds = round == fixedBoundRound && fixed == fixedBoundRelease;
        if (boundHolds && loopGain < fixedBoundGain)
        {
            release = fixed;
        }
        else
        {
            // The logarithm and the power below are kept with what they were taken of: a ramp
            // of the other settings needs them again.
            if (!(loopGain == releaseLoopGain))
            {
                releaseLoopGain = loopGain;
                releaseLoopLog = std::log10(loopGain);
                if (!boundHolds && round == releaseRound)
                {
                    fixedBoundRound = round;
                    fixedBoundRelease = fixed;
                    fixedBoundGain = std::pow(10.0, -fixed * round / 10.0) * (1.0 - 1e-6);
                }
            }
            const double loopDecay = -20.0 * releaseLoopLog / round;
            // A sweep may keep the loop from decaying: it falls at least at a quarter of the
            // fixed release, and at the fixed release once the bound has held it (the sweep
            // pumps energy in, and the loop would ring on at the bound). A loop at rest can
            // never run away, so nothing holds its release.
            const double floor = sweeping ? (pumped ? fixed : 0.25 * fixed) : 0.0;
            release = std::min(fixed, std::max(0.5 * loopDecay, floor));
        }
        releaseRound = round;
    }
    if (!(release == releaseDecibels))
    {
        releaseDecibels = release;
        releaseFactor = static_cast<float>(std::pow(10.0, -release / 20.0));
    }
    envelopeRelease = releaseFactor;
}

bool CPhaser::HasAudibleState() const
{
    if (std::fabs(feedbackState) > silenceThreshold)
    {
        return true;
    }
    const int used = stageCount + (stageFraction != 0.0f && stageCount < MaxStages ? 1 : 0);
    for (int j = 0; j < used; ++j)
    {
        if (std::fabs(allpassInputs[j]) > silenceThreshold ||
            std::fabs(allpassOutputs[j]) > silenceThreshold)
        {
            return true;
        }
    }
    return false;
}

void CPhaser::ResetState()
{
    ClearState();
    currentLfo->ResetPosition();
}

void CPhaser::ClearState()
{
    feedbackState = 0.0f;
    inputEnvelope = 0.0f;
    for (int j = 0; j < MaxStages; ++j)
    {
        allpassInputs[j] = 0.0f;
        allpassOutputs[j] = 0.0f;
    }
    ClearPumped();
}

void CPhaser::ClearPumped()
{
    // A loop starting afresh has not been pumped.
    if (loopPumped)
    {
        loopPumped = false;
        UpdateEnvelopeReleaseAs(leader != nullptr ? *leader : *this);
    }
}

void CPhaser::MarkPumped()
{
    if (!loopPumped)
    {
        loopPumped = true;
        UpdateEnvelopeReleaseAs(leader != nullptr ? *leader : *this);
    }
}

float CPhaser::HoldLoop(float t, float bound, int used)
{
    const float magnitude = std::fabs(t);
    if (!(magnitude <= audioLimit))
    {
        ClearState();
        return 0.0f;
    }
    MarkPumped();
    const float scale = bound / magnitude;
    for (int j = 0; j < used; ++j)
    {
        allpassInputs[j] *= scale;
        allpassOutputs[j] *= scale;
    }
    return t * scale;
}

} // namespace PluginsFilters
