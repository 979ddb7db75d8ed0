#pragma once

#include "core/Core/TCommand.h"
#include "core/System/IThreadInvoker.h"

namespace Orvex
{
namespace System
{

// A command whose execution posts a bound member call to a thread and returns at once: the call
// runs later on the invoker's thread, once per execution. Object and invoker are borrowed and
// must outlive every posted call.
template <class T> class TAsyncCommand : public virtual Core::ICommand
{
public:
    typedef typename Core::TCommand<T>::TFunction TFunction;

    TAsyncCommand(IThreadInvoker* invoker, T* object, TFunction function)
        : command(object, function), invoker(invoker)
    {
    }

    void Execute() override
    {
        if (invoker != nullptr)
            invoker->InvokeAsync(&command, false);
    }

private:
    Core::TCommand<T> command;
    IThreadInvoker* invoker;
};

} // namespace System
} // namespace Orvex
