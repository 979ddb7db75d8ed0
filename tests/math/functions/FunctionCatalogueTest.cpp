/*
 * Checks the catalogue of ready-made curves and surfaces, each a class wrapped around one library
 * function and found by its class id. Two tables tie a name, an id and a function pointer together
 * and drive both the storage test and the evaluation tests, so a new row is covered by both. The
 * proxies are added to the storage rows by hand. Further tests look at the shared instances, at
 * which id pairs the factories accept, and at reading a stored object with unknown items.
 */
#include "tests/math/FunctionClassRoundTrip.h"

#include "core/Runtime/TObjectFactory.h"
#include "core/Serialization/CMemDataObject.h"
#include "math/CBinaryFunctionProxy.h"
#include "math/CFunctionProxy.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace Orvex::Math;
using OrvexMathTest::EFunctionKind;
using OrvexMathTest::FunctionClassCase;

struct CurveRow
{
    const char* name;
    const char* classId;
    // The reference that the created object is compared with, called directly and not through a
    // class.
    float (*function)(float);
};

struct SurfaceRow
{
    const char* name;
    const char* classId;
    float (*function)(float, float);
};

// One token supplies both the label and the function, so the two cannot drift apart: CURVE(Sin,
// id) becomes {"Sin", id, &FunctionsLibrary::Sin}.
#define CURVE(Name, Id)                                                                            \
    {                                                                                              \
#Name, Id, &FunctionsLibrary::Name                                                         \
    }
// The ids are spelled out rather than taken from the classes' ClassId, so a changed id makes the
// tests fail. Stored objects name their class by this id and could no longer be read after such a
// change. Keep the mix of upper and lower case, because the lookup tells them apart.
const CurveRow kCurves[] = {
    CURVE(Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}"),
    CURVE(Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}"),
    CURVE(Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}"),
    CURVE(SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}"),
    CURVE(Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}"),
    CURVE(Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}"),
    CURVE(NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}"),
    CURVE(NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}"),
    CURVE(NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}"),
    CURVE(NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}"),
    CURVE(NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}"),
    CURVE(NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}"),
    CURVE(NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}"),
    CURVE(NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}"),
    CURVE(TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}"),
    CURVE(FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}"),
    CURVE(Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}"),
    CURVE(Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}"),
    CURVE(Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}"),
    CURVE(Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}"),
    CURVE(Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}"),
    CURVE(Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}"),
    CURVE(Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}"),
    CURVE(Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}"),
    CURVE(Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}"),
    CURVE(Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}"),
    CURVE(Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}"),
};
#undef CURVE

#define SURFACE(Name, Id)                                                                          \
    {                                                                                              \
#Name, Id, &FunctionsLibrary::Name                                                         \
    }
// The operand order matters for rows such as Difference, Power, Division, X and Y: the pointer and
// the created object both receive (x, y).
const SurfaceRow kSurfaces[] = {
    SURFACE(Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}"),
    SURFACE(Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}"),
    SURFACE(Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}"),
    SURFACE(Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}"),
    SURFACE(Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}"),
    SURFACE(Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}"),
    SURFACE(Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}"),
    SURFACE(Division, "{B5669294-5F80-4c67-B405-5D4B61363532}"),
    SURFACE(Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}"),
    SURFACE(Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}"),
    SURFACE(Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}"),
    SURFACE(NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}"),
    SURFACE(LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}"),
    SURFACE(LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}"),
    SURFACE(GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}"),
    SURFACE(GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}"),
    SURFACE(And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}"),
    SURFACE(Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}"),
    SURFACE(X, "{665E9CCB-3130-40d1-A010-CF45501EF826}"),
    SURFACE(Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}"),
};
#undef SURFACE

// The proxies stay out of the tables because they have no library function of their own to be
// compared with.
const char* const kCurveProxyId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
const char* const kSurfaceProxyId = "{3F409A8F-20F5-4531-80DA-99441215C125}";

std::vector<FunctionClassCase> AllClasses()
{
    // A null last field means that the row has no maker and the object under test comes from the
    // class id alone. That suits the catalogue classes, which are fully determined by their id.
    std::vector<FunctionClassCase> rows;
    for (const CurveRow& c : kCurves)
        rows.push_back({c.name, c.classId, EFunctionKind::Curve, nullptr});
    for (const SurfaceRow& s : kSurfaces)
        rows.push_back({s.name, s.classId, EFunctionKind::Surface, nullptr});
    rows.push_back({"CFunctionProxy (default)", kCurveProxyId, EFunctionKind::Curve, nullptr});
    // Flag 1 gives the proxy ownership of the new curve, so deleting the proxy frees both.
    rows.push_back({"CFunctionProxy (Round)", kCurveProxyId, EFunctionKind::Curve, [] {
                        return new CFunctionProxy(new TFunction<&FunctionsLibrary::Round>(), 1);
                    }});
    rows.push_back({"CFunctionProxy (nested proxies)", kCurveProxyId, EFunctionKind::Curve,
                    []
                    {
                        // Each level owns the one below it, so deleting the outer proxy frees the
                        // inner one and its Tanh. Storing it also needs a proxy to be written and
                        // read as the member of another proxy.
                        auto* inner =
                            new CFunctionProxy(new TFunction<&FunctionsLibrary::Tanh>(), 1);
                        return new CFunctionProxy(inner, 1);
                    }});
    rows.push_back(
        {"CBinaryFunctionProxy (default)", kSurfaceProxyId, EFunctionKind::Surface, nullptr});
    // Flag 0, because GetInstance returns the shared object, which the proxy must not delete.
    rows.push_back({"CBinaryFunctionProxy (Power)", kSurfaceProxyId, EFunctionKind::Surface, [] {
                        return new CBinaryFunctionProxy(
                            TBinaryFunction<&FunctionsLibrary::Power>::GetInstance(), 0);
                    }});
    return rows;
}

TEST(FunctionCatalogue, EveryClassIsCreatedFromItsIdAndSurvivesStorage)
{
    for (const FunctionClassCase& row : AllClasses())
        OrvexMathTest::ExpectFunctionClassRoundTrips(row);
}

TEST(FunctionCatalogue, EveryCurveEvaluatesItsLibraryFunction)
{
    for (const CurveRow& row : kCurves)
    {
        // The cast has to name the same interface as the id passed to CreateObject. The new object
        // belongs to the caller, hence the unique_ptr.
        std::unique_ptr<IFunction> curve(static_cast<IFunction*>(
            Orvex::Runtime::CreateObject(row.classId, IFunction::InterfaceId)));
        // Stops the test at a class that cannot be created, since the loop below would call
        // through a null pointer.
        ASSERT_NE(curve, nullptr) << row.name;
        for (float x : OrvexMathTest::CurveGrid())
            EXPECT_TRUE(OrvexMathTest::SameValue(curve->Evaluate(x), row.function(x)))
                << row.name << " at " << x;
    }
}

TEST(FunctionCatalogue, EverySurfaceEvaluatesItsLibraryFunction)
{
    for (const SurfaceRow& row : kSurfaces)
    {
        std::unique_ptr<IBinaryFunction> surface(static_cast<IBinaryFunction*>(
            Orvex::Runtime::CreateObject(row.classId, IBinaryFunction::InterfaceId)));
        ASSERT_NE(surface, nullptr) << row.name;
        // Pairs each axis value with all the others and with itself, so equal arguments are
        // covered too, where LowerThan and LowerThanEqual part ways.
        for (float x : OrvexMathTest::SurfaceAxis())
            for (float y : OrvexMathTest::SurfaceAxis())
                EXPECT_TRUE(OrvexMathTest::SameValue(surface->Evaluate(x, y), row.function(x, y)))
                    << row.name << " at " << x << ", " << y;
    }
}

// Works for curves and surfaces alike, because the clone's pointer type is deduced from what T's
// Clone returns. The ASSERT leaves just this function on failure, so the remaining classes of the
// pack are still checked.
template <class T> void ExpectSharedInstance()
{
    T* shared = T::GetInstance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(T::GetInstance(), shared) << T::ClassId;
    std::unique_ptr<typename std::remove_pointer_t<decltype(shared->Clone())>> clone(
        shared->Clone());
    EXPECT_NE(static_cast<const void*>(clone.get()), static_cast<const void*>(shared));
    EXPECT_STREQ(clone->GetClassId(), T::ClassId);
    // The clone is deleted first and the shared object used afterwards, to show that it does not
    // depend on its clone's lifetime.
    clone.reset();
    EXPECT_STREQ(shared->GetClassId(), T::ClassId);
}

// Takes the functions themselves as template arguments and, through a fold over the comma
// operator, runs the check once for each, in the order given.
template <float (*... F)(float)> void ExpectSharedCurves()
{
    (ExpectSharedInstance<TFunction<F>>(), ...);
}

// Separate from the curve version because a parameter pack of function pointers has a single
// signature, here with two arguments.
template <float (*... F)(float, float)> void ExpectSharedSurfaces()
{
    (ExpectSharedInstance<TBinaryFunction<F>>(), ...);
}

TEST(FunctionCatalogue, SharedInstancesAreOneObjectAndClonesAreTheirOwn)
{
    using L = FunctionsLibrary;
    // The functions have to be listed by hand: the pointers in kCurves and kSurfaces are run-time
    // table values and cannot select a template instance in a loop.
    ExpectSharedCurves<&L::Identity, &L::Negate, &L::Square, &L::SquareRoot, &L::Exp, &L::Log,
                       &L::NormExp, &L::NormLog, &L::NormExp1, &L::NormLog1, &L::NormExp2,
                       &L::NormLog2, &L::NormExp3, &L::NormLog3, &L::Not, &L::Cos, &L::Sin, &L::Tan,
                       &L::Cosh, &L::Sinh, &L::Tanh, &L::Floor, &L::Ceil, &L::Round, &L::Abs>();
    ExpectSharedSurfaces<&L::Average, &L::Max, &L::Min, &L::Sum, &L::Difference, &L::Product,
                         &L::Power, &L::Division, &L::Equality, &L::NotEqual, &L::LowerThan,
                         &L::LowerThanEqual, &L::GreaterThan, &L::GreaterThanEqual, &L::And, &L::Or,
                         &L::X, &L::Y>();
}

TEST(FunctionCatalogue, FactoriesAnswerOnlyTheirOwnPairOfIds)
{
    using Round = TFunction<&FunctionsLibrary::Round>;
    const char* roundId = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
    // This factory serves the pair of Round's class id and the IFunction interface. A mismatch in
    // either half, such as the right id with IConstant or the id of Abs with IFunction, must give
    // null and not an object of the wrong type.
    auto& asInterface = Orvex::Runtime::TObjectFactory<Round, IFunction>::GetInstance();
    EXPECT_EQ(asInterface.CreateObject(roundId, IBinaryFunction::InterfaceId), nullptr);
    EXPECT_EQ(asInterface.CreateObject(roundId, IConstant::InterfaceId), nullptr);
    EXPECT_EQ(
        asInterface.CreateObject("{7D162F87-5903-4052-9DE6-1A40211A5812}", IFunction::InterfaceId),
        nullptr);

    std::unique_ptr<IFunction> rounding(
        static_cast<IFunction*>(asInterface.CreateObject(roundId, IFunction::InterfaceId)));
    ASSERT_NE(rounding, nullptr);
    // Halves round away from zero. Rounding to even would give 2 and -2, and floor(x + 0.5) would
    // turn -2.5 into -2.
    EXPECT_EQ(rounding->Evaluate(2.5f), 3.0f);
    EXPECT_EQ(rounding->Evaluate(-2.5f), -3.0f);

    // As its own class, through the registry.
    std::unique_ptr<Round> asClass(static_cast<Round*>(
        Orvex::Runtime::CObjectsFactory::GetInstance().CreateClassObject(roundId)));
    // CreateClassObject takes no interface id, and its result is cast to the class itself, not to
    // IFunction as above.
    ASSERT_NE(asClass, nullptr);
    EXPECT_EQ(asClass->Evaluate(-0.5f), -1.0f);

    using Module = TBinaryFunction<&FunctionsLibrary::Module>;
    const char* moduleId = "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
    std::unique_ptr<Module> module(static_cast<Module*>(
        Orvex::Runtime::CObjectsFactory::GetInstance().CreateClassObject(moduleId)));
    ASSERT_NE(module, nullptr);
    // Module is the length of the vector (x, y), so 3 and 4 give sqrt(9 + 16) = 5. A remainder
    // would give 3.
    EXPECT_EQ(module->Evaluate(3.0f, 4.0f), 5.0f);
    // Asking for a surface through the curve interface gives null, even though the class id is
    // registered.
    EXPECT_EQ(Orvex::Runtime::CreateObject(moduleId, IFunction::InterfaceId), nullptr);
    // This is the id of Identity in lower case. It finds nothing, so ids are matched as exact text
    // and must be stored and passed in their registered spelling.
    EXPECT_EQ(Orvex::Runtime::CreateObject("{83a9f6b1-2360-44f2-9ea2-c0a75a47a554}",
                                           IFunction::InterfaceId),
              nullptr);
}

// Writes an arbitrary item into a nested level, standing for fields of a later version.
class CStrayFields : public Orvex::Serialization::ISerialize
{
public:
    bool Serialize(Orvex::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteFloat("gain", 2.0f) && stream.WriteString("note", "stray");
    }
};

class CTypedForm : public Orvex::Serialization::ISerialize
{
public:
    // Keeps the pointer without copying the text, so the string must outlive this object; the
    // literal passed below does.
    explicit CTypedForm(const char* classId) : classId(classId) {}
    bool Serialize(Orvex::Serialization::IWriteDataStream& stream) const override
    {
        // Writes the same three items as a regularly stored object, and the && chain stops at the
        // first write that fails.
        return stream.WriteBool("isNull", false) && stream.WriteString("type", classId) &&
               stream.WriteObject("content", CStrayFields());
    }

private:
    const char* classId;
};

// The class id alone is enough to rebuild a catalogue object, so unknown items in its content must
// not make the read fail.
TEST(FunctionCatalogue, StrayFieldsInAStoredCatalogueObjectAreIgnored)
{
    Orvex::Serialization::CMemDataObject stream;
    ASSERT_TRUE(
        stream.WriteObject("surface", CTypedForm("{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}")));
    Orvex::Serialization::TRuntimeDeSerializer<IBinaryFunction> reader;
    ASSERT_TRUE(stream.ReadObject("surface", reader));
    // The reader hands over the object it created, and the unique_ptr deletes it. The id is that
    // of Sum, so 1.5 and 2 give 3.5, untouched by the stray "gain" of 2.
    std::unique_ptr<IBinaryFunction> sum(reader.GetObject());
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->Evaluate(1.5f, 2.0f), 3.5f);
}

} // namespace
