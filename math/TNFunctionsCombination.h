#pragma once

#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "math/CReadDepthGuard.h"
#include "math/FunctionCount.h"
#include "math/FunctionsLibrary.h"
#include "math/IBinaryFunction.h"
#include "math/ReadTypedMember.h"
#include "math/TBinaryFunction.h"

namespace Orvex::Math
{

// A surface applied to two operands of kind I (curves, surfaces or constants): the shared part
// of CFunctionsCombination, CBinaryFunctionsCombination and CConstantsCombination. One owned
// flag covers the three members: 1 means the combination deletes them. The members are never
// null. Stored as the typed members "func1", "func2" and "combineFunction".
//
// Evaluation only reads the members and may run on several threads at once; DeSerialize must
// not overlap an evaluation.
template <class I> class TNFunctionsCombination : public virtual I
{
public:
    TNFunctionsCombination(const I* func1, const I* func2, const IBinaryFunction* combineFunction,
                           int owned)
        : func1(func1), func2(func2), combineFunction(combineFunction), owned(owned)
    {
    }

    // The copy owns a clone of each member, whoever owned the source's.
    TNFunctionsCombination(const TNFunctionsCombination& other)
        : Serialization::ISerialize(), Serialization::IDeSerialize(),
          Serialization::ISerializable(), Serialization::ITypeSerializable(), I(),
          func1(other.func1->Clone()), func2(other.func2->Clone()),
          combineFunction(other.combineFunction->Clone()), owned(1)
    {
    }

    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;

    ~TNFunctionsCombination() override
    {
        DeleteOwnedMembers();
        func1 = nullptr;
        func2 = nullptr;
        combineFunction = nullptr;
    }

    // All three members are written even when one fails.
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool result = stream.WriteObject("func1", Serialization::CTypeSerializer(func1));
        if (!stream.WriteObject("func2", Serialization::CTypeSerializer(func2)))
            result = false;
        if (!stream.WriteObject("combineFunction", Serialization::CTypeSerializer(combineFunction)))
            result = false;
        return result;
    }

    // Every member is attempted; one that cannot be read (or is stored as null) takes its
    // default, so the object stays usable, and the answer is false. Afterwards the combination
    // owns all three members; borrowed members of before are left to their owner.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        DeleteOwnedMembers();
        CReadDepthGuard depth;
        if (!depth.IsWithinLimit())
        {
            func1 = CreateDefaultOperand();
            func2 = CreateDefaultOperand();
            combineFunction = CreateDefaultCombineFunction();
            owned = 1;
            return false;
        }
        bool result = ReadOperand(stream, "func1", func1);
        if (!ReadOperand(stream, "func2", func2))
            result = false;

        IBinaryFunction* combine = nullptr;
        if (!ReadTypedMember(stream, "combineFunction", combine))
            result = false;
        combineFunction = combine != nullptr ? combine : CreateDefaultCombineFunction();

        owned = 1;
        return result;
    }

    long long CountFunctions(long long limit) const override
    {
        long long count = FunctionCount::Add(1LL, func1, limit);
        count = FunctionCount::Add(count, func2, limit);
        return FunctionCount::Add(count, combineFunction, limit);
    }

    long long CountDepth(long long limit) const override
    {
        long long depth = FunctionCount::Deeper(1LL, func1, limit);
        depth = FunctionCount::Deeper(depth, func2, limit);
        return FunctionCount::Deeper(depth, combineFunction, limit);
    }

    // A new operand that stands for one that cannot be read; the caller owns it.
    virtual I* CreateDefaultOperand() const = 0;

    const I& GetFunc1() const { return *func1; }
    const I& GetFunc2() const { return *func2; }
    const IBinaryFunction& GetCombineFunction() const { return *combineFunction; }
    int GetOwned() const { return owned; }

protected:
    static IBinaryFunction* CreateDefaultCombineFunction()
    {
        return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance()->Clone();
    }

    const I* func1;
    const I* func2;
    const IBinaryFunction* combineFunction;
    int owned;

private:
    bool ReadOperand(const Serialization::IReadDataStream& stream, const char* name,
                     const I*& operand)
    {
        I* read = nullptr;
        const bool result = ReadTypedMember(stream, name, read);
        operand = read != nullptr ? read : CreateDefaultOperand();
        return result;
    }

    void DeleteOwnedMembers()
    {
        if (owned != 1)
            return;
        delete func1;
        delete func2;
        delete combineFunction;
        func1 = nullptr;
        func2 = nullptr;
        combineFunction = nullptr;
    }
};

} // namespace Orvex::Math
