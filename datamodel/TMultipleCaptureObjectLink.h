#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/IEnable.h"
#include "core/Core/IEventProvider.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "datamodel/IDisconnectAndPause.h"

#include <list>

namespace Orvex::DataModel
{

// A link with a list of sources (TSource, a TIConstCaptureObject instance) and a list of targets
// (TTarget, the TICaptureObject of the same types): whenever a source changes, the derived link
// combines all sources and writes the result into every target but the source that changed, and
// captures begun or ended on a source are passed to the other targets. The end of any source's
// capture ends every target's capture.
//
// Starts disabled; sources and targets are borrowed and kept in the order they were added, and
// only Disconnect and the destructor drop them (whoever owns the objects disconnects the link
// first). Guards stop re-entrant updates and capture loops: a write into a target that is also a
// source comes back while the targets are being written and is ignored, and so does a begin
// (or an end) of capture that comes back during its own fan-out. The begin and the end have
// guards of their own, so an end that arrives during a begin fan-out still ends the captures.
//
// No lock: the link, its sources and its targets belong to one thread.
template <class TSource, class TTarget>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    struct CItem
    {
        const TSource* source;
        Core::ICommand* beginCaptureListener;
        Core::ICommand* endCaptureListener;
        Core::ICommand* valueChangedListener;
    };
    typedef std::list<CItem> CItems;
    typedef std::list<TTarget*> CTargets;

    TMultipleCaptureObjectLink()
        : triggerOnModify(false), enabled(false), paused(false), updating(false),
          beginningCapture(false), endingCapture(false)
    {
    }

    ~TMultipleCaptureObjectLink() override
    {
        SetEnabled(false);
        StopListeningToSources();
        OnSourcesCleared();
    }

    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return enableChanged; }

    // Enabling begins a capture on the targets when a source is captured and brings them up to
    // date (unless triggerOnModify). Disabling ends no capture and keeps the listeners.
    void SetEnabled(bool on) override
    {
        const bool was = enabled;
        if (on && !was)
        {
            enabled = true;
            if (IsAnySourceCaptured() && !paused && enabled && !beginningCapture)
            {
                beginningCapture = true;
                for (TTarget* target : targets)
                {
                    if (!target->IsCaptured())
                    {
                        target->BeginCapture();
                    }
                }
                beginningCapture = false;
            }
            if (!triggerOnModify && !paused && enabled && !updating)
            {
                RunUpdate(nullptr);
            }
        }
        enabled = on;
        if (on != was)
        {
            enableChanged.Notify();
        }
    }

    void Pause(bool pause) override
    {
        if (pause == paused)
        {
            return;
        }
        paused = pause;
        if (!paused && enabled)
        {
            SetEnabled(false);
            SetEnabled(true);
        }
    }

    bool IsPaused() const { return paused; }

    // Drops every target and source; the enabled state stays as it was.
    void Disconnect() override
    {
        targets.clear();
        StopListeningToSources();
        OnSourcesCleared();
    }

    // A null source is ignored; the same source added twice counts twice.
    void AddSource(const TSource* source)
    {
        if (source == nullptr)
        {
            return;
        }
        CItem item = {source, nullptr, nullptr, nullptr};
        ListenToSource(item);
        items.push_back(item);
        OnSourceAdded();
        if (enabled && !triggerOnModify && !paused && !updating)
        {
            RunUpdate(source);
        }
    }

    // A null target is ignored.
    void AddTarget(TTarget* target)
    {
        if (target == nullptr)
        {
            return;
        }
        targets.push_back(target);
        if (enabled && !triggerOnModify && !paused && !updating)
        {
            RunUpdate(nullptr);
        }
    }

    const CItems& GetSources() const { return items; }
    const CTargets& GetTargets() const { return targets; }

    // The creator sets it directly, before enabling the link.
    bool triggerOnModify;

protected:
    // Writes the combination of all sources into the targets; changed is the source that
    // triggered it, or null when no particular source did.
    virtual void UpdateTargets(const TSource* changed) = 0;
    virtual void OnSourceAdded() {}
    virtual void OnSourcesCleared() {}

    // A setting changed: the targets are refreshed at once while enabled (also while paused),
    // unless triggerOnModify. The refresh's own writes do not come back as source changes.
    void Refresh()
    {
        if (enabled && !triggerOnModify)
        {
            const bool wasUpdating = updating;
            updating = true;
            UpdateTargets(nullptr);
            updating = wasUpdating;
        }
    }

    static bool IsSameObject(const TTarget* target, const TSource* source)
    {
        return static_cast<const TSource*>(target) == source;
    }

    CItems items;
    CTargets targets;

private:
    typedef Core::TArgCommand<TMultipleCaptureObjectLink, const TSource*> THandler;
    typedef Core::TArgCommandWrapper<THandler> TListener;

    // Event providers belong to their object even when it is seen read-only.
    static TSource& Mutable(const TSource* source) { return *const_cast<TSource*>(source); }

    void ListenToSource(CItem& item)
    {
        TSource& source = Mutable(item.source);
        item.beginCaptureListener = new TListener(
            THandler(this, &TMultipleCaptureObjectLink::OnSourceBeginCapture), item.source);
        source.GetBeginCaptureEventProvider().AddListener(item.beginCaptureListener);
        item.endCaptureListener = new TListener(
            THandler(this, &TMultipleCaptureObjectLink::OnSourceEndCapture), item.source);
        source.GetEndCaptureEventProvider().AddListener(item.endCaptureListener);
        item.valueChangedListener = new TListener(
            THandler(this, &TMultipleCaptureObjectLink::OnSourceValueChanged), item.source);
        source.GetValueChangedEventProvider().AddListener(item.valueChangedListener);
    }

    void StopListeningToSources()
    {
        for (CItem& item : items)
        {
            TSource& source = Mutable(item.source);
            source.GetBeginCaptureEventProvider().RemoveAndDeleteListener(item.beginCaptureListener,
                                                                          true);
            source.GetEndCaptureEventProvider().RemoveAndDeleteListener(item.endCaptureListener,
                                                                        true);
            source.GetValueChangedEventProvider().RemoveAndDeleteListener(item.valueChangedListener,
                                                                          true);
        }
        items.clear();
    }

    bool IsAnySourceCaptured() const
    {
        bool any = false;
        for (const CItem& item : items)
        {
            if (item.source->IsCaptured())
            {
                any = true;
            }
        }
        return any;
    }

    void RunUpdate(const TSource* changed)
    {
        updating = true;
        UpdateTargets(changed);
        updating = false;
    }

    void OnSourceValueChanged(const TSource* source)
    {
        if (paused || !enabled || updating)
        {
            return;
        }
        RunUpdate(source);
    }

    void OnSourceBeginCapture(const TSource* source)
    {
        if (paused || !enabled || beginningCapture)
        {
            return;
        }
        beginningCapture = true;
        for (TTarget* target : targets)
        {
            if (!IsSameObject(target, source) && !target->IsCaptured())
            {
                target->BeginCapture();
            }
        }
        beginningCapture = false;
    }

    void OnSourceEndCapture(const TSource* source)
    {
        if (paused || !enabled || endingCapture)
        {
            return;
        }
        endingCapture = true;
        for (TTarget* target : targets)
        {
            if (!IsSameObject(target, source) && target->IsCaptured())
            {
                target->EndCapture();
            }
        }
        endingCapture = false;
    }

    bool enabled;
    bool paused;
    bool updating;
    bool beginningCapture;
    bool endingCapture;
    Core::CEventProvider enableChanged;
};

} // namespace Orvex::DataModel
