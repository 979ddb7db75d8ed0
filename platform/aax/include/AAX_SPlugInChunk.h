#pragma once

// A chunk of plug-in state as the host stores it: a 56-byte header followed by the data. The
// host allocates header and data in one block and sets size to the number of data bytes
// available; the plug-in writes size, version (where its format uses one), name and data, and
// reads size, version, chunk id and data. Integers are in the machine's byte order.

#include "AAX.h"

#include <stddef.h>

struct AAX_SPlugInChunk
{
    int32_t size;
    int32_t version;
    // The host's identification of the plug-in; never touched by plug-ins.
    uint32_t hostFields[3];
    AAX_CTypeID chunkID;
    char name[32];
};

constexpr size_t AAX_kChunkHeaderSize = 56;
static_assert(sizeof(AAX_SPlugInChunk) == AAX_kChunkHeaderSize, "chunk header layout");

// The data bytes that follow the header.
inline unsigned char* AAX_ChunkData(AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<unsigned char*>(chunk) + AAX_kChunkHeaderSize;
}
inline const unsigned char* AAX_ChunkData(const AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<const unsigned char*>(chunk) + AAX_kChunkHeaderSize;
}
