#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/IDeSerialize.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// Reads only the program name ("progName") of a state document.
class CProgramNameDeSerializer : public virtual Serialization::IDeSerialize
{
public:
    // name takes the text read, "" when missing; true when "progName" was there.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const char* GetName() const { return name.GetString(); }

private:
    Core::CCharString name;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
