/*
 * Keeps two float parameters in step by listening to both and writing each change, mapped, into
 * the other. The value handlers lead to Propagate, which uses depth and propagationOrigin to tell
 * a fresh change from the echo of its own write, and MapValue picks the forward or inverse curve
 * accordingly. Capture handlers pass begin and end straight across. Replacing a parameter or
 * resuming from a pause goes through SetEnabled, which attaches or removes the listeners and
 * brings the target in line with the source.
 */
#include "datamodel/Objects/CCaptureParamConnection.h"

#include "core/Core/TCommand.h"
#include "datamodel/Controls/GetResponseCurve.h"
#include "datamodel/Objects/ParamMapping.h"
#include "math/FunctionsLibrary.h"
#include "math/IFunction.h"

namespace Orvex::DataModel::Objects
{

namespace
{
// The parameters' notifications never carry NaN as a change, so NaN compares as equal here.
bool Differs(float a, float b)
{
    // NaN makes both comparisons false, whereas a != b would report it as different.
    return a < b || a > b;
}
} // namespace

CCaptureParamConnection::CCaptureParamConnection(TParam* target, TParam* source)
    : source(source), target(target), sourceValueListener(nullptr), sourceBeginListener(nullptr),
      sourceEndListener(nullptr), targetValueListener(nullptr), targetBeginListener(nullptr),
      targetEndListener(nullptr), enabled(false), curve(nullptr), inverseCurve(nullptr),
      reverse(false), normalized(false), constrained(false), depth(0), propagationOrigin(nullptr),
      diffMode(false), lastSourceValue(0.0f), lastTargetValue(0.0f), paused(false),
      targetCapturedByConnection(false), sourceCapturedByConnection(false)
{
    // MapValue dereferences both curves without a check, so the pair has to be set from the start.
    Controls::GetResponseCurve(6, curve, inverseCurve);
}

CCaptureParamConnection::~CCaptureParamConnection()
{
    SetEnabled(false);
}

bool CCaptureParamConnection::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CCaptureParamConnection::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CCaptureParamConnection::SetEnabled(bool on)
{
    const bool was = enabled;
    if (source != nullptr && target != nullptr)
    {
        // Attaching a second time would overwrite the listener pointers, and the first set could
        // no longer be removed.
        if (on && was)
        {
            enabled = true;
            return;
        }
        if (on)
        {
            // A capture already under way is passed on before the target has listeners, so the
            // target's begin notification does not come back here.
            if (source->IsCaptured())
            {
                OnSourceBeginCapture();
            }
            AddListeners(*source, sourceValueListener, sourceBeginListener, sourceEndListener,
                         &CCaptureParamConnection::OnSourceValueChanged,
                         &CCaptureParamConnection::OnSourceBeginCapture,
                         &CCaptureParamConnection::OnSourceEndCapture);
            if (!source->IsCaptured() && target->IsCaptured())
            {
                OnTargetBeginCapture();
            }
            AddListeners(*target, targetValueListener, targetBeginListener, targetEndListener,
                         &CCaptureParamConnection::OnTargetValueChanged,
                         &CCaptureParamConnection::OnTargetBeginCapture,
                         &CCaptureParamConnection::OnTargetEndCapture);
            enabled = true;
            // Both last values are read before the first propagation. In difference mode the
            // mapped change is then zero and the target is not pulled to the source; otherwise the
            // target takes the mapped source value.
            lastSourceValue = source->GetValue();
            lastTargetValue = target->GetValue();
            OnSourceValueChanged();
        }
        else
        {
            // The listeners go first, so that releasing the captures below does not call the
            // handlers again.
            RemoveListeners(target, targetValueListener, targetBeginListener, targetEndListener);
            RemoveListeners(source, sourceValueListener, sourceBeginListener, sourceEndListener);
            if (targetCapturedByConnection)
            {
                OnSourceEndCapture();
            }
            if (sourceCapturedByConnection)
            {
                OnTargetEndCapture();
            }
        }
    }
    // The state is kept even when a parameter is missing. SetSource or SetTarget then attaches the
    // listeners as soon as both are present.
    enabled = on;
    if (on != was)
    {
        enableChanged.Notify();
    }
}

void CCaptureParamConnection::Pause(bool pause)
{
    if (pause == paused)
    {
        return;
    }
    paused = pause;
    // Propagate writes nothing while paused, though captures still pass. Disabling and enabling
    // again reads fresh last values and realigns the target; in difference mode, changes made
    // during the pause are not carried over. Listeners of enableChanged hear both switches.
    if (!paused && enabled)
    {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CCaptureParamConnection::Disconnect()
{
    // The first call already takes the listeners off both parameters, as SetEnabled needs the pair
    // to attach them again. The enabled state survives for a later connection.
    SetSource(nullptr);
    SetTarget(nullptr);
}

void CCaptureParamConnection::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
    {
        return;
    }
    reverse = newReverse;
    Reapply();
    reverseChanged.Notify();
}

bool CCaptureParamConnection::IsReverse() const
{
    return reverse;
}

Core::IEventProvider& CCaptureParamConnection::GetReverseChangedEventProvider()
{
    return reverseChanged;
}

void CCaptureParamConnection::SetSource(TParam* newSource)
{
    const bool wasEnabled = enabled;
    // Disabling must come before the swap, because the listeners are removed through the old
    // pointer. The old parameter must therefore still be alive.
    SetEnabled(false);
    source = newSource;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetTarget(TParam* newTarget)
{
    const bool wasEnabled = enabled;
    SetEnabled(false);
    target = newTarget;
    SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetDiffMode(bool newDiffMode)
{
    if (newDiffMode == diffMode)
    {
        return;
    }
    diffMode = newDiffMode;
    // Leaving difference mode drops the target's offset by mapping the source value afresh;
    // entering it starts from the last values already held.
    if (!diffMode)
    {
        Reapply();
    }
}

bool CCaptureParamConnection::IsDiffMode() const
{
    return diffMode;
}

void CCaptureParamConnection::SetNormalized(bool newNormalized)
{
    if (newNormalized == normalized)
    {
        return;
    }
    normalized = newNormalized;
    Reapply();
}

bool CCaptureParamConnection::IsNormalized() const
{
    return normalized;
}

void CCaptureParamConnection::SetConstrained(bool newConstrained)
{
    // Only stored: a value the target has already clamped is not pushed back until the next
    // propagation.
    constrained = newConstrained;
}

bool CCaptureParamConnection::IsConstrained() const
{
    return constrained;
}

void CCaptureParamConnection::SetResponseCurve(int type)
{
    Controls::GetResponseCurve(type, curve, inverseCurve);
    Reapply();
}

void CCaptureParamConnection::OnSourceBeginCapture()
{
    // The flag tells SetEnabled(false) to release the target. BeginCapture may call back into
    // OnTargetBeginCapture and so to the source; this ends there provided that BeginCapture
    // ignores a parameter already captured, as CCaptureParamAnimation's does.
    targetCapturedByConnection = true;
    target->BeginCapture();
}

void CCaptureParamConnection::OnSourceValueChanged()
{
    Propagate(source, target, lastSourceValue);
}

void CCaptureParamConnection::OnSourceEndCapture()
{
    targetCapturedByConnection = false;
    target->EndCapture();
}

void CCaptureParamConnection::OnTargetBeginCapture()
{
    sourceCapturedByConnection = true;
    source->BeginCapture();
}

void CCaptureParamConnection::OnTargetValueChanged()
{
    Propagate(target, source, lastTargetValue);
}

void CCaptureParamConnection::OnTargetEndCapture()
{
    sourceCapturedByConnection = false;
    source->EndCapture();
}

void CCaptureParamConnection::Propagate(TParam* from, TParam* to, float lastFromValue)
{
    if (paused)
    {
        return;
    }
    // A write below can make the receiver notify and re-enter this method at a greater depth. Such
    // a nested call writes only in constrained mode without differences; otherwise it just counts
    // up and down.
    const bool outermost = depth == 0;
    ++depth;
    if (outermost)
    {
        propagationOrigin = from;
    }
    if ((outermost || (constrained && !diffMode)) && from != nullptr && to != nullptr)
    {
        if (diffMode)
        {
            // With the identity curve, a source going from 2 to 5 moves a target at 10 to 10 + 5 -
            // 2 = 13.
            const float a = from->GetValue();
            to->SetValue(to->GetValue() + MapValue(*from, *to, a, false) -
                         MapValue(*from, *to, lastFromValue, false));
        }
        else
        {
            // Going back towards the side that started the propagation is a reaction to our own
            // write: it maps with the inverse curve, so that the sender keeps its own value.
            const bool inverse = !outermost && to == propagationOrigin;
            const float v = MapValue(*from, *to, from->GetValue(), inverse);
            to->SetValue(v);
            // A receiver already at its limit may not notify, so no echo corrects the sender. With
            // the identity curve and a target at its maximum of 10, a source set to 12 leaves the
            // target at 10, and this call writes 10 back to the source. The 0.0f is not used, as
            // this branch never works with differences.
            if (Differs(to->GetValue(), v) && constrained && depth <= 1)
            {
                Propagate(to, from, 0.0f);
            }
        }
        // Both sides are read back after the write, since clamping or a push-back may have changed
        // them. The next difference is measured from here.
        lastSourceValue = source->GetValue();
        lastTargetValue = target->GetValue();
    }
    --depth;
    if (outermost)
    {
        propagationOrigin = nullptr;
    }
}

float CCaptureParamConnection::MapValue(TParam& from, TParam& to, float x, bool inverse) const
{
    const IConstParamInfo& toInfo = to.GetInfo();
    if (!inverse)
    {
        if (normalized)
        {
            return ParamMapping::MapNormalized(*curve, x, reverse, from.GetInfo(), toInfo);
        }
        return ParamMapping::MapPlain(*curve, x, reverse, toInfo);
    }
    // The forward mapping's steps undone in reverse order.
    if (normalized)
    {
        const IConstParamInfo& fromInfo = from.GetInfo();
        // Here from is the side that was written to. With from 0 to 10, to 0 to 100, reverse on
        // and the identity curve, 2.5 gives 0.25, then 0.75, and returns 75.
        float t = Math::FunctionsLibrary::Normalize(x, fromInfo.GetMin(), fromInfo.GetMax());
        if (reverse)
        {
            t = 1.0f - t;
        }
        t = ParamMapping::BoundPosition(inverseCurve->Evaluate(t));
        return Math::FunctionsLibrary::Denormalize(t, toInfo.GetMin(), toInfo.GetMax());
    }
    return inverseCurve->Evaluate(reverse ? ParamMapping::Reversed(x, toInfo) : x);
}

void CCaptureParamConnection::Reapply()
{
    // While disabled a new setting is only stored; SetEnabled(true) applies it.
    if (enabled)
    {
        OnSourceValueChanged();
    }
}

void CCaptureParamConnection::AddListeners(TParam& param, Core::ICommand*& valueListener,
                                           Core::ICommand*& beginListener,
                                           Core::ICommand*& endListener,
                                           void (CCaptureParamConnection::*onValue)(),
                                           void (CCaptureParamConnection::*onBegin)(),
                                           void (CCaptureParamConnection::*onEnd)())
{
    // The pointers are references to the members, which keep each command for RemoveListeners. The
    // handlers are virtual, and a pointer to member still reaches an override.
    valueListener = new Core::TCommand<CCaptureParamConnection>(this, onValue);
    beginListener = new Core::TCommand<CCaptureParamConnection>(this, onBegin);
    endListener = new Core::TCommand<CCaptureParamConnection>(this, onEnd);
    param.GetValueChangedEventProvider().AddListener(valueListener);
    param.GetBeginCaptureEventProvider().AddListener(beginListener);
    param.GetEndCaptureEventProvider().AddListener(endListener);
}

void CCaptureParamConnection::RemoveListeners(TParam* param, Core::ICommand*& valueListener,
                                              Core::ICommand*& beginListener,
                                              Core::ICommand*& endListener)
{
    if (param == nullptr)
    {
        return;
    }
    param->GetValueChangedEventProvider().RemoveAndDeleteListener(valueListener, true);
    param->GetBeginCaptureEventProvider().RemoveAndDeleteListener(beginListener, true);
    param->GetEndCaptureEventProvider().RemoveAndDeleteListener(endListener, true);
}

} // namespace Orvex::DataModel::Objects
