#pragma once

#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "core/Core/CCharString.h"
#include "core/Core/TReturnCommand.h"

#include <functional>
#include <type_traits>

namespace Orvex::SkinEngine
{

// Deferred connections by identifier. The model factory queues one command per reference
// between model objects while it reads a model section, and runs each once when the section
// ends: the command looks its identifier up as a Source (FindDynamicObject, errors logged) and,
// when found, calls one operation of its target with it. The dictionary and the target are
// borrowed; the command keeps its own copy of the identifier. Any result of the operation is
// ignored. Used on the thread that builds the model.
//
// The operation is any member function of Target (or of a base of Target; virtual ones are
// called virtually) that accepts the arguments named below.

// How the operation takes the source: by pointer, by reference, or the identifier and the source
// by reference.
enum class ConnectForm
{
    Pointer,
    Reference,
    IdAndReference
};

template <class Target, class Source, ConnectForm form>
class TConnectCommandFor : public virtual Core::TIReturnCommand<bool>
{
public:
    template <class Operation>
    TConnectCommandFor(const ISkinDynamicObjectsDictionary* dictionary, Target* target,
                       Operation operation, const char* id)
        : dictionary(dictionary), target(target), operation(operation), id(id)
    {
    }

    // True when the identifier names a Source and the operation was called.
    bool Execute() override
    {
        Source* source = FindDynamicObject<Source>(*dictionary, id.GetString(), true);
        if (source == nullptr)
        {
            return false;
        }
        if constexpr (form == ConnectForm::Pointer)
        {
            operation(*target, source);
        }
        else if constexpr (form == ConnectForm::Reference)
        {
            operation(*target, *source);
        }
        else
        {
            operation(*target, id.GetString(), *source);
        }
        return true;
    }

    const char* GetIdentifier() const { return id.GetString(); }

private:
    typedef std::conditional_t<
        form == ConnectForm::Pointer, std::function<void(Target&, Source*)>,
        std::conditional_t<form == ConnectForm::Reference, std::function<void(Target&, Source&)>,
                           std::function<void(Target&, const char*, Source&)>>>
        TOperation;

    const ISkinDynamicObjectsDictionary* dictionary;
    Target* target;
    TOperation operation;
    Core::CCharString id;
};

template <class Target, class Source>
using TConnectCommand = TConnectCommandFor<Target, Source, ConnectForm::Pointer>;
template <class Target, class Source>
using TConnectByRefCommand = TConnectCommandFor<Target, Source, ConnectForm::Reference>;
template <class Target, class Source>
using TConnectByRefWithIdCommand = TConnectCommandFor<Target, Source, ConnectForm::IdAndReference>;

} // namespace Orvex::SkinEngine
