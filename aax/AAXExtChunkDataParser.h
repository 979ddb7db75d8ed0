#pragma once

// Reader and writer of the parameter-values chunk: typed name/value records after the marker
// 01 01 01 01. A record is the text "<type>_<name>" with its terminator, zero padding up to a
// multiple of 4 from the start of the data, then the value most significant byte first: "d_"
// an 8-byte double, "f_" a 4-byte float, "l_" a 4-byte integer, "s_" a 2-byte integer followed
// by two zero bytes. Used on the main thread by its effect-parameters object.

#include "AAX.h"

#include <string>
#include <vector>

struct AAX_SPlugInChunk;

class AAXExtChunkDataParser
{
public:
    // Record types as held in the types array.
    enum EType : int32_t
    {
        eFloat = 1,
        eInt32 = 2,
        eDouble = 3,
        eInt16 = 4
    };

    AAXExtChunkDataParser();
    virtual ~AAXExtChunkDataParser() = default;

    void Clear();
    void AddInt32(const char* name, int32_t value);
    void AddDouble(const char* name, double value);
    // 4 for the marker plus every record's size.
    int32_t GetChunkDataSize() const;
    // Writes the data size and the data; the other header fields are left as they are. The
    // chunk must hold GetChunkDataSize() data bytes.
    AAX_Result WriteChunk(AAX_SPlugInChunk* chunk) const;
    // Takes the chunk's version and reads its records, never past its data size. Data without
    // the marker holds no record. Truncated data, a record text without terminator, or an
    // unknown type letter: no record is kept and the answer is AAX_ERROR_MALFORMED_CHUNK.
    AAX_Result LoadChunk(const AAX_SPlugInChunk* chunk);

    bool FindInt32(const char* name, int32_t* value);
    bool FindDouble(const char* name, double* value);
    // The index of the record of that name, searched from just after the last one found and
    // wrapping round; -1 when there is none.
    int32_t FindIndex(const char* name);

    int32_t GetChunkVersion() const { return chunkVersion; }
    int32_t GetRecordCount() const { return int32_t(names.size()); }
    const std::string& GetName(int32_t index) const { return names[size_t(index)]; }
    int32_t GetType(int32_t index) const { return types[size_t(index)]; }
    uint64_t GetValueBits(int32_t index) const { return values[size_t(index)]; }

private:
    static int32_t RecordSize(const std::string& name, int32_t type);

    int32_t lastFoundIndex;
    int32_t chunkVersion;
    std::vector<std::string> names;
    // A double's bits, or a 32-bit value in the low half with the high half its sign extension.
    std::vector<uint64_t> values;
    std::vector<int32_t> types;
};
