#pragma once

#include "core/Containers/ICount.h"
#include "core/Core/TDynamicVector.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TDynamicVectorDeSerializer.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"

namespace Orvex::Math
{

// A curve made of an ordered list of curves (I = IFunction): the shared part of the function
// operations (TFunctionsOperation) and of CFunctionsComposition. Entries may be null and are
// then skipped. While the owned flag is 1 the aggregate deletes its entries when they are
// replaced, dropped by SetCount, discarded by DeSerialize, or when it is destroyed.
//
// Stored as "functions": the entries in the list form with the item name "item" ("itemCount",
// then "item0", "item1", ... as typed members, "isNull" true for a null entry).
//
// Evaluation only reads the entries and may run on several threads at once; SetCount,
// SetFunctionAt, DeSerialize and destruction must not overlap an evaluation.
template <class I> class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount
{
public:
    using CFunctionsVector =
        Core::TDynamicVector<const I*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // count null entries.
    TNFunctionsAggregate(int count, int owned) : functions(0), owned(owned) { Resize(count); }

    // The copy has the same entries, each non-null one cloned; the copy owns them.
    TNFunctionsAggregate(const TNFunctionsAggregate& other)
        : Serialization::ISerialize(), Serialization::IDeSerialize(),
          Serialization::ISerializable(), Serialization::ITypeSerializable(),
          I(), Containers::IConstCount(), Containers::ICount(), functions(0), owned(1)
    {
        Resize(other.functions.count);
        for (int i = 0; i < functions.count; ++i)
        {
            const I* entry = other.functions.data[i];
            functions.data[i] = entry != nullptr ? entry->Clone() : nullptr;
        }
    }

    TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;

    ~TNFunctionsAggregate() override { DeleteEntriesFrom(0); }

    // The concrete aggregate's own copy; the caller owns it.
    TNFunctionsAggregate* Clone() const override = 0;

    int GetCount() const override { return functions.count; }

    long long CountFunctions(long long limit) const override
    {
        long long count = 1;
        for (int i = 0; i < functions.count && count <= limit; ++i)
            count = FunctionCount::Add(count, functions.data[i], limit);
        return count;
    }

    long long CountDepth(long long limit) const override
    {
        long long depth = 1;
        for (int i = 0; i < functions.count && depth <= limit; ++i)
            depth = FunctionCount::Deeper(depth, functions.data[i], limit);
        return depth;
    }

    // Entries from count on are deleted (when owned) and dropped; new entries are null. A
    // negative count counts as 0.
    void SetCount(int count) override
    {
        if (count < 0)
            count = 0;
        if (count == functions.count)
            return;
        DeleteEntriesFrom(count);
        Resize(count);
    }

    // Replaces the entry at index, deleting the previous one first when owned; the aggregate
    // then holds the pointer under its owned flag. An index outside the entries is ignored and
    // the pointer is not taken.
    void SetFunctionAt(int index, const I* function)
    {
        if (index < 0 || index >= functions.count)
            return;
        const I* previous = functions.data[index];
        if (previous != nullptr && previous != function && owned == 1)
            delete previous;
        functions.data[index] = function;
    }

    // The entry at index, null for a null entry or an index outside the entries.
    const I* GetFunctionAt(int index) const
    {
        if (index < 0 || index >= functions.count)
            return nullptr;
        return functions.data[index];
    }

    void SetOwned(int newOwned) { owned = newOwned; }
    int GetOwned() const { return owned; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteObject(
            "functions", Serialization::TVectorSerializer<CFunctionsVector>(functions, "item"));
    }

    // Discards the entries (deleting them when owned) and reads the stored list; afterwards the
    // aggregate owns what it read. A list that cannot be read whole leaves no entries (each curve
    // created meanwhile is deleted) and the answer is false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        DeleteEntriesFrom(0);
        functions.SetSize(0, true);
        owned = 1;
        CReadDepthGuard depth;
        if (!depth.IsWithinLimit())
            return false;

        using CReaders =
            Core::TDynamicVector<Serialization::TRuntimeDeSerializer<I>, Core::CStepGrowthStrategy,
                                 Core::TEqualOperatorCopier>;
        CReaders readers;
        Serialization::TDynamicVectorDeSerializer<CReaders> list(readers, "item");
        const bool read = stream.ReadObject("functions", list);
        if (read)
        {
            Resize(readers.count);
            for (int i = 0; i < readers.count; ++i)
                functions.data[i] = readers.data[i].GetObject();
        }
        else
        {
            for (int i = 0; i < readers.count; ++i)
                delete readers.data[i].GetObject();
        }
        return read;
    }

protected:
    CFunctionsVector functions;
    int owned;

private:
    // Sizes the entries to count, releasing spare memory; entries beyond the old count are null.
    void Resize(int count)
    {
        const int oldCount = functions.count;
        functions.SetSize(count, true);
        for (int i = oldCount; i < functions.count; ++i)
            functions.data[i] = nullptr;
    }

    void DeleteEntriesFrom(int first)
    {
        for (int i = first; i < functions.count; ++i)
        {
            if (owned == 1)
                delete functions.data[i];
            functions.data[i] = nullptr;
        }
    }
};

} // namespace Orvex::Math
