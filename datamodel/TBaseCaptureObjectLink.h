#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IEnable.h"
#include "core/Core/IEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/IDisconnectAndPause.h"

namespace Orvex::DataModel
{

// The one-way link from a source capture object (TSource, a TIConstCaptureObject instance) to a
// writable target (TTarget, a TICaptureObject instance): value changes of the source are written
// into the target by UpdateTarget, and captures of the source become captures of the target.
//
// A link starts disabled; its creator enables it. Source and target are borrowed: whoever
// connected them disconnects the link (or destroys it) before either object goes, since capture
// objects announce no destruction. The listeners stay on the source in every state and check the
// enabled and paused flags. With triggerOnModify set the link writes only when the source reports
// a change, never on activation, SetTarget or a setting change.
//
// No lock: the link, its source and its target belong to one thread, and the listeners run
// inside the source's notifications on that thread.
template <class TSource, class TTarget>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TBaseCaptureObjectLink(TSource* source, TTarget* target)
        : source(nullptr), target(nullptr), triggerOnModify(false), captured(false),
          valueChangedListener(this, &TBaseCaptureObjectLink::OnSourceValueChanged),
          beginCaptureListener(this, &TBaseCaptureObjectLink::OnSourceBeginCapture),
          endCaptureListener(this, &TBaseCaptureObjectLink::OnSourceEndCapture), enabled(false),
          paused(false)
    {
        SetSource(source);
        this->target = target;
        OnTargetChanged();
        if (!triggerOnModify && target != nullptr)
        {
            OnSourceValueChanged();
        }
    }

    ~TBaseCaptureObjectLink() override
    {
        SetSource(nullptr);
        SetActive(false);
    }

    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return enableChanged; }

    void SetEnabled(bool on) override
    {
        if (on == enabled)
        {
            return;
        }
        SetActive(on);
        enableChanged.Notify();
    }

    // Resuming an enabled link deactivates and reactivates it, so that the target catches up
    // with the source's value and capture state. No event.
    void Pause(bool pause) override
    {
        if (pause == paused)
        {
            return;
        }
        paused = pause;
        if (!paused && enabled)
        {
            SetActive(false);
            SetActive(true);
        }
    }

    bool IsPaused() const { return paused; }

    // Forgets the target, then the source; the enabled state stays as it was.
    void Disconnect() override
    {
        target = nullptr;
        OnTargetChanged();
        SetSource(nullptr);
    }

    // Moves the listeners from the old source to the new one (null detaches), with the link
    // disabled meanwhile; re-enabling an enabled link brings the target up to date.
    void SetSource(TSource* newSource)
    {
        const bool wasEnabled = enabled;
        SetEnabled(false);
        if (source != nullptr)
        {
            source->GetValueChangedEventProvider().RemoveListener(&valueChangedListener);
            source->GetBeginCaptureEventProvider().RemoveListener(&beginCaptureListener);
            source->GetEndCaptureEventProvider().RemoveListener(&endCaptureListener);
        }
        source = newSource;
        if (source != nullptr)
        {
            source->GetValueChangedEventProvider().AddListener(&valueChangedListener);
            source->GetBeginCaptureEventProvider().AddListener(&beginCaptureListener);
            source->GetEndCaptureEventProvider().AddListener(&endCaptureListener);
        }
        OnSourceChanged();
        SetEnabled(wasEnabled);
    }

    // The old target is forgotten without any call on it (a capture the link began there stays).
    void SetTarget(TTarget* newTarget)
    {
        target = newTarget;
        OnTargetChanged();
        if (!triggerOnModify && target != nullptr)
        {
            OnSourceValueChanged();
        }
    }

    TSource* GetSource() const { return source; }
    TTarget* GetTarget() const { return target; }

protected:
    virtual void UpdateTarget() = 0;

    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnSourceChanged() {}
    virtual void OnTargetChanged() {}

    virtual void OnSourceBeginCapture()
    {
        if (!paused && enabled && target != nullptr)
        {
            captured = true;
            target->BeginCapture();
        }
    }

    virtual void OnSourceValueChanged()
    {
        if (!paused && enabled)
        {
            UpdateTarget();
        }
    }

    virtual void OnSourceEndCapture()
    {
        if (!paused && enabled && target != nullptr)
        {
            captured = false;
            target->EndCapture();
        }
    }

    // The activation step behind SetEnabled and Pause.
    void SetActive(bool on)
    {
        if (source != nullptr)
        {
            if (!on)
            {
                // Ended while the link still counts as enabled, so that the capture really ends.
                if (captured)
                {
                    OnSourceEndCapture();
                }
                enabled = false;
                OnDeactivate();
            }
            else if (!enabled)
            {
                enabled = true;
                if (source->IsCaptured())
                {
                    OnSourceBeginCapture();
                }
                OnActivate();
                if (!triggerOnModify)
                {
                    OnSourceValueChanged();
                }
            }
        }
        enabled = on;
    }

    TSource* source;
    TTarget* target;

public:
    // The creator sets it directly, before enabling the link.
    bool triggerOnModify;

protected:
    // Set while the link holds a capture that it began on the target.
    bool captured;

private:
    Core::TCommand<TBaseCaptureObjectLink> valueChangedListener;
    Core::TCommand<TBaseCaptureObjectLink> beginCaptureListener;
    Core::TCommand<TBaseCaptureObjectLink> endCaptureListener;
    bool enabled;
    bool paused;
    Core::CEventProvider enableChanged;
};

} // namespace Orvex::DataModel
