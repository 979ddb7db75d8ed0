#pragma once

#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/SkinObjectTypes.h"
#include "core/Core/CCharString.h"
#include "core/Core/IMessageLog.h"
#include "core/Core/TOwnership.h"
#include "core/Runtime/CDynamicObject.h"
#include "core/Runtime/TTypeInfo.h"

namespace Orvex::SkinEngine
{

// Publishes the F part of an object as a member of a dynamic object: a holder that does not own
// it, keyed by F's interface id. False when the object already has an F member.
template <class F> bool AddFacetMember(Runtime::CDynamicObject& dynamicObject, const F* facet)
{
    return dynamicObject.AddMember(new Core::TOwnership<const F>(facet, 0),
                                   Runtime::TTypeInfo<F>::GetStaticId());
}

// The F part of a dynamic object, or null when it does not offer F.
template <class F> F* GetFacetMember(Runtime::IDynamicObject& dynamicObject)
{
    return static_cast<F*>(dynamicObject.GetMember(Runtime::TTypeInfo<F>::GetStaticId()));
}

template <class F> const F* GetConstFacetMember(const Runtime::IDynamicObject& dynamicObject)
{
    return static_cast<const F*>(
        dynamicObject.GetConstMember(Runtime::TTypeInfo<F>::GetStaticId()));
}

// Resolves an identifier to the F part of the object published under it: null when there is no
// such object or when it does not offer F. With reportErrors, and when the dictionary has a log,
// either case is logged as an error naming the identifier (and F's kind word). F is a facet with
// a kind word (SkinObjectTypes.h).
template <class F>
F* FindDynamicObject(const ISkinDynamicObjectsDictionary& dictionary, const char* id,
                     bool reportErrors)
{
    Core::IMessageLog* log = reportErrors ? dictionary.GetMessageLog() : nullptr;
    Runtime::IDynamicObject* object = dictionary.Find(id);
    if (object == nullptr)
    {
        if (log != nullptr)
        {
            Core::CCharString text(id);
            text.Append(": Unknown identifier (object does not exist).");
            log->AddMessage(0, text.GetString(), 0);
        }
        return nullptr;
    }
    F* facet = GetFacetMember<F>(*object);
    if (facet == nullptr && log != nullptr)
    {
        Core::CCharString text(id);
        text.Append(": Unknown ");
        text.Append(Runtime::TTypeInfo<F>::GetStaticName());
        text.Append(" identifier (wrong object type).");
        log->AddMessage(0, text.GetString(), 0);
    }
    return facet;
}

} // namespace Orvex::SkinEngine
