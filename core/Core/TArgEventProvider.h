#pragma once

#include "core/Core/TArgCommand.h"
#include "core/Core/TListenerList.h"

namespace Orvex
{
namespace Core
{

// Something that can be told to run its listeners with one argument.
template <class A> class TIArgNotify
{
public:
    virtual void Notify(A argument) = 0;
    virtual ~TIArgNotify() {}
};

// An event whose listeners are argument commands: the redraw rectangle of a drawer, a point, a
// native event. Listeners are borrowed; the same listener may be added twice. Used on one thread,
// the one that owns the object offering the event.
template <class A> class TIArgEventProvider
{
public:
    virtual void AddListener(TIArgCommand<A>* listener) = 0;
    virtual void AddListenerRef(TIArgCommand<A>* listener) = 0;
    virtual void RemoveAndDeleteListener(TIArgCommand<A>*& listener, bool deleteIt) = 0;
    virtual void RemoveListener(TIArgCommand<A>* listener) = 0;
    virtual ~TIArgEventProvider() {}
};

// The argument event that classes embed, with the same listener rules as CEventProvider: a
// listener removed during a notification is never called again, and a listener that notifies
// its own event again is not called by that inner notification. The destructor frees the
// entries, never the listeners.
template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
    TArgEventProvider() {}
    TArgEventProvider(const TArgEventProvider&) = delete;
    TArgEventProvider& operator=(const TArgEventProvider&) = delete;

    void AddListener(TIArgCommand<A>* listener) override { listeners.Add(listener); }
    void AddListenerRef(TIArgCommand<A>* listener) override { AddListener(listener); }
    void RemoveAndDeleteListener(TIArgCommand<A>*& listener, bool deleteIt) override
    {
        listeners.RemoveAndDelete(listener, deleteIt);
    }
    void RemoveListener(TIArgCommand<A>* listener) override { listeners.Remove(listener); }

    void Notify(A argument) override
    {
        listeners.Notify([&argument](TIArgCommand<A>& listener) { listener.Execute(argument); });
    }

private:
    TListenerList<TIArgCommand<A>> listeners;
};

} // namespace Core
} // namespace Orvex
