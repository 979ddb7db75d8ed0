#pragma once

#include "core/Core/ICommand.h"

namespace Orvex
{
namespace Core
{

// Turns an argument command (TArgCommand or TConstArgCommand) and one argument into a plain
// command, so that work with an argument can be posted to another thread. The wrapper keeps its
// own copy of the command and the argument as the command's argument type holds it: a value is
// copied, a pointer is kept as the pointer (a const char* keeps the pointer, not the text), and
// for a reference argument the reference is kept, so the referred object must outlive the
// wrapper.
template <class Cmd> class TArgCommandWrapper : public virtual ICommand
{
public:
    typedef typename Cmd::TArgument TArgument;

    TArgCommandWrapper(const Cmd& command, TArgument argument)
        : command(command), argument(argument)
    {
    }

    void Execute() override { command.Execute(argument); }

private:
    Cmd command;
    TArgument argument;
};

} // namespace Core
} // namespace Orvex
