/*
 * Turns a list of named, typed values into the data block of a chunk and back. A record is one
 * index across three parallel vectors, so names, values and types have to grow and be cleared
 * together. To write, a caller clears, adds the values, asks for the data size and then writes
 * into a chunk of that size; to read, it loads a chunk and looks the records up by name. Values
 * are held as 64-bit patterns, which lets a double pass through bit for bit.
 */
#include "aax/AAXExtChunkDataParser.h"

#include "AAX_Errors.h"
#include "AAX_SPlugInChunk.h"

#include <string.h>

namespace
{

const unsigned char kMarker[4] = {1, 1, 1, 1};
// The longest record text read, terminator included.
const int32_t kMaxRecordText = 255;

// Adding 3 and clearing the two low bits gives the next multiple of 4: 5 becomes 8, while 8 stays
// 8.
int32_t RoundUp4(int32_t position)
{
    return (position + 3) & ~3;
}

void WriteBigEndian(unsigned char* out, uint64_t value, int bytes)
{
    // Filled from the last byte backwards with shifts, so the result does not depend on the
    // processor's byte order: 0x0102 in 4 bytes gives 00 00 01 02.
    for (int i = bytes - 1; i >= 0; --i)
    {
        out[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

uint64_t ReadBigEndian(const unsigned char* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        value = (value << 8) | in[i];
    }
    return value;
}

// The widening through int64_t copies the sign into the high half: -1 becomes 64 one bits, 5 stays
// 5.
uint64_t SignExtend32(int32_t value)
{
    return static_cast<uint64_t>(static_cast<int64_t>(value));
}

// eInt16 has no case of its own and gets its letter from the default.
char TypeLetter(int32_t type)
{
    switch (type)
    {
    case AAXExtChunkDataParser::eFloat:
        return 'f';
    case AAXExtChunkDataParser::eInt32:
        return 'l';
    case AAXExtChunkDataParser::eDouble:
        return 'd';
    default:
        return 's';
    }
}

} // namespace

// With -1 as the last found index the first search starts at record 0; the version stays -1 until
// a chunk is loaded.
AAXExtChunkDataParser::AAXExtChunkDataParser() : lastFoundIndex(-1), chunkVersion(-1) {}

void AAXExtChunkDataParser::Clear()
{
    names.clear();
    values.clear();
    types.clear();
    lastFoundIndex = -1;
    chunkVersion = -1;
}

void AAXExtChunkDataParser::AddInt32(const char* name, int32_t value)
{
    names.emplace_back(name != nullptr ? name : "");
    values.push_back(SignExtend32(value));
    types.push_back(eInt32);
}

void AAXExtChunkDataParser::AddDouble(const char* name, double value)
{
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    names.emplace_back(name != nullptr ? name : "");
    values.push_back(bits);
    types.push_back(eDouble);
}

// For the name "Gain" the text takes 4 + 3 = 7 bytes, padded to 8, so a double record is 16 bytes
// and an integer record 12. Each size is a multiple of 4, which is why sizes can be summed without
// knowing where a record starts.
int32_t AAXExtChunkDataParser::RecordSize(const std::string& name, int32_t type)
{
    // Type letter, underscore, name, terminator; padded; then the value.
    return RoundUp4(int32_t(name.size()) + 3) + (type == eDouble ? 8 : 4);
}

int32_t AAXExtChunkDataParser::GetChunkDataSize() const
{
    int32_t size = 4;
    for (size_t i = 0; i < names.size(); ++i)
    {
        size += RecordSize(names[i], types[i]);
    }
    return size;
}

AAX_Result AAXExtChunkDataParser::WriteChunk(AAX_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    const int32_t size = GetChunkDataSize();
    chunk->size = size;
    if (size <= 0)
    {
        return AAX_SUCCESS;
    }
    unsigned char* data = AAX_ChunkData(chunk);
    // The zero fill supplies the text terminators, the padding and the two bytes after a 16-bit
    // value; the loop below writes none of them.
    memset(data, 0, size_t(size));
    memcpy(data, kMarker, sizeof(kMarker));
    int32_t position = 4;
    for (size_t i = 0; i < names.size(); ++i)
    {
        data[position] = static_cast<unsigned char>(TypeLetter(types[i]));
        data[position + 1] = '_';
        memcpy(data + position + 2, names[i].data(), names[i].size());
        // For "Gain" at position 4 this is 4 + 2 + 4 + 1 = 11, rounded to 12; a double then fills
        // bytes 12 to 19 and the next record starts at 20.
        position = RoundUp4(position + 2 + int32_t(names[i].size()) + 1);
        switch (types[i])
        {
        case eDouble:
            WriteBigEndian(data + position, values[i], 8);
            position += 8;
            break;
        // No Add method makes this type: such records come from a loaded chunk. The value fills 2
        // bytes but the position moves by 4 to stay aligned.
        case eInt16:
            WriteBigEndian(data + position, values[i] & 0xFFFF, 2);
            position += 4;
            break;
        default:
            WriteBigEndian(data + position, values[i] & 0xFFFFFFFFu, 4);
            position += 4;
            break;
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAXExtChunkDataParser::LoadChunk(const AAX_SPlugInChunk* chunk)
{
    // Cleared before any check, so a refused chunk does not leave the records of an earlier load
    // to be found.
    Clear();
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    chunkVersion = chunk->version;
    const int32_t size = chunk->size;
    if (size < 0)
    {
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    const unsigned char* data = AAX_ChunkData(chunk);
    // The size is tested first, so the marker is compared only when more than 4 bytes are there.
    if (size <= 4 || memcmp(data, kMarker, sizeof(kMarker)) != 0)
    {
        return AAX_SUCCESS;
    }

    // Every count and offset below comes from the chunk: each is checked against its size
    // before anything is read, and a damaged chunk leaves no partial record list behind.
    int32_t position = 4;
    while (position < size)
    {
        // The terminator is sought within the remaining data and at most 255 bytes, which limits a
        // readable name to 252 characters after the letter and underscore.
        const int32_t available =
            size - position < kMaxRecordText ? size - position : kMaxRecordText;
        const void* end = memchr(data + position, 0, size_t(available));
        if (end == nullptr)
        {
            Clear();
            chunkVersion = chunk->version;
            return AAX_ERROR_MALFORMED_CHUNK;
        }
        const int32_t textLength =
            int32_t(static_cast<const unsigned char*>(end) - (data + position));
        const char letter = char(data[position]);
        const int32_t valueSize = letter == 'd' ? 8 : 4;
        const bool known = letter == 'd' || letter == 'f' || letter == 'l' || letter == 's';
        const int32_t valueStart = RoundUp4(position + textLength + 1);
        // The text needs at least its letter and underscore, or the name length below would go
        // negative. The value must end within the data: with size 20, a double at 12 just fits,
        // one at 16 is refused.
        if (!known || textLength < 2 || valueStart > size - valueSize)
        {
            Clear();
            chunkVersion = chunk->version;
            return AAX_ERROR_MALFORMED_CHUNK;
        }
        const unsigned char* value = data + valueStart;
        uint64_t bits = 0;
        int32_t type = eDouble;
        switch (letter)
        {
        case 'd':
            bits = ReadBigEndian(value, 8);
            type = eDouble;
            break;
        case 'f':
            bits = ReadBigEndian(value, 4);
            type = eFloat;
            break;
        case 'l':
            bits = SignExtend32(int32_t(uint32_t(ReadBigEndian(value, 4))));
            type = eInt32;
            break;
        default:
            // Passing through int16_t keeps the sign: the bytes FF FF become -1, not 65535.
            bits = SignExtend32(int16_t(uint16_t(ReadBigEndian(value, 2))));
            type = eInt16;
            break;
        }
        names.emplace_back(reinterpret_cast<const char*>(data + position + 2),
                           size_t(textLength - 2));
        values.push_back(bits);
        types.push_back(type);
        position = valueStart + valueSize;
    }
    return AAX_SUCCESS;
}

int32_t AAXExtChunkDataParser::FindIndex(const char* name)
{
    if (name == nullptr)
    {
        return -1;
    }
    const int32_t count = int32_t(names.size());
    if (count == 0)
    {
        return -1;
    }
    const size_t length = strlen(name);
    // Lookups made in the order of the records succeed on their first step. When a name occurs
    // more than once, repeated lookups walk through its records in turn.
    int32_t start = lastFoundIndex + 1;
    if (start >= count || start < 0)
    {
        start = 0;
    }
    for (int32_t step = 0; step < count; ++step)
    {
        const int32_t index = (start + step) % count;
        const std::string& candidate = names[size_t(index)];
        if (candidate.size() == length && memcmp(candidate.data(), name, length) == 0)
        {
            lastFoundIndex = index;
            return index;
        }
    }
    return -1;
}

// The type must match as well as the name; a double record of that name is not converted but
// answered with false. A null value pointer just tests for presence.
bool AAXExtChunkDataParser::FindInt32(const char* name, int32_t* value)
{
    const int32_t index = FindIndex(name);
    if (index < 0 || types[size_t(index)] != eInt32)
    {
        return false;
    }
    if (value != nullptr)
    {
        *value = int32_t(uint32_t(values[size_t(index)] & 0xFFFFFFFFu));
    }
    return true;
}

bool AAXExtChunkDataParser::FindDouble(const char* name, double* value)
{
    const int32_t index = FindIndex(name);
    if (index < 0 || types[size_t(index)] != eDouble)
    {
        return false;
    }
    if (value != nullptr)
    {
        memcpy(value, &values[size_t(index)], sizeof(double));
    }
    return true;
}
