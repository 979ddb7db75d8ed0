#pragma once

namespace Orvex
{
namespace Serialization
{

class IDeSerialize;

// Read side of one typed item of a memory stream. Each getter answers false and leaves its
// output alone when the holder does not hold that type. Texts and blocks are handed out as new
// arrays the caller frees with delete[].
class IConstDataHolder
{
public:
    virtual bool GetBool(bool& value) const = 0;
    virtual bool GetInt(int& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    // A copy of the text with its terminator, or null for a stored null text.
    virtual bool GetString(char*& text) const = 0;
    // A copy of the block and its size, or null and 0 for an empty block.
    virtual bool GetData(void*& data, int& size) const = 0;
    // Lets object read itself from the nested object and answers its result.
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual ~IConstDataHolder() {}
};

} // namespace Serialization
} // namespace Orvex
