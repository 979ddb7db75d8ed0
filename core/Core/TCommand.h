#pragma once

#include "core/Core/ICommand.h"

namespace Orvex
{
namespace Core
{

// A command bound to one object and one of its member functions without argument; a virtual
// member is looked up when the command runs. The object is borrowed.
template <class T> class TCommand : public virtual ICommand
{
public:
    typedef void (T::*TFunction)();

    TCommand(T* object, TFunction function) : function(function), object(object) {}

    void Execute() override { (object->*function)(); }

private:
    TFunction function;
    T* object;
};

// The same over a const object and one of its const member functions.
template <class T> class TConstCommand : public virtual ICommand
{
public:
    typedef void (T::*TFunction)() const;

    TConstCommand(const T* object, TFunction function) : function(function), object(object) {}

    void Execute() override { (object->*function)(); }

private:
    TFunction function;
    const T* object;
};

} // namespace Core
} // namespace Orvex
