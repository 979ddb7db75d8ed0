#pragma once

#include "core/Core/IValueChangedEventProvider.h"

namespace Orvex
{
namespace Core
{

// What CreateValue hands out for a value type: a text as a new char array (delete[]), a curve
// or surface (const F&) as a new F (delete through its virtual destructor).
template <class T> struct TValueCopyOf;

template <> struct TValueCopyOf<const char*>
{
    typedef char* Type;
};

template <class F> struct TValueCopyOf<const F&>
{
    typedef F* Type;
};

// An observable value that is never handed out itself: every reader asks for a copy of its own,
// which the reader owns. Which threads may call CreateValue is the implementation's to say.
template <class T> class TIConstValueFactory : public virtual IValueChangedEventProvider
{
public:
    typedef typename TValueCopyOf<T>::Type TCopy;

    // A new copy of the current value (null for a text holder without text).
    virtual TCopy CreateValue() const = 0;
};

} // namespace Core
} // namespace Orvex
