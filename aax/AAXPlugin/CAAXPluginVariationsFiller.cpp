#include "aax/AAXPlugin/CAAXPluginVariationsFiller.h"

#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/ParamSteps.h"

namespace OrvexExt::AAXPlugin
{

namespace
{

int CountOf(
    const Orvex::Containers::IConstVector<Orvex::DataModel::Objects::IConstParamInfo>& infos)
{
    const int count = infos.GetCount();
    return count > 0 ? count : 0;
}

} // namespace

CAAXPluginVariationsFiller::CAAXPluginVariationsFiller(
    const Orvex::Containers::IConstVector<Orvex::DataModel::Objects::IConstParamInfo>& infos)
    : variations(2, CountOf(infos)), paramCount(CountOf(infos)), count(0), previous(nullptr),
      current(nullptr), stepped(nullptr), rampInLastCall(true), startsApart(~0u), incrementsSet(~0u)
{
    if (paramCount > 0)
    {
        previous = new float[size_t(paramCount)]();
        current = new float[size_t(paramCount)]();
        stepped = new bool[size_t(paramCount)]();
        for (int i = 0; i < paramCount; ++i)
        {
            stepped[i] = Orvex::DataModel::Objects::ParamSteps::HasSteps(infos.GetAt(i));
        }
    }
    // Entries never written read 0.
    for (int order = 0; order < 2; ++order)
    {
        for (int i = 0; i < paramCount; ++i)
        {
            variations.GetMutableVariation(order).SetValueAt(i, 0.0f);
        }
    }
}

CAAXPluginVariationsFiller::~CAAXPluginVariationsFiller()
{
    delete[] previous;
    delete[] current;
    delete[] stepped;
}

void CAAXPluginVariationsFiller::Restart(int newCount)
{
    count = newCount < 0 ? 0 : (newCount > paramCount ? paramCount : newCount);
    for (int i = 0; i < count; ++i)
    {
        previous[i] = current[i];
    }
    startsApart = ~0u;
    incrementsSet = ~0u;
}

bool CAAXPluginVariationsFiller::Fill(uint32_t changed, int32_t length)
{
    // The lists are held in locals, which the stores to the entries cannot change.
    float* const now = current;
    float* const before = previous;
    const bool bitEach = count <= 32;
    const int n = count;
    const auto forEach = [ bitEach, n ](uint32_t mask, auto&& f) __attribute__((always_inline))
    {
        if (!bitEach)
        {
            for (int i = 0; i < n; ++i)
            {
                f(i);
            }
            return;
        }
        for (; mask != 0; mask &= mask - 1)
        {
            f(__builtin_ctz(mask));
        }
    };
    const uint32_t all = bitEach ? (count == 32 ? ~0u : (1u << count) - 1u) : ~0u;
    Orvex::Audio::DSP::CDynamicParamsValues& start = variations.GetMutableVariation(0);
    if (changed == 0)
    {
        // Once after a ramp the filter settles on the values it ended on; after that it gets
        // none, and nothing is rewritten.
        const bool valuesSent = rampInLastCall;
        if (valuesSent)
        {
            variations.SetVariationCount(1);
            // Unchanged, the current values are the previous ones.
            const uint32_t written = startsApart & all;
            forEach(written, [&](int i) { start.SetValueAt(i, before[i]); });
            startsApart = 0;
            variations.MarkWritten(written);
        }
        else if (variations.GetVariationCount() != 0)
        {
            variations.SetVariationCount(0);
        }
        rampInLastCall = false;
        return !valuesSent;
    }

    // Only their count moves: made with two, the orders never reallocate.
    if (variations.GetVariationCount() != 2)
    {
        variations.SetVariationCount(2);
    }
    Orvex::Audio::DSP::CDynamicParamsValues& increment = variations.GetMutableVariation(1);
    bool stepTaken = false;
    // Whether an increment is not zero (else the ramp's order is left out, as trimmed).
    bool ramped = false;
    const uint32_t written = (changed | startsApart | incrementsSet) & all;
    forEach(written,
            [&](int i)
            {
                const float newValue = now[i];
                const float oldValue = before[i];
                start.SetValueAt(i, newValue);
                increment.SetValueAt(i, 0.0f);
                if (newValue != oldValue)
                {
                    start.SetValueAt(i, oldValue);
                    before[i] = newValue;
                    // A host that ends a call on the frame of a step has it taken on that frame.
                    if (stepped[i])
                    {
                        stepTaken = true;
                        return;
                    }
                    const float difference = newValue - oldValue;
                    const float perSample = float(double(difference) / double(length));
                    increment.SetValueAt(i, perSample);
                    ramped |= perSample != 0.0f;
                }
            });
    // A changed parameter's start is its old value, apart from the new one it now holds.
    startsApart = changed;
    incrementsSet = changed;
    variations.MarkWritten(written);
    if (!ramped)
    {
        variations.SetVariationCount(rampInLastCall ? 1 : 0);
        rampInLastCall = stepTaken;
    }
    else
    {
        rampInLastCall = true;
    }
    return false;
}

} // namespace OrvexExt::AAXPlugin
