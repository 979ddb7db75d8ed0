/*
 * Holds a run of bytes in one of two ways: in a vector the object owns, or in an external buffer
 * it merely points to. Readers go through Bytes and Length, which hide the difference. Mutable
 * objects come from CFDataCreateMutable alone and never have an external buffer, so the changing
 * functions work on the vector directly.
 */
#include "CFInternal.h"

#include <cstdlib>
#include <cstring>

namespace
{
CFTypeID DataType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFData");
    return type;
}
} // namespace

struct OrvexCFData : OrvexCFObject
{
    OrvexCFData() : OrvexCFObject(DataType()) {}
    // The vector cleans up after itself; an adopted buffer goes back through free, so it must have
    // come from malloc or a relative.
    ~OrvexCFData() override
    {
        if (external && freeExternal)
            free(const_cast<UInt8*>(external));
    }
    bool Equals(const OrvexCFObject& other) const override
    {
        const OrvexCFData& o = static_cast<const OrvexCFData&>(other);
        // The zero-length case skips memcmp because an empty vector may give a null pointer.
        return Length() == o.Length() &&
               (Length() == 0 || memcmp(Bytes(), o.Bytes(), Length()) == 0);
    }
    // A null external pointer means the vector is in use. That also covers a no-copy object made
    // from null and length 0, which reads as empty.
    const UInt8* Bytes() const { return external ? external : bytes.data(); }
    size_t Length() const { return external ? externalLength : bytes.size(); }

    std::vector<UInt8> bytes;
    const UInt8* external = nullptr;
    size_t externalLength = 0;
    bool freeExternal = false;
    bool isMutable = false;
};

namespace
{
OrvexCFData* Data(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFData>(ref, DataType());
}
} // namespace

extern "C"
{
    CFTypeID CFDataGetTypeID(void)
    {
        return DataType();
    }

    CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
    {
        if (length < 0 || (length > 0 && !bytes))
            return nullptr;
        OrvexCFData* d = new OrvexCFData;
        d->bytes.assign(bytes, bytes + length);
        return d;
    }

    CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef, const UInt8* bytes, CFIndex length,
                                          CFAllocatorRef bytesDeallocator)
    {
        if (length < 0 || (length > 0 && !bytes))
            return nullptr;
        OrvexCFData* d = new OrvexCFData;
        d->external = bytes;
        d->externalLength = static_cast<size_t>(length);
        // Every deallocator except kCFAllocatorNull, a null one included, hands the buffer over to
        // be released with free. With kCFAllocatorNull the caller keeps ownership and must keep
        // the buffer alive as long as this object.
        d->freeExternal = bytesDeallocator != kCFAllocatorNull;
        return d;
    }

    CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex)
    {
        OrvexCFData* d = new OrvexCFData;
        d->isMutable = true;
        return d;
    }

    CFIndex CFDataGetLength(CFDataRef data)
    {
        OrvexCFData* d = Data(data);
        return d ? static_cast<CFIndex>(d->Length()) : 0;
    }

    const UInt8* CFDataGetBytePtr(CFDataRef data)
    {
        OrvexCFData* d = Data(data);
        return d ? d->Bytes() : nullptr;
    }

    // Null for immutable data. The pointer goes stale when an append or a length change makes the
    // vector reallocate.
    UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data)
    {
        OrvexCFData* d = Data(data);
        return d && d->isMutable ? d->bytes.data() : nullptr;
    }

    void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer)
    {
        OrvexCFData* d = Data(data);
        // A range that does not fit copies nothing: {2, 3} on four bytes ends at 5 and leaves the
        // buffer untouched.
        if (!d || !buffer || range.location < 0 || range.length < 0 ||
            static_cast<size_t>(range.location + range.length) > d->Length())
            return;
        memcpy(buffer, d->Bytes() + range.location, static_cast<size_t>(range.length));
    }

    void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length)
    {
        OrvexCFData* d = Data(data);
        if (d && d->isMutable && bytes && length > 0)
            d->bytes.insert(d->bytes.end(), bytes, bytes + length);
    }

    void CFDataSetLength(CFMutableDataRef data, CFIndex length)
    {
        OrvexCFData* d = Data(data);
        // Growing fills the new bytes with zero; shrinking cuts from the end.
        if (d && d->isMutable && length >= 0)
            d->bytes.resize(static_cast<size_t>(length), 0);
    }
}
