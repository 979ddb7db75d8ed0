#pragma once

#include "core/Serialization/IConstDataHolder.h"

namespace Orvex
{
namespace Serialization
{

class ISerialize;

// Write side of one typed item of a memory stream: each setter replaces what the holder held.
class IDataHolder : public virtual IConstDataHolder
{
public:
    virtual bool SetBool(const bool& value) = 0;
    virtual bool SetInt(const int& value) = 0;
    virtual bool SetFloat(const float& value) = 0;
    virtual bool SetDouble(const double& value) = 0;
    // A null text is held as such (no bytes).
    virtual bool SetString(const char* text) = 0;
    virtual bool SetData(const void* data, int size) = 0;
    // Serializes object at once into a nested memory object.
    virtual bool SetObject(const ISerialize& object) = 0;
};

} // namespace Serialization
} // namespace Orvex
