#pragma once

// Shared check for every creatable function class of the math library: creation from the class
// id, evaluation on a grid of awkward inputs, cloning, and storage as a typed member in the XML
// form (through its text) and the memory form, read back into an object created from the stored
// class id. Each test folder lists its classes as a table of FunctionClassCase rows and runs
// ExpectFunctionClassRoundTrips on every row.

#include "core/Runtime/CObjectsFactory.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "math/IBinaryFunction.h"
#include "math/IConstant.h"
#include "math/IFunction.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace OrvexMathTest
{

enum class EFunctionKind
{
    Curve,
    Surface,
    Constant
};

struct FunctionClassCase
{
    const char* name; // printed with every failure
    const char* classId;
    EFunctionKind kind;
    // Builds the object to store, owned by the caller. Empty: the object the registry creates
    // from the class id, with its default state.
    std::function<Orvex::Serialization::ITypeSerializable*()> make;
};

inline const char* InterfaceIdOf(EFunctionKind kind)
{
    switch (kind)
    {
    case EFunctionKind::Curve:
        return Orvex::Math::IFunction::InterfaceId;
    case EFunctionKind::Surface:
        return Orvex::Math::IBinaryFunction::InterfaceId;
    case EFunctionKind::Constant:
        break;
    }
    return Orvex::Math::IConstant::InterfaceId;
}

// Inputs where functions misbehave: signed zeros, infinities, NaN, tiny and huge values, poles.
inline std::vector<float> CurveGrid()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {-inf,      -3.0e38f, -1.0e20f, -100.0f,  -10.0f,  -2.5f,   -1.0f, -0.5f,
            -1.0e-30f, -0.0f,    0.0f,     1.0e-30f, 0.001f,  0.25f,   0.5f,  1.0f,
            2.5f,      3.0f,     10.0f,    100.0f,   1.0e20f, 3.0e38f, inf,   nan};
}

inline std::vector<float> SurfaceAxis()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {-inf, -1.0e20f, -2.5f, -1.0f,   -0.0f, 0.0f, 1.0e-30f,
            0.5f, 1.0f,     3.0f,  1.0e20f, inf,   nan};
}

// Same value bit for bit, any NaN matching any NaN.
inline bool SameValue(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The values of an object of the case's kind over its grid.
inline std::vector<float> Sample(EFunctionKind kind,
                                 const Orvex::Serialization::ITypeSerializable& object)
{
    std::vector<float> values;
    if (kind == EFunctionKind::Curve)
    {
        const auto& curve = dynamic_cast<const Orvex::Math::IFunction&>(object);
        for (float x : CurveGrid())
            values.push_back(curve.Evaluate(x));
    }
    else if (kind == EFunctionKind::Surface)
    {
        const auto& surface = dynamic_cast<const Orvex::Math::IBinaryFunction&>(object);
        for (float x : SurfaceAxis())
            for (float y : SurfaceAxis())
                values.push_back(surface.Evaluate(x, y));
    }
    else
    {
        values.push_back(dynamic_cast<const Orvex::Math::IConstant&>(object).GetValue());
    }
    return values;
}

inline void ExpectSameSamples(const std::vector<float>& expected, const std::vector<float>& actual,
                              const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(SameValue(expected[i], actual[i]))
            << what << ": sample " << i << " is " << actual[i] << ", expected " << expected[i];
}

// Reads a typed member back through the registry, as the interface of the case's kind.
template <class I>
Orvex::Serialization::ITypeSerializable*
ReadTyped(const Orvex::Serialization::IReadDataStream& stream)
{
    Orvex::Serialization::TRuntimeDeSerializer<I> reader;
    if (!stream.ReadObject("member", reader))
        return nullptr;
    return reader.GetObject();
}

inline Orvex::Serialization::ITypeSerializable*
ReadTypedMember(EFunctionKind kind, const Orvex::Serialization::IReadDataStream& stream)
{
    switch (kind)
    {
    case EFunctionKind::Curve:
        return ReadTyped<Orvex::Math::IFunction>(stream);
    case EFunctionKind::Surface:
        return ReadTyped<Orvex::Math::IBinaryFunction>(stream);
    case EFunctionKind::Constant:
        break;
    }
    return ReadTyped<Orvex::Math::IConstant>(stream);
}

inline Orvex::Serialization::ITypeSerializable*
CloneOf(EFunctionKind kind, const Orvex::Serialization::ITypeSerializable& object)
{
    switch (kind)
    {
    case EFunctionKind::Curve:
        return dynamic_cast<const Orvex::Math::IFunction&>(object).Clone();
    case EFunctionKind::Surface:
        return dynamic_cast<const Orvex::Math::IBinaryFunction&>(object).Clone();
    case EFunctionKind::Constant:
        break;
    }
    return dynamic_cast<const Orvex::Math::IConstant&>(object).Clone();
}

// Creates the object as the interface of its kind; the caller owns it.
inline Orvex::Serialization::ITypeSerializable* CreateFromClassId(EFunctionKind kind,
                                                                  const char* classId)
{
    void* created = Orvex::Runtime::CreateObject(classId, InterfaceIdOf(kind));
    if (created == nullptr)
        return nullptr;
    switch (kind)
    {
    case EFunctionKind::Curve:
        return static_cast<Orvex::Math::IFunction*>(created);
    case EFunctionKind::Surface:
        return static_cast<Orvex::Math::IBinaryFunction*>(created);
    case EFunctionKind::Constant:
        break;
    }
    return static_cast<Orvex::Math::IConstant*>(created);
}

inline void ExpectFunctionClassRoundTrips(const FunctionClassCase& row)
{
    using Orvex::Serialization::ITypeSerializable;
    SCOPED_TRACE(row.name);

    // Found under its class id for its own interface only, and ids are compared exactly.
    std::unique_ptr<ITypeSerializable> created(CreateFromClassId(row.kind, row.classId));
    ASSERT_NE(created, nullptr) << "class id not registered for its interface";
    EXPECT_STREQ(created->GetClassId(), row.classId);
    for (EFunctionKind other :
         {EFunctionKind::Curve, EFunctionKind::Surface, EFunctionKind::Constant})
    {
        if (other != row.kind)
        {
            EXPECT_EQ(Orvex::Runtime::CreateObject(row.classId, InterfaceIdOf(other)), nullptr);
        }
    }
    std::string lowerCaseId(row.classId);
    for (char& c : lowerCaseId)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowerCaseId != row.classId)
    {
        EXPECT_EQ(Orvex::Runtime::CreateObject(lowerCaseId.c_str(), InterfaceIdOf(row.kind)),
                  nullptr);
    }

    std::unique_ptr<ITypeSerializable> made(row.make ? row.make() : nullptr);
    const ITypeSerializable& original = made ? *made : *created;
    EXPECT_STREQ(original.GetClassId(), row.classId);
    const std::vector<float> expected = Sample(row.kind, original);

    std::unique_ptr<ITypeSerializable> clone(CloneOf(row.kind, original));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), &original);
    EXPECT_STREQ(clone->GetClassId(), row.classId);
    ExpectSameSamples(expected, Sample(row.kind, *clone), "clone");
    clone.reset(); // the original must not depend on its clone
    ExpectSameSamples(expected, Sample(row.kind, original), "original after the clone went");

    {
        Orvex::Serialization::CXmlDataObject written("Root", 0);
        ASSERT_TRUE(
            written.WriteObject("member", Orvex::Serialization::CTypeSerializer(&original)));
        char* text = nullptr;
        ASSERT_TRUE(written.SaveToString(text));
        const std::string xml(text);
        delete[] text;
        Orvex::Serialization::CXmlDataObject loaded("Other", 0);
        ASSERT_TRUE(loaded.LoadFromString(xml.c_str(), static_cast<int>(xml.size()))) << xml;
        std::unique_ptr<ITypeSerializable> read(ReadTypedMember(row.kind, loaded));
        ASSERT_NE(read, nullptr) << xml;
        EXPECT_STREQ(read->GetClassId(), row.classId);
        ExpectSameSamples(expected, Sample(row.kind, *read), "read back from XML " + xml);
    }
    {
        Orvex::Serialization::CMemDataObject written;
        ASSERT_TRUE(
            written.WriteObject("member", Orvex::Serialization::CTypeSerializer(&original)));
        // The memory form stored inside another memory form, as snapshots are kept.
        Orvex::Serialization::CMemDataObject outer;
        ASSERT_TRUE(outer.WriteObject("snapshot", written));
        Orvex::Serialization::CMemDataObject loaded;
        ASSERT_TRUE(outer.ReadObject("snapshot", loaded));
        std::unique_ptr<ITypeSerializable> read(ReadTypedMember(row.kind, loaded));
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetClassId(), row.classId);
        ExpectSameSamples(expected, Sample(row.kind, *read), "read back from memory");
    }
}

} // namespace OrvexMathTest
