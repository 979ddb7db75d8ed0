#pragma once

#include "core/Core/TArgEventProvider.h"
#include "core/Runtime/IDynamicObjectsDictionary.h"

namespace Orvex
{
namespace Core
{
class IMessageLog;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

// The dictionary of a skin model: identifiers of a skin mapped to dynamic objects, with an
// optional message log (borrowed) that receives its duplicate-identifier errors and the errors
// of typed lookups, and two events: an entry was added (Add succeeded), an entry is being
// removed (Detach, Remove; sent while the entry is still there). Clear sends no event. Used on
// the thread that owns the skin model.
class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary
{
public:
    struct Entry
    {
        const char* id;
        Runtime::IDynamicObject* object;
    };

    // Answers the previous log; null detaches the log.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    virtual Core::IMessageLog* GetMessageLog() const = 0;
    virtual Core::TIArgEventProvider<Entry&>& GetEntryAddedEventProvider() = 0;
    virtual Core::TIArgEventProvider<Entry&>& GetEntryRemovedEventProvider() = 0;
};

} // namespace Orvex::SkinEngine
