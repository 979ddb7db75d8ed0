#include "tools/host/CParameterRamps.h"

#include "datamodel/Objects/ParamSteps.h"
#include "platform/aax/host/CHostInstance.h"

namespace PhaserHost
{

void CParameterRamps::Add(AAXHost::CHostInstance& instance, const CParameterTable::CEntry& entry,
                          double from, double to)
{
    CRamp ramp{entry.id, instance.FindParameter(entry.id.c_str()), from, to, entry.steps, 0, 0};
    if (ramp.steps >= 2)
    {
        ramp.fromStep = Orvex::DataModel::Objects::ParamSteps::StepAt(ramp.from, ramp.steps);
        ramp.toStep = Orvex::DataModel::Objects::ParamSteps::StepAt(ramp.to, ramp.steps);
    }
    instance.SetParameterNormalized(entry.id.c_str(), ramp.ValueAt(0, 1));
    ramps.push_back(ramp);
}

double CParameterRamps::CRamp::ValueAt(int64_t frame, int64_t frames) const
{
    if (steps >= 2)
    {
        return double(StepAtFrame(frame, frames)) / double(steps - 1);
    }
    return from + (to - from) * (double(frame) / double(frames));
}

int64_t CParameterRamps::CRamp::StepAtFrame(int64_t frame, int64_t frames) const
{
    return Orvex::DataModel::Objects::ParamSteps::RampStepAt(fromStep, toStep, frame, frames);
}

void CParameterRamps::Move(AAXHost::CHostInstance& instance, int64_t end, int64_t frames) const
{
    for (const CRamp& ramp : ramps)
    {
        // Each block ends on the ramp's value at the block's end; the plug-in ramps within the
        // block from where the last one ended (and takes a step where the block ends).
        const double value = ramp.ValueAt(end, frames);
        if (ramp.parameter >= 0)
        {
            instance.SetParameterNormalized(ramp.parameter, value);
        }
        else
        {
            instance.SetParameterNormalized(ramp.id.c_str(), value);
        }
    }
    instance.DeliverAutomation();
}

int64_t CParameterRamps::NextStepFrame(int64_t from, int64_t to, int64_t frames) const
{
    int64_t next = to;
    for (const CRamp& ramp : ramps)
    {
        if (ramp.steps < 2)
        {
            continue;
        }
        const int64_t step = ramp.StepAtFrame(from, frames);
        if (ramp.StepAtFrame(next, frames) == step)
        {
            continue;
        }
        // The ramp is monotonic: the first frame on another step lies in (from, next].
        int64_t low = from;
        int64_t high = next;
        while (high - low > 1)
        {
            const int64_t middle = low + (high - low) / 2;
            (ramp.StepAtFrame(middle, frames) == step ? low : high) = middle;
        }
        next = high;
    }
    return next;
}

} // namespace PhaserHost
