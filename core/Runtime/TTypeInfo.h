#pragma once

#include "core/Runtime/IRTTypeInfo.h"

namespace Orvex
{
namespace Runtime
{

// The static name and id of a type T. Every type that is described gives both by specialising
// GetStaticName and GetStaticId (ORVEX_TYPE_INFO below) in a header seen wherever they are used;
// a type without its specialisation fails to link rather than answer a wrong id. An object of
// the class presents them through IRTTypeInfo.
template <class T> class TTypeInfo : public virtual IRTTypeInfo
{
public:
    static const char* GetStaticName();
    static const char* GetStaticId();

    const char* GetName() const override { return GetStaticName(); }
    const char* GetId() const override { return GetStaticId(); }
};

} // namespace Runtime
} // namespace Orvex

// Gives a type its static name and id; used at global scope. Type must be a single name (an alias
// for a template instance).
#define ORVEX_TYPE_INFO(Type, name, id)                                                            \
    template <> inline const char* Orvex::Runtime::TTypeInfo<Type>::GetStaticName()                \
    {                                                                                              \
        return name;                                                                               \
    }                                                                                              \
    template <> inline const char* Orvex::Runtime::TTypeInfo<Type>::GetStaticId()                  \
    {                                                                                              \
        return id;                                                                                 \
    }
