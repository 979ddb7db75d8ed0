#pragma once

#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/ISerialize.h"

namespace Orvex
{
namespace Serialization
{

// An object that can both save and restore itself.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
};

} // namespace Serialization
} // namespace Orvex
