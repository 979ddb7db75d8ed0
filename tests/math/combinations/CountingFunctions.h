/*
 * Supplies test doubles for the math interfaces, plus two adapters that turn a callable into one
 * level of a stored object. The counting classes take their counter and storage from one base
 * template and add a class id, an evaluation and Clone. Construction raises a counter kept per
 * class and destruction lowers it. LiveCounted adds the three counters, so a test notes the sum
 * before an action and compares it afterwards. The adapters hand the callable's result on as the
 * success of the write or read.
 */
#pragma once

// Registered test curves, surfaces and constants that count their live objects, so that tests
// can tell which members a holder cloned, deleted or left alone. Each stores one float "factor".

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "math/IBinaryFunction.h"
#include "math/IConstant.h"
#include "math/IFunction.h"

#include <functional>

namespace OrvexMathTest
{

// Passing the derived class as Self gives each class its own instantiation, and with it a separate
// live counter, and lets the base return Self::ClassId.
template <class Self, class I> class TCounted : public virtual I
{
public:
    static inline int live = 0;

    explicit TCounted(float factor = 1.0f) : factor(factor) { ++live; }
    // Clone in the derived classes comes through here. A compiler-generated copy constructor would
    // skip the increment while the destructor still decrements, so one clone and delete would
    // leave live one too low.
    TCounted(const TCounted& other) : factor(other.factor) { ++live; }
    ~TCounted() override { --live; }

    bool Serialize(Orvex::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteFloat("factor", factor);
    }
    bool DeSerialize(const Orvex::Serialization::IReadDataStream& stream) override
    {
        // The result is false when the stream has no "factor" item, so empty content is enough to
        // provoke a failed read.
        return stream.ReadFloat("factor", factor);
    }
    const char* GetClassId() const override { return Self::ClassId; }

    float factor;
};

// y = factor * x
class CCountingCurve : public TCounted<CCountingCurve, Orvex::Math::IFunction>
{
public:
    static constexpr const char* ClassId = "{C0C0C0C0-0000-4000-8000-00000000C001}";
    static const char* GetStaticClassId() { return ClassId; }
    using TCounted::TCounted;
    float Evaluate(float x) const override { return factor * x; }
    Orvex::Math::IFunction* Clone() const override { return new CCountingCurve(*this); }
};

// z = factor * x + y
class CCountingSurface : public TCounted<CCountingSurface, Orvex::Math::IBinaryFunction>
{
public:
    static constexpr const char* ClassId = "{C0C0C0C0-0000-4000-8000-00000000C002}";
    static const char* GetStaticClassId() { return ClassId; }
    using TCounted::TCounted;
    float Evaluate(float x, float y) const override { return factor * x + y; }
    Orvex::Math::IBinaryFunction* Clone() const override { return new CCountingSurface(*this); }
};

// the value factor
class CCountingConstant : public TCounted<CCountingConstant, Orvex::Math::IConstant>
{
public:
    static constexpr const char* ClassId = "{C0C0C0C0-0000-4000-8000-00000000C003}";
    static const char* GetStaticClassId() { return ClassId; }
    using TCounted::TCounted;
    float GetValue() const override { return factor; }
    Orvex::Math::IConstant* Clone() const override { return new CCountingConstant(*this); }
};

// Being inline, these registrations are single objects shared by the sources that include this
// header, not one copy per source.
inline const Orvex::Runtime::TClassRegistration<CCountingCurve, Orvex::Math::IFunction>
    countingCurveRegistration;
inline const Orvex::Runtime::TClassRegistration<CCountingSurface, Orvex::Math::IBinaryFunction>
    countingSurfaceRegistration;
inline const Orvex::Runtime::TClassRegistration<CCountingConstant, Orvex::Math::IConstant>
    countingConstantRegistration;

// Writes whatever its function writes: hand-made stored forms for the read tests.
class CWriteWith : public virtual Orvex::Serialization::ISerialize
{
public:
    // The callable must not be empty: calling an empty std::function throws
    // std::bad_function_call.
    explicit CWriteWith(std::function<bool(Orvex::Serialization::IWriteDataStream&)> write)
        : write(std::move(write))
    {
    }
    bool Serialize(Orvex::Serialization::IWriteDataStream& stream) const override
    {
        return write(stream);
    }

private:
    std::function<bool(Orvex::Serialization::IWriteDataStream&)> write;
};

// Reads with its function: a look into a nested level.
class CReadWith : public virtual Orvex::Serialization::IDeSerialize
{
public:
    explicit CReadWith(std::function<bool(const Orvex::Serialization::IReadDataStream&)> read)
        : read(std::move(read))
    {
    }
    bool DeSerialize(const Orvex::Serialization::IReadDataStream& stream) override
    {
        return read(stream);
    }

private:
    std::function<bool(const Orvex::Serialization::IReadDataStream&)> read;
};

inline int LiveCounted()
{
    return CCountingCurve::live + CCountingSurface::live + CCountingConstant::live;
}

} // namespace OrvexMathTest
