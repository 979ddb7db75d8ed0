/*
 * Computes what a source parameter's value means for a target parameter and writes it there, in
 * one direction only. UpdateTarget reads the source, maps it with MapValue and remembers it in
 * lastSourceValue, which serves both difference mode and the test for a real modification. Changed
 * settings pass through Reapply to the same UpdateTarget.
 */
#include "datamodel/Objects/CCaptureParamLink.h"

#include "datamodel/Controls/GetResponseCurve.h"
#include "datamodel/Objects/ParamMapping.h"
#include "math/FunctionsLibrary.h"
#include "math/IFunction.h"
#include "math/TFunction.h"

namespace Orvex::DataModel::Objects
{

CCaptureParamLink::CCaptureParamLink(TSource* source, TTarget* target)
    : TCaptureObjectLink<TSource, TTarget>(source, target),
      curve(Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance(), 0), reverse(false),
      normalized(false), diffMode(false), lastSourceValue(0.0f)
{
}

CCaptureParamLink::~CCaptureParamLink() {}

void CCaptureParamLink::SetDiffMode(bool newDiffMode)
{
    if (newDiffMode == diffMode)
    {
        return;
    }
    diffMode = newDiffMode;
    if (!diffMode)
    {
        Reapply();
    }
}

bool CCaptureParamLink::IsDiffMode() const
{
    return diffMode;
}

void CCaptureParamLink::SetNormalized(bool newNormalized)
{
    if (newNormalized == normalized)
    {
        return;
    }
    normalized = newNormalized;
    Reapply();
}

bool CCaptureParamLink::IsNormalized() const
{
    return normalized;
}

void CCaptureParamLink::SetCurve(const Math::IFunction* newCurve, int owned)
{
    // The mapping always evaluates its curve, so no curve means the identity; the same owned
    // curve given again is kept rather than deleted and then used.
    if (newCurve == nullptr)
    {
        // The shared identity instance is passed with 0, so the link never deletes it.
        curve.Set(Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance(), 0);
    }
    else
    {
        curve.Set(newCurve, owned);
    }
    Reapply();
}

void CCaptureParamLink::SetResponseCurve(int type)
{
    // The lookup yields a pair, but this link never maps backwards and uses only the first curve.
    const Math::IFunction* positionToValue = nullptr;
    const Math::IFunction* valueToPosition = nullptr;
    Controls::GetResponseCurve(type, positionToValue, valueToPosition);
    SetCurve(positionToValue, 0);
}

void CCaptureParamLink::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
    {
        return;
    }
    reverse = newReverse;
    Reapply();
    reverseChanged.Notify();
}

bool CCaptureParamLink::IsReverse() const
{
    return reverse;
}

Core::IEventProvider& CCaptureParamLink::GetReverseChangedEventProvider()
{
    return reverseChanged;
}

float CCaptureParamLink::MapValue(float x) const
{
    if (normalized)
    {
        // With the identity curve and no reversal, 2.5 in a source range of 0 to 10 becomes 25 in
        // a target range of 0 to 100; the plain mapping below gives 2.5.
        return ParamMapping::MapNormalized(*curve.Get(), x, reverse, source->GetInfo(),
                                           target->GetInfo());
    }
    return ParamMapping::MapPlain(*curve.Get(), x, reverse, target->GetInfo());
}

void CCaptureParamLink::UpdateTarget()
{
    if (source == nullptr)
    {
        return;
    }
    const float a = source->GetValue();
    // With triggerOnModify a notification that brings no new value is not a modification.
    const bool unchanged = !(a < lastSourceValue || a > lastSourceValue);
    if (!(triggerOnModify && unchanged) && target != nullptr)
    {
        if (diffMode)
        {
            // The target's clamping shifts the offset: at 99 of 100, a source going from 2 to 5
            // gives 100, and going back to 2 gives 97.
            target->SetValue(target->GetValue() + MapValue(a) - MapValue(lastSourceValue));
        }
        else
        {
            target->SetValue(MapValue(a));
        }
    }
    // Remembered even when nothing was written, so a skipped change is not added to a later
    // difference.
    lastSourceValue = a;
}

void CCaptureParamLink::OnActivate()
{
    if (source != nullptr)
    {
        // Changes made before this call no longer count as a difference or as a modification.
        lastSourceValue = source->GetValue();
    }
}

void CCaptureParamLink::Reapply()
{
    // A new setting is not a change of the source, so with triggerOnModify it waits for the next
    // one.
    if (!triggerOnModify)
    {
        UpdateTarget();
    }
}

} // namespace Orvex::DataModel::Objects
