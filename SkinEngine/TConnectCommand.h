#pragma once

#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "core/Core/CCharString.h"
#include "core/Core/TReturnCommand.h"

#include <functional>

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

// The operation takes the source by pointer.
template <class Target, class Source>
class TConnectCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    template <class Operation>
    TConnectCommand(const ISkinDynamicObjectsDictionary* dictionary, Target* target,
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
        operation(*target, source);
        return true;
    }

    const char* GetIdentifier() const { return id.GetString(); }

private:
    const ISkinDynamicObjectsDictionary* dictionary;
    Target* target;
    std::function<void(Target&, Source*)> operation;
    Core::CCharString id;
};

// The operation takes the source by reference.
template <class Target, class Source>
class TConnectByRefCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    template <class Operation>
    TConnectByRefCommand(const ISkinDynamicObjectsDictionary* dictionary, Target* target,
                         Operation operation, const char* id)
        : dictionary(dictionary), target(target), operation(operation), id(id)
    {
    }

    bool Execute() override
    {
        Source* source = FindDynamicObject<Source>(*dictionary, id.GetString(), true);
        if (source == nullptr)
        {
            return false;
        }
        operation(*target, *source);
        return true;
    }

    const char* GetIdentifier() const { return id.GetString(); }

private:
    const ISkinDynamicObjectsDictionary* dictionary;
    Target* target;
    std::function<void(Target&, Source&)> operation;
    Core::CCharString id;
};

// The operation takes the identifier and the source by reference.
template <class Target, class Source>
class TConnectByRefWithIdCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    template <class Operation>
    TConnectByRefWithIdCommand(const ISkinDynamicObjectsDictionary* dictionary, Target* target,
                               Operation operation, const char* id)
        : dictionary(dictionary), target(target), operation(operation), id(id)
    {
    }

    bool Execute() override
    {
        Source* source = FindDynamicObject<Source>(*dictionary, id.GetString(), true);
        if (source == nullptr)
        {
            return false;
        }
        operation(*target, id.GetString(), *source);
        return true;
    }

    const char* GetIdentifier() const { return id.GetString(); }

private:
    const ISkinDynamicObjectsDictionary* dictionary;
    Target* target;
    std::function<void(Target&, const char*, Source&)> operation;
    Core::CCharString id;
};

} // namespace Orvex::SkinEngine
