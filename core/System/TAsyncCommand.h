#pragma once

#include "core/Core/TCommand.h"
#include "core/System/IThreadInvoker.h"

#include <memory>

namespace Orvex
{
namespace System
{

// A command whose execution posts a bound member call to a thread and returns at once: the call
// runs later on the invoker's thread, once per execution. Object and invoker are borrowed; a call
// still queued when the command is destroyed does not run, so the command is destroyed on the
// invoker's thread (where the queued calls run).
template <class T> class TAsyncCommand : public virtual Core::ICommand
{
public:
    typedef typename Core::TCommand<T>::TFunction TFunction;

    TAsyncCommand(IThreadInvoker* invoker, T* object, TFunction function)
        : command(object, function), invoker(invoker),
          alive(std::make_shared<Core::ICommand*>(&command))
    {
    }

    TAsyncCommand(const TAsyncCommand&) = delete;
    TAsyncCommand& operator=(const TAsyncCommand&) = delete;

    void Execute() override
    {
        if (invoker != nullptr)
            invoker->InvokeAsync(new CPostedCall(alive), true);
    }

private:
    // What the invoker queues: the call, as long as the command lives.
    class CPostedCall : public virtual Core::ICommand
    {
    public:
        explicit CPostedCall(const std::shared_ptr<Core::ICommand*>& target) : target(target) {}
        void Execute() override
        {
            if (std::shared_ptr<Core::ICommand*> live = target.lock())
                (*live)->Execute();
        }

    private:
        std::weak_ptr<Core::ICommand*> target;
    };

    Core::TCommand<T> command;
    IThreadInvoker* invoker;
    std::shared_ptr<Core::ICommand*> alive;
};

} // namespace System
} // namespace Orvex
