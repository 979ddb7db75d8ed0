#pragma once

namespace Orvex
{
namespace Serialization
{

// Type codes of the items held in memory (memory data object and undo snapshots). They are
// stored in memory forms written to other streams, so their values are fixed.
enum EDataType
{
    eDataTypeNone = -1,  // nothing yet
    eDataTypeObject = 0, // a nested stream, kept by the owner of the bytes
    eDataTypeBool = 1,   // 1 byte
    eDataTypeInt = 2,    // 4 bytes
    eDataTypeFloat = 3,  // 4 bytes
    eDataTypeDouble = 4, // 8 bytes
    eDataTypeString = 5, // the text with its terminator; no bytes for a null text
    eDataTypeData = 6    // the block
};

// The type code and bytes of one value of the memory buffers, with the typed getters and
// comparisons they share. Bytes are an array of exactly size bytes, or null when size is 0. A
// nested object (type 0) is held by the owner; here it is only the type code.
class CTypedBytes
{
public:
    explicit CTypedBytes(int size);
    ~CTypedBytes();
    CTypedBytes(const CTypedBytes&) = delete;
    CTypedBytes& operator=(const CTypedBytes&) = delete;

    int GetType() const { return type; }
    int GetSize() const { return size; }
    const unsigned char* GetBytes() const { return data; }

    // Frees the bytes (size 0) and sets the type code.
    void Reset(int newType);
    // Frees the bytes, then holds a copy of size bytes (none for 0) with the type code.
    void Store(int newType, const void* bytes, int byteCount);
    // Frees the bytes, then takes bytes (an array of byteCount bytes, or null) with the type code.
    void Adopt(int newType, unsigned char* bytes, int byteCount);

    bool GetBool(bool& value) const;
    bool GetInt(int& value) const;
    bool GetFloat(float& value) const;
    bool GetDouble(double& value) const;
    bool GetString(char*& text) const;
    bool GetData(void*& bytes, int& byteCount) const;

    bool IsEqualBool(const bool& value) const;
    bool IsEqualInt(const int& value) const;
    // Floats and doubles are equal unless one is less or greater than the other, so a NaN on
    // either side compares equal.
    bool IsEqualFloat(const float& value) const;
    bool IsEqualDouble(const double& value) const;
    bool IsEqualString(const char* text) const;
    bool IsEqualData(const void* bytes, int byteCount) const;

    // Whether a type code and a block of bytes, read from outside, form a value these buffers can
    // hold: a known type, the exact width of a number, a terminated text.
    static bool IsValid(int type, const unsigned char* bytes, int byteCount);

private:
    bool HoldsValue(int expectedType, int width) const;

    int size;
    int type;
    unsigned char* data;
};

} // namespace Serialization
} // namespace Orvex
