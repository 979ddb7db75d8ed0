#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CActionInfo.h"
#include "datamodel/Objects/IAction.h"

namespace Orvex::DataModel::Objects
{

// An action over member functions of an object: running it calls the execute function at once,
// on the calling thread. The enabled state comes from the object's getter when there is one,
// else from a cache (true at construction); setting it calls the object's setter when there is
// one. With an event getter the action relays the object's enable-changed event. The object is
// borrowed and must outlive the action; the description starts empty. Used on the object's
// thread.
template <class T> class TActionWrapper : public virtual IAction
{
public:
    typedef void (T::*TExecute)();
    typedef bool (T::*TGetEnabled)() const;
    typedef void (T::*TSetEnabled)(bool);
    typedef Core::IEventProvider& (T::*TGetEvent)();

    TActionWrapper(T* object, TExecute execute, TGetEnabled getEnabled = nullptr,
                   TSetEnabled setEnabled = nullptr, TGetEvent getEvent = nullptr)
        : info(nullptr, nullptr, nullptr, 0), command(object, execute), object(object),
          getEnabled(getEnabled), setEnabled(setEnabled), getEvent(getEvent), enableChanged(),
          relay(this, &TActionWrapper::NotifyEnableChanged), enabled(true)
    {
        if (getEvent != nullptr)
            (object->*getEvent)().AddListener(&relay);
    }
    ~TActionWrapper() override
    {
        if (getEvent != nullptr)
            (object->*getEvent)().RemoveListener(&relay);
    }

    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;

    bool IsEnabled() const override
    {
        if (getEnabled != nullptr)
            enabled = (object->*getEnabled)();
        return enabled;
    }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return enableChanged; }
    const IConstActionInfo& GetInfo() const override { return info; }
    // The description, for the owner to give it its caption.
    CActionInfo& GetInfo() { return info; }

    void SetEnabled(bool value) override
    {
        if (value == enabled)
            return;
        enabled = value;
        if (setEnabled != nullptr)
            (object->*setEnabled)(value);
        // With both a setter and an event, the object's own event reports the change.
        if (setEnabled == nullptr || getEvent == nullptr)
            enableChanged.Notify();
    }

    void Execute() override { command.Execute(); }

private:
    void NotifyEnableChanged() { enableChanged.Notify(); }

    CActionInfo info;
    Core::TCommand<T> command;
    T* object;
    TGetEnabled getEnabled;
    TSetEnabled setEnabled;
    TGetEvent getEvent;
    Core::CEventProvider enableChanged;
    Core::TCommand<TActionWrapper> relay;
    mutable bool enabled;
};

} // namespace Orvex::DataModel::Objects
