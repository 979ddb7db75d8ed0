// Dictionaries and arrays: small tables searched in order, with the platform's callbacks.
#include "CFInternal.h"

#include <algorithm>

namespace
{
// The function-local static registers the type once, on the first call, and keeps the id.
// Constructors of global objects elsewhere can therefore create dictionaries without depending on
// the order in which source files are initialised.
CFTypeID DictionaryType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFDictionary");
    return type;
}

CFTypeID ArrayType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFArray");
    return type;
}

// The collections store what this returns, not the pointer they were given, so a retain callback
// may substitute another object. CopyString relies on that.
const void* RetainType(CFAllocatorRef, const void* value)
{
    return CFRetain(value);
}

void ReleaseType(CFAllocatorRef, const void* value)
{
    CFRelease(value);
}

// Used in the retain slot for keys. The table holds its own copy of the string, so a caller who
// later edits a mutable string used as a key does not alter the stored key. ReleaseType balances
// the copy.
const void* CopyString(CFAllocatorRef, const void* value)
{
    return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(value));
}

CFStringRef DescribeType(const void* value)
{
    return CFCopyDescription(value);
}

Boolean EqualType(const void* a, const void* b)
{
    return CFEqual(a, b);
}

CFHashCode HashType(const void* value)
{
    return CFHash(value);
}

// Identity is tested first, so identical pointers match without calling the callback. With no
// equal callback, identity is the whole test: two separate but equal strings are then different
// keys.
bool Same(Boolean (*equal)(const void*, const void*), const void* a, const void* b)
{
    return a == b || (equal && equal(a, b));
}
} // namespace

// Entries keep the order in which their keys were first added, and no two entries match under
// keys.equal, because additions go through Set, which searches first. Each stored key and value
// holds whatever its retain callback took, and that is given back exactly once, through
// ReleaseEntry or, for a replaced value, in Set.
struct OrvexCFDictionary : OrvexCFObject
{
    // The callback tables are copied, so the caller's structs need not outlive the call. A null
    // table leaves the zeroed defaults: pointers are stored as they are, compared by identity and
    // never released.
    OrvexCFDictionary(const CFDictionaryKeyCallBacks* k, const CFDictionaryValueCallBacks* v)
        : OrvexCFObject(DictionaryType())
    {
        if (k)
            keys = *k;
        if (v)
            values = *v;
    }
    ~OrvexCFDictionary() override { Clear(); }

    // Order does not matter. Equal sizes and unique keys mean that finding every key of this table
    // in the other is enough, with no second pass the other way. Keys are compared by the other
    // table's callback and values by this one's. The cast relies on the caller having matched the
    // types.
    bool Equals(const OrvexCFObject& other) const override
    {
        const OrvexCFDictionary& o = static_cast<const OrvexCFDictionary&>(other);
        if (o.entries.size() != entries.size())
            return false;
        for (const auto& e : entries)
        {
            const Entry* found = o.Find(e.first);
            if (!found || !Same(values.equal, e.second, found->second))
                return false;
        }
        return true;
    }
    // Every entry ends with a separator, the last included: one entry described as a and 1 gives
    // "{a = 1; }", and an empty table gives "{}".
    std::string Describe() const override
    {
        std::string text = "{";
        for (const auto& e : entries)
        {
            text += Text(keys.copyDescription, e.first) + " = " +
                    Text(values.copyDescription, e.second) + "; ";
        }
        return text + "}";
    }
    // Shared with OrvexCFArray. The describe callback hands over a string that this function owns
    // and must release after converting it. A null description becomes empty text, while a missing
    // callback gives "<pointer>".
    static std::string Text(CFStringRef (*describe)(const void*), const void* value)
    {
        if (!describe)
            return "<pointer>";
        CFStringRef s = describe(value);
        std::string text = OrvexCF::ToUTF8(s);
        if (s)
            CFRelease(s);
        return text;
    }

    typedef std::pair<const void*, const void*> Entry;
    // Linear search, so filling a table of n distinct keys costs about n*n/2 comparisons. The
    // returned pointer goes into the vector and is good only until entries next changes.
    const Entry* Find(const void* key) const
    {
        for (const auto& e : entries)
            if (Same(keys.equal, e.first, key))
                return &e;
        return nullptr;
    }
    Entry* Find(const void* key)
    {
        // Casting const away is valid here because this overload runs only on a non-const object.
        // It keeps the matching rule in one place.
        return const_cast<Entry*>(static_cast<const OrvexCFDictionary*>(this)->Find(key));
    }
    // The flags say what may happen: add permits a new key, replace permits changing an existing
    // one. Set passes true/true, Add true/false and Replace false/true, so adding a key that is
    // already there leaves the old value untouched.
    void Set(const void* key, const void* value, bool add, bool replace)
    {
        Entry* e = Find(key);
        if (e ? !replace : !add)
            return;
        // The new value is retained before the old one is released. If both are the same object
        // and the table held its last reference, the reverse order would destroy it before it was
        // stored again.
        const void* v = values.retain ? values.retain(nullptr, value) : value;
        if (e)
        {
            if (values.release)
                values.release(nullptr, e->second);
            // Just the value changes. The key stored first stays, even if the caller passed a
            // different but equal key object.
            e->second = v;
            return;
        }
        // The key is retained only once a new entry is certain, so the early returns above have
        // nothing to undo.
        const void* k = keys.retain ? keys.retain(nullptr, key) : key;
        entries.emplace_back(k, v);
    }
    void Remove(const void* key)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (Same(keys.equal, it->first, key))
            {
                // The pair is copied out and erased before the callbacks run. Erasing invalidates
                // the iterator, and a release callback that reaches back into this dictionary then
                // finds the entry already gone. Stopping at the first match suffices because keys
                // are unique.
                Entry e = *it;
                entries.erase(it);
                ReleaseEntry(e);
                return;
            }
    }
    void ReleaseEntry(const Entry& e)
    {
        if (keys.release)
            keys.release(nullptr, e.first);
        if (values.release)
            values.release(nullptr, e.second);
    }
    // Swapping the entries out first means the table is already empty while the release callbacks
    // run, so one that looks at it does not meet half-released entries. The destructor uses this
    // as well.
    void Clear()
    {
        std::vector<Entry> old;
        old.swap(entries);
        for (const auto& e : old)
            ReleaseEntry(e);
    }

    CFDictionaryKeyCallBacks keys = {0, nullptr, nullptr, nullptr, nullptr, nullptr};
    CFDictionaryValueCallBacks values = {0, nullptr, nullptr, nullptr, nullptr};
    std::vector<Entry> entries;
    // Stays false unless one of the mutable create functions sets it after construction.
    // MutableDict checks it, which makes the changing calls do nothing on an immutable dictionary.
    bool isMutable = false;
};

// Same ownership scheme as the dictionary, but items are positional and may repeat. Code that adds
// to items must pass the value through Retained first, and code that takes one out must pass it to
// ReleaseItem, or the counts drift apart.
struct OrvexCFArray : OrvexCFObject
{
    explicit OrvexCFArray(const CFArrayCallBacks* c) : OrvexCFObject(ArrayType())
    {
        if (c)
            callbacks = *c;
    }
    ~OrvexCFArray() override { Clear(); }

    // Order matters here: items are compared index by index, using this array's equal callback.
    bool Equals(const OrvexCFObject& other) const override
    {
        const OrvexCFArray& o = static_cast<const OrvexCFArray&>(other);
        if (o.items.size() != items.size())
            return false;
        for (size_t i = 0; i < items.size(); ++i)
            if (!Same(callbacks.equal, items[i], o.items[i]))
                return false;
        return true;
    }
    // Each item is followed by a comma and a space, so items described as 1 and 2 give "(1, 2, )".
    std::string Describe() const override
    {
        std::string text = "(";
        for (const void* v : items)
            text += OrvexCFDictionary::Text(callbacks.copyDescription, v) + ", ";
        return text + ")";
    }
    const void* Retained(const void* v) const
    {
        return callbacks.retain ? callbacks.retain(nullptr, v) : v;
    }
    void ReleaseItem(const void* v) const
    {
        if (callbacks.release)
            callbacks.release(nullptr, v);
    }
    void Clear()
    {
        std::vector<const void*> old;
        old.swap(items);
        for (const void* v : old)
            ReleaseItem(v);
    }
    // Both parts need their own sign test: {-1, 2} adds up to 1 and would otherwise pass. With
    // three items {1, 2} is valid, {2, 2} ends at 4 and is refused, and the empty range {3, 0} at
    // the end is accepted.
    bool ValidRange(CFRange r) const
    {
        return r.location >= 0 && r.length >= 0 &&
               static_cast<size_t>(r.location + r.length) <= items.size();
    }

    CFArrayCallBacks callbacks = {0, nullptr, nullptr, nullptr, nullptr};
    std::vector<const void*> items;
    bool isMutable = false;
};

namespace
{
// The gateway from a public reference to the object. Callers test the result for null and then
// return a neutral answer such as 0, null or false.
OrvexCFDictionary* Dict(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFDictionary>(ref, DictionaryType());
}

// Changing functions go through this instead of Dict, so an immutable dictionary is treated like a
// null one and the call has no effect.
OrvexCFDictionary* MutableDict(CFTypeRef ref)
{
    OrvexCFDictionary* d = Dict(ref);
    return d && d->isMutable ? d : nullptr;
}

OrvexCFArray* Array(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFArray>(ref, ArrayType());
}

OrvexCFArray* MutableArray(CFTypeRef ref)
{
    OrvexCFArray* a = Array(ref);
    return a && a->isMutable ? a : nullptr;
}
} // namespace

extern "C"
{
    const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
        0, RetainType, ReleaseType, DescribeType, EqualType, HashType};
    // Differs from the table above in the retain slot alone: keys are copied rather than shared.
    // Release, description and equality work the same on the copy.
    const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {
        0, CopyString, ReleaseType, DescribeType, EqualType, HashType};
    const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, RetainType, ReleaseType,
                                                                        DescribeType, EqualType};
    const CFArrayCallBacks kCFTypeArrayCallBacks = {0, RetainType, ReleaseType, DescribeType,
                                                    EqualType};

    CFTypeID CFDictionaryGetTypeID(void)
    {
        return DictionaryType();
    }

    CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values,
                                       CFIndex numValues,
                                       const CFDictionaryKeyCallBacks* keyCallBacks,
                                       const CFDictionaryValueCallBacks* valueCallBacks)
    {
        // Null arrays are accepted only when the count is zero, which yields an empty dictionary.
        if (numValues < 0 || (numValues > 0 && (!keys || !values)))
            return nullptr;
        OrvexCFDictionary* d = new OrvexCFDictionary(keyCallBacks, valueCallBacks);
        // Later duplicates win: keys a, b, a with values 1, 2, 3 give two entries, a = 3 and b =
        // 2, with a still in first place. The count can therefore be lower than numValues.
        for (CFIndex i = 0; i < numValues; ++i)
            d->Set(keys[i], values[i], true, true);
        return d;
    }

    CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dict)
    {
        OrvexCFDictionary* s = Dict(dict);
        if (!s)
            return nullptr;
        // The copy takes over the source's callbacks, so each key and value is retained again
        // through them and the two dictionaries own their contents independently. The values
        // themselves are not copied deeply.
        OrvexCFDictionary* d = new OrvexCFDictionary(&s->keys, &s->values);
        for (const auto& e : s->entries)
            d->Set(e.first, e.second, true, true);
        return d;
    }

    CFMutableDictionaryRef
    CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks* keyCallBacks,
                              const CFDictionaryValueCallBacks* valueCallBacks)
    {
        OrvexCFDictionary* d = new OrvexCFDictionary(keyCallBacks, valueCallBacks);
        d->isMutable = true;
        return d;
    }

    // Unlike CFDictionaryCreateCopy, a null or wrong-typed source does not fail: the result is an
    // empty mutable dictionary with no callbacks.
    CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex,
                                                         CFDictionaryRef dict)
    {
        OrvexCFDictionary* s = Dict(dict);
        OrvexCFDictionary* d = s ? new OrvexCFDictionary(&s->keys, &s->values)
                                 : new OrvexCFDictionary(nullptr, nullptr);
        d->isMutable = true;
        if (s)
            for (const auto& e : s->entries)
                d->Set(e.first, e.second, true, true);
        return d;
    }

    CFIndex CFDictionaryGetCount(CFDictionaryRef dict)
    {
        OrvexCFDictionary* d = Dict(dict);
        return d ? static_cast<CFIndex>(d->entries.size()) : 0;
    }

    // Null means either that the key is absent or that null was stored for it;
    // CFDictionaryGetValueIfPresent tells them apart. The value is returned without a retain, so
    // the dictionary still owns it.
    const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key)
    {
        OrvexCFDictionary* d = Dict(dict);
        const OrvexCFDictionary::Entry* e = d ? d->Find(key) : nullptr;
        return e ? e->second : nullptr;
    }

    Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value)
    {
        OrvexCFDictionary* d = Dict(dict);
        const OrvexCFDictionary::Entry* e = d ? d->Find(key) : nullptr;
        // The output is written only on a hit, so the caller's variable keeps its earlier content
        // when the key is absent. A null output pointer turns the call into a plain presence test.
        if (e && value)
            *value = e->second;
        return e != nullptr;
    }

    Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key)
    {
        OrvexCFDictionary* d = Dict(dict);
        return d && d->Find(key);
    }

    // Each non-null buffer must have room for CFDictionaryGetCount entries, since no size is
    // passed. Slot i of both buffers belongs to the same entry, and nothing is retained for the
    // caller.
    void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values)
    {
        OrvexCFDictionary* d = Dict(dict);
        if (!d)
            return;
        for (size_t i = 0; i < d->entries.size(); ++i)
        {
            if (keys)
                keys[i] = d->entries[i].first;
            if (values)
                values[i] = d->entries[i].second;
        }
    }

    void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                                   void* context)
    {
        OrvexCFDictionary* d = Dict(dict);
        if (!d || !applier)
            return;
        // Iterating over a snapshot lets the applier add or remove entries without invalidating
        // the loop. Entries it adds are not visited, and ones it removes still are.
        std::vector<OrvexCFDictionary::Entry> copy = d->entries;
        for (const auto& e : copy)
            applier(e.first, e.second, context);
    }

    void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value)
    {
        if (OrvexCFDictionary* d = MutableDict(dict))
            d->Set(key, value, true, true);
    }

    void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value)
    {
        if (OrvexCFDictionary* d = MutableDict(dict))
            d->Set(key, value, true, false);
    }

    void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value)
    {
        if (OrvexCFDictionary* d = MutableDict(dict))
            d->Set(key, value, false, true);
    }

    void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key)
    {
        if (OrvexCFDictionary* d = MutableDict(dict))
            d->Remove(key);
    }

    void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict)
    {
        if (OrvexCFDictionary* d = MutableDict(dict))
            d->Clear();
    }

    CFTypeID CFArrayGetTypeID(void)
    {
        return ArrayType();
    }

    // Items are appended in order and duplicates are kept. As with dictionaries, a null values
    // pointer is accepted only for a count of zero.
    CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                             const CFArrayCallBacks* callBacks)
    {
        if (numValues < 0 || (numValues > 0 && !values))
            return nullptr;
        OrvexCFArray* a = new OrvexCFArray(callBacks);
        for (CFIndex i = 0; i < numValues; ++i)
            a->items.push_back(a->Retained(values[i]));
        return a;
    }

    CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array)
    {
        OrvexCFArray* s = Array(array);
        if (!s)
            return nullptr;
        OrvexCFArray* a = new OrvexCFArray(&s->callbacks);
        for (const void* v : s->items)
            a->items.push_back(a->Retained(v));
        return a;
    }

    CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex,
                                           const CFArrayCallBacks* callBacks)
    {
        OrvexCFArray* a = new OrvexCFArray(callBacks);
        a->isMutable = true;
        return a;
    }

    // A null or wrong-typed source gives an empty mutable array without callbacks, whereas
    // CFArrayCreateCopy returns null for it.
    CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array)
    {
        OrvexCFArray* s = Array(array);
        OrvexCFArray* a = new OrvexCFArray(s ? &s->callbacks : nullptr);
        a->isMutable = true;
        if (s)
            for (const void* v : s->items)
                a->items.push_back(a->Retained(v));
        return a;
    }

    CFIndex CFArrayGetCount(CFArrayRef array)
    {
        OrvexCFArray* a = Array(array);
        return a ? static_cast<CFIndex>(a->items.size()) : 0;
    }

    const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
    {
        OrvexCFArray* a = Array(array);
        if (!a || index < 0 || static_cast<size_t>(index) >= a->items.size())
            return nullptr;
        return a->items[static_cast<size_t>(index)];
    }

    // An invalid range copies nothing at all rather than the part that fits. The buffer is filled
    // from slot 0, whatever the range's location.
    void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values)
    {
        OrvexCFArray* a = Array(array);
        if (!a || !values || !a->ValidRange(range))
            return;
        for (CFIndex i = 0; i < range.length; ++i)
            values[i] = a->items[static_cast<size_t>(range.location + i)];
    }

    // The result is an index into the whole array, not into the range: looking for c in (a, b, c)
    // with range {1, 2} returns 2.
    CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value)
    {
        OrvexCFArray* a = Array(array);
        if (!a || !a->ValidRange(range))
            return kCFNotFound;
        for (CFIndex i = range.location; i < range.location + range.length; ++i)
            if (Same(a->callbacks.equal, a->items[static_cast<size_t>(i)], value))
                return i;
        return kCFNotFound;
    }

    Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value)
    {
        return CFArrayGetFirstIndexOfValue(array, range, value) != kCFNotFound;
    }

    void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier,
                              void* context)
    {
        OrvexCFArray* a = Array(array);
        if (!a || !applier || !a->ValidRange(range))
            return;
        // A snapshot of just the requested range, taken so that the applier may change the array
        // during the walk. The iterator arithmetic depends on the ValidRange check above.
        std::vector<const void*> copy(a->items.begin() + range.location,
                                      a->items.begin() + range.location + range.length);
        for (const void* v : copy)
            applier(v, context);
    }

    void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
    {
        if (OrvexCFArray* a = MutableArray(array))
            a->items.push_back(a->Retained(value));
    }

    void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value)
    {
        OrvexCFArray* a = MutableArray(array);
        // An index equal to the count is allowed and appends. The test must precede Retained, or a
        // refused call would leave a reference nobody releases.
        if (!a || index < 0 || static_cast<size_t>(index) > a->items.size())
            return;
        a->items.insert(a->items.begin() + index, a->Retained(value));
    }

    void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value)
    {
        OrvexCFArray* a = MutableArray(array);
        if (!a || index < 0 || static_cast<size_t>(index) > a->items.size())
            return;
        // Setting one past the last item grows the array by one; any index beyond that was refused
        // above.
        if (static_cast<size_t>(index) == a->items.size())
        {
            a->items.push_back(a->Retained(value));
            return;
        }
        // The old item is released last, after its slot holds the new one. Setting an item to
        // itself then never drops its count to zero in between, and the release callback sees a
        // finished array.
        const void* old = a->items[static_cast<size_t>(index)];
        a->items[static_cast<size_t>(index)] = a->Retained(value);
        a->ReleaseItem(old);
    }

    void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index)
    {
        OrvexCFArray* a = MutableArray(array);
        if (!a || index < 0 || static_cast<size_t>(index) >= a->items.size())
            return;
        // Saved before the erase, which shifts later items down over this slot, and released only
        // when the array is consistent again.
        const void* old = a->items[static_cast<size_t>(index)];
        a->items.erase(a->items.begin() + index);
        a->ReleaseItem(old);
    }

    void CFArrayRemoveAllValues(CFMutableArrayRef array)
    {
        if (OrvexCFArray* a = MutableArray(array))
            a->Clear();
    }
}
