#pragma once

#include "core/Containers/IConstCount.h"
#include "core/Core/IDisconnect.h"
#include "core/Core/TArgEventProvider.h"

namespace Orvex
{
namespace Core
{
class IEventProvider;
}
} // namespace Orvex

namespace Orvex::DataModel
{

// A counted collection of skin items, read side. Before items are added or removed the
// count-changing event hears the new count; after they were, the count-changed event is
// notified. Disconnect cuts the items' connections without destroying them. Both events belong
// to the collection. Used on the thread that owns the skin model holding the collection.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
    ~IConstCollection() override {}
    virtual Core::TIArgEventProvider<int>& GetCountChangingEventProvider() = 0;
    virtual Core::IEventProvider& GetCountChangedEventProvider() = 0;
};

} // namespace Orvex::DataModel
