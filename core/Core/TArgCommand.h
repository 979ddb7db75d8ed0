#pragma once

namespace Orvex
{
namespace Core
{

// A call with one argument and no result.
template <class A> class TIArgCommand
{
public:
    typedef A TArgument;

    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() {}
};

// An argument command bound to one object and one of its member functions taking A; the object
// is borrowed.
template <class T, class A> class TArgCommand : public virtual TIArgCommand<A>
{
public:
    typedef void (T::*TFunction)(A);

    TArgCommand(T* object, TFunction function) : function(function), object(object) {}

    void Execute(A argument) override { (object->*function)(argument); }

private:
    TFunction function;
    T* object;
};

// The same over a const object and one of its const member functions taking A.
template <class T, class A> class TConstArgCommand : public virtual TIArgCommand<A>
{
public:
    typedef void (T::*TFunction)(A) const;

    TConstArgCommand(const T* object, TFunction function) : function(function), object(object) {}

    void Execute(A argument) override { (object->*function)(argument); }

private:
    TFunction function;
    const T* object;
};

} // namespace Core
} // namespace Orvex
