#pragma once

namespace Orvex
{
namespace Core
{

// A call without argument that answers an R.
template <class R> class TIReturnCommand
{
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() {}
};

// A return command bound to one object and one of its member functions returning R; the object
// is borrowed.
template <class T, class R> class TReturnCommand : public virtual TIReturnCommand<R>
{
public:
    typedef R (T::*TFunction)();

    TReturnCommand(T* object, TFunction function) : function(function), object(object) {}

    R Execute() override { return (object->*function)(); }

private:
    TFunction function;
    T* object;
};

} // namespace Core
} // namespace Orvex
