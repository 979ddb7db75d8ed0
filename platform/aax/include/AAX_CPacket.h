#pragma once

// Data bound for one private data field of the algorithm: the field index, a dirty flag and up
// to kMaxSize bytes. Owned by whoever dispatches packets; used on the main thread.

#include "AAX.h"

#include <string.h>

class AAX_CPacket
{
public:
    static constexpr uint32_t kMaxSize = 16;

    explicit AAX_CPacket(AAX_CFieldIndex field) : fieldIndex(field), dirty(true), size(0), bytes{}
    {
    }

    AAX_CFieldIndex GetID() const { return fieldIndex; }
    bool IsDirty() const { return dirty; }
    void SetDirty(bool isDirty) { dirty = isDirty; }
    uint32_t GetSize() const { return size; }
    const void* GetData() const { return bytes; }

    // Copies the value's bytes; false (nothing changed) when it does not fit.
    template <typename T> bool Set(const T& value)
    {
        static_assert(sizeof(T) <= kMaxSize, "packet value too large");
        memcpy(bytes, &value, sizeof(T));
        size = sizeof(T);
        return true;
    }

private:
    AAX_CFieldIndex fieldIndex;
    bool dirty;
    uint32_t size;
    unsigned char bytes[kMaxSize];
};
