#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/System/TAsyncCommand.h"
#include "datamodel/Objects/CActionInfo.h"
#include "datamodel/Objects/IConstAction.h"

namespace Orvex::DataModel::Objects
{

// An action whose execution posts a member call of the object to a thread and returns at once,
// so that the work runs after the event that triggered it has been handled. Enabled when the
// object's getter says so, always without one; with an event getter the action relays the
// object's enable-changed event. Object and invoker are borrowed; the action is used and
// destroyed on the invoker's thread (a call still queued at its destruction does not run).
template <class T> class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
    typedef void (T::*TExecute)();
    typedef bool (T::*TGetEnabled)() const;
    typedef Core::IEventProvider& (T::*TGetEvent)();

    TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* object, TExecute execute,
                             TGetEnabled getEnabled = nullptr, TGetEvent getEvent = nullptr)
        : info(nullptr, nullptr, nullptr, 0), command(invoker, object, execute), object(object),
          getEnabled(getEnabled), getEvent(getEvent), enableChanged(),
          relay(this, &TConstAsyncActionWrapper::NotifyEnableChanged)
    {
        if (getEvent != nullptr)
            (object->*getEvent)().AddListener(&relay);
    }
    ~TConstAsyncActionWrapper() override
    {
        if (getEvent != nullptr)
            (object->*getEvent)().RemoveListener(&relay);
    }

    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;

    bool IsEnabled() const override { return getEnabled == nullptr || (object->*getEnabled)(); }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return enableChanged; }
    const IConstActionInfo& GetInfo() const override { return info; }
    CActionInfo& GetInfo() { return info; }

    void Execute() override { command.Execute(); }

private:
    void NotifyEnableChanged() { enableChanged.Notify(); }

    CActionInfo info;
    System::TAsyncCommand<T> command;
    T* object;
    TGetEnabled getEnabled;
    TGetEvent getEvent;
    Core::CEventProvider enableChanged;
    Core::TCommand<TConstAsyncActionWrapper> relay;
};

} // namespace Orvex::DataModel::Objects
