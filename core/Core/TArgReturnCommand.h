#pragma once

namespace Orvex
{
namespace Core
{

// A call with one argument that answers an R.
template <class R, class A> class TIArgReturnCommand
{
public:
    typedef A TArgument;

    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() {}
};

// An argument-and-return command bound to one object and one of its member functions A -> R;
// the object is borrowed.
template <class T, class R, class A>
class TArgReturnCommand : public virtual TIArgReturnCommand<R, A>
{
public:
    typedef R (T::*TFunction)(A);

    TArgReturnCommand(T* object, TFunction function) : function(function), object(object) {}

    R Execute(A argument) override { return (object->*function)(argument); }

private:
    TFunction function;
    T* object;
};

} // namespace Core
} // namespace Orvex
