#pragma once

#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Serialization
{

// A stream that can be both written and read: the XML, memory and undo-snapshot forms.
class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream
{
};

} // namespace Serialization
} // namespace Orvex
