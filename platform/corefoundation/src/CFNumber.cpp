/*
 * Boxes numbers and booleans. CFNumberCreate widens any supported input to a long long or a double
 * and remembers the type it came from; CFNumberGetValue narrows it again to the type asked for and
 * reports whether the value survived intact. Comparison and hashing work on the widened value, so
 * the original type does not affect them beyond the integer or floating-point split.
 */
#include "CFInternal.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
CFTypeID NumberType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFNumber");
    return type;
}

CFTypeID BooleanType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFBoolean");
    return type;
}

// Must agree with ByteSize: a floating-point type missing here would have its bits read as an
// integer of the same size.
bool IsFloat(CFNumberType type)
{
    return type == kCFNumberFloat32Type || type == kCFNumberFloat64Type ||
           type == kCFNumberFloatType || type == kCFNumberDoubleType ||
           type == kCFNumberCGFloatType;
}

// Zero marks an unsupported type, and both CFNumberCreate and CFNumberGetValue refuse it. The
// other results select the width of the copy, so long-based types follow the platform's long.
size_t ByteSize(CFNumberType type)
{
    switch (type)
    {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        return 1;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        return 2;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
    case kCFNumberCGFloatType: // CGFloat is float on this platform
        return 4;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        return 8;
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
        return sizeof(long);
    default:
        return 0;
    }
}

struct OrvexCFBooleanObject : OrvexCFObject
{
    explicit OrvexCFBooleanObject(bool v) : OrvexCFObject(BooleanType()), value(v)
    {
        MakeImmortal();
    }
    std::string Describe() const override { return value ? "true" : "false"; }
    bool value;
};
} // namespace

struct OrvexCFNumber : OrvexCFObject
{
    OrvexCFNumber() : OrvexCFObject(NumberType()) {}

    // With a floating-point side both are compared as doubles, so 3 equals 3.0. Two integers are
    // compared exactly, since 9007199254740992 and 9007199254740993 would become the same double.
    bool Equals(const OrvexCFObject& other) const override
    {
        const OrvexCFNumber& o = static_cast<const OrvexCFNumber&>(other);
        if (isFloat || o.isFloat)
            return AsDouble() == o.AsDouble();
        return integer == o.integer;
    }
    CFHashCode Hash() const override
    {
        double d = AsDouble();
        // Whole floating-point values hash like the integer they equal, because equal numbers must
        // have equal hashes: 3.0 and 3 both give 3. Fractions can't equal an integer and hash from
        // their bits instead.
        if (!isFloat || d == std::floor(d))
            return static_cast<CFHashCode>(isFloat ? static_cast<long long>(d) : integer);
        CFHashCode h;
        memcpy(&h, &d, sizeof h);
        return h;
    }
    // Floating-point values get six decimals from std::to_string, so 0.5 reads "0.500000".
    std::string Describe() const override
    {
        return isFloat ? std::to_string(real) : std::to_string(integer);
    }
    double AsDouble() const { return isFloat ? real : static_cast<double>(integer); }

    // The type given at creation, kept for CFNumberGetType and CFNumberGetByteSize. It does not
    // say how the value is stored; isFloat does, by choosing between real and integer.
    CFNumberType type = kCFNumberIntType;
    bool isFloat = false;
    long long integer = 0;
    double real = 0;
};

namespace
{
// Stores the nearest value T can hold and returns whether it is exact. 300 into int8_t stores 127
// and returns false; 2.5 stores 2 and returns false. Only NaN leaves the output unwritten.
template <class T> bool StoreInteger(const OrvexCFNumber& n, void* out)
{
    long long v;
    bool exact = true;
    if (n.isFloat)
    {
        if (std::isnan(n.real))
            return false;
        // Converting a double outside the range of long long is undefined, so it is limited first,
        // infinities included. 1e30 becomes 9.2e18, and the comparison below then reports it as
        // inexact.
        double clamped = std::fmax(std::fmin(n.real, 9.2e18), -9.2e18);
        v = static_cast<long long>(clamped);
        exact = static_cast<double>(v) == n.real;
    }
    else
        v = n.integer;
    if (v < static_cast<long long>(std::numeric_limits<T>::min()))
    {
        v = static_cast<long long>(std::numeric_limits<T>::min());
        exact = false;
    }
    else if (v > static_cast<long long>(std::numeric_limits<T>::max()))
    {
        v = static_cast<long long>(std::numeric_limits<T>::max());
        exact = false;
    }
    T t = static_cast<T>(v);
    memcpy(out, &t, sizeof t);
    return exact;
}
} // namespace

extern "C"
{
    // The inner cast moves to the base class before the type is erased, so the reference holds the
    // address of the OrvexCFObject part, the form in which these objects are passed around.
    const CFBooleanRef kCFBooleanTrue =
        reinterpret_cast<CFBooleanRef>(static_cast<OrvexCFObject*>(new OrvexCFBooleanObject(true)));
    const CFBooleanRef kCFBooleanFalse = reinterpret_cast<CFBooleanRef>(
        static_cast<OrvexCFObject*>(new OrvexCFBooleanObject(false)));

    CFTypeID CFBooleanGetTypeID(void)
    {
        return BooleanType();
    }

    Boolean CFBooleanGetValue(CFBooleanRef boolean)
    {
        auto* b = OrvexCFObject::As<OrvexCFBooleanObject>(boolean, BooleanType());
        return b && b->value;
    }

    CFTypeID CFNumberGetTypeID(void)
    {
        return NumberType();
    }

    CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr)
    {
        size_t size = ByteSize(type);
        if (!valuePtr || size == 0)
            return nullptr;
        OrvexCFNumber* n = new OrvexCFNumber;
        n->type = type;
        n->isFloat = IsFloat(type);
        if (n->isFloat)
        {
            if (size == 4)
            {
                float f;
                // Copied rather than dereferenced, so valuePtr need not be aligned. Widening a
                // float to double loses nothing.
                memcpy(&f, valuePtr, 4);
                n->real = f;
            }
            else
                memcpy(&n->real, valuePtr, 8);
        }
        else
        {
            switch (size)
            {
            case 1:
                n->integer = *static_cast<const int8_t*>(valuePtr);
                break;
            case 2:
            {
                int16_t v;
                memcpy(&v, valuePtr, 2);
                n->integer = v;
                break;
            }
            case 4:
            {
                int32_t v;
                memcpy(&v, valuePtr, 4);
                n->integer = v;
                break;
            }
            default:
            {
                int64_t v;
                memcpy(&v, valuePtr, 8);
                n->integer = v;
                break;
            }
            }
        }
        return n;
    }

    CFNumberType CFNumberGetType(CFNumberRef number)
    {
        auto* n = OrvexCFObject::As<OrvexCFNumber>(number, NumberType());
        return n ? n->type : kCFNumberIntType;
    }

    CFIndex CFNumberGetByteSize(CFNumberRef number)
    {
        auto* n = OrvexCFObject::As<OrvexCFNumber>(number, NumberType());
        return n ? static_cast<CFIndex>(ByteSize(n->type)) : 0;
    }

    Boolean CFNumberIsFloatType(CFNumberRef number)
    {
        auto* n = OrvexCFObject::As<OrvexCFNumber>(number, NumberType());
        return n && n->isFloat;
    }

    Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr)
    {
        auto* n = OrvexCFObject::As<OrvexCFNumber>(number, NumberType());
        size_t size = ByteSize(type);
        if (!n || !valuePtr || size == 0)
            return false;
        if (IsFloat(type))
        {
            double d = n->AsDouble();
            if (size == 4)
            {
                float f = static_cast<float>(d);
                memcpy(valuePtr, &f, 4);
                // The value is written either way; the result tells whether it survived. 0.5
                // returns true, while a double 0.1 or the integer 16777217 is rounded and returns
                // false. NaN needs its own test because it never equals itself.
                return static_cast<double>(f) == d || std::isnan(d);
            }
            memcpy(valuePtr, &d, 8);
            // A stored double is copied unchanged. An integer must survive the round trip:
            // 9007199254740993 comes back as 9007199254740992, so the call returns false.
            return n->isFloat || static_cast<long long>(d) == n->integer;
        }
        switch (size)
        {
        case 1:
            return StoreInteger<int8_t>(*n, valuePtr);
        case 2:
            return StoreInteger<int16_t>(*n, valuePtr);
        case 4:
            return StoreInteger<int32_t>(*n, valuePtr);
        default:
            return StoreInteger<int64_t>(*n, valuePtr);
        }
    }

    CFComparisonResult CFNumberCompare(CFNumberRef first, CFNumberRef second, void*)
    {
        auto* a = OrvexCFObject::As<OrvexCFNumber>(first, NumberType());
        auto* b = OrvexCFObject::As<OrvexCFNumber>(second, NumberType());
        if (!a || !b)
            return kCFCompareEqualTo;
        // Two integers are compared without going through double, which would merge neighbours
        // above 2 to the power 53. Mixed pairs take the double path below.
        if (!a->isFloat && !b->isFloat)
            return a->integer < b->integer   ? kCFCompareLessThan
                   : a->integer > b->integer ? kCFCompareGreaterThan
                                             : kCFCompareEqualTo;
        double x = a->AsDouble(), y = b->AsDouble();
        return x < y ? kCFCompareLessThan : x > y ? kCFCompareGreaterThan : kCFCompareEqualTo;
    }
}
