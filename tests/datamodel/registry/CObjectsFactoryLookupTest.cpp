/*
 * These tests check how the object registry finds a factory by a pair of ids, one for the class
 * and one for the face under which the object is returned. Two factories for one small test class
 * are registered while the program loads, and the tests then create objects through the shared
 * registry. Objects travel as void pointers, so the type a factory returns and the type a test
 * casts to must agree. The registry is shared by all the tests here, so no test may leave a
 * changed registration behind.
 */
#include "core/Runtime/CObjectsFactory.h"
#include "core/Runtime/TObjectFactory.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::Runtime::CObjectsFactory;
using Orvex::Runtime::IObjectFactory;

namespace
{

// An interface and a class registered only by this test, with ids nobody else uses.
class ITestShape
{
public:
    static constexpr const char* InterfaceId = "{0D1B4E2A-9C3F-4d7e-A1B2-C3D4E5F60718}";
    // Virtual because a test deletes a square through this interface.
    virtual ~ITestShape() {}
    virtual int Sides() const = 0;
};

class CTestSquare : public ITestShape
{
public:
    static constexpr const char* ClassId = "{5A6B7C8D-1E2F-4a3b-9C8D-7E6F5A4B3C2D}";
    int Sides() const override { return 4; }
};

// Creates a CTestSquare as the requested face when both ids match exactly.
class CSquareFactory : public IObjectFactory
{
public:
    // The second id fixes which face this factory returns. It is kept as a std::string, so the
    // comparisons below go by content and not by pointer.
    explicit CSquareFactory(const char* secondId) : secondId(secondId) {}

    void* CreateObject(const char* classId, const char* interfaceId) override
    {
        // Both ids must be non-null here, since a std::string cannot be built from a null pointer.
        if (std::string(classId) != CTestSquare::ClassId || std::string(interfaceId) != secondId)
        {
            return nullptr;
        }
        CTestSquare* square = new CTestSquare();
        // A void pointer forgets its type, so the conversion to the requested face has to happen
        // before returning. The caller must cast back to exactly that type: CTestSquare for the
        // class id, ITestShape for the interface id.
        if (secondId == CTestSquare::ClassId)
        {
            return square;
        }
        return static_cast<ITestShape*>(square);
    }
    // Passes the class id as both ids, so it succeeds just for the factory whose second id is the
    // class id. interfaceFactory returns null here.
    void* CreateClassObject(const char* classId) override { return CreateObject(classId, classId); }

private:
    std::string secondId;
};

// The registry receives the addresses of these two, so they live at namespace scope. They stand
// above the registration object because globals in one source file are constructed in order of
// definition.
CSquareFactory classFactory(CTestSquare::ClassId);
CSquareFactory interfaceFactory(ITestShape::InterfaceId);

struct Registration
{
    Registration()
    {
        // The class is registered under its own id as well, which is the key that
        // CreateClassObject needs.
        Orvex::Runtime::RegisterFactory(CTestSquare::ClassId, CTestSquare::ClassId, &classFactory);
        Orvex::Runtime::RegisterFactory(CTestSquare::ClassId, ITestShape::InterfaceId,
                                        &interfaceFactory);
    }
};
// Registered while the test program loads, as every creatable class is.
Registration registration;

} // namespace

TEST(CObjectsFactoryLookupTest, FindsAClassAsItselfAndAsItsRegisteredInterfaceOnly)
{
    CObjectsFactory& registry = CObjectsFactory::GetInstance();

    auto* asClass = static_cast<CTestSquare*>(registry.CreateClassObject(CTestSquare::ClassId));
    ASSERT_NE(asClass, nullptr);
    EXPECT_EQ(asClass->Sides(), 4);
    delete asClass;

    // The cast goes to ITestShape because the factory returned an ITestShape pointer. Casting the
    // void pointer to CTestSquare would skip the conversion between the two.
    auto* asInterface = static_cast<ITestShape*>(
        registry.CreateObject(CTestSquare::ClassId, ITestShape::InterfaceId));
    ASSERT_NE(asInterface, nullptr);
    EXPECT_EQ(asInterface->Sides(), 4);
    delete asInterface;

    // Well formed but registered by nobody here, so the lookup ends in null even though the class
    // id is known.
    const char* unregistered = "{11111111-2222-3333-4444-555555555555}";
    EXPECT_EQ(registry.CreateObject(CTestSquare::ClassId, unregistered), nullptr);
}

TEST(CObjectsFactoryLookupTest, IdsAreComparedExactly)
{
    CObjectsFactory& registry = CObjectsFactory::GetInstance();
    const char* lowerCase = "{5a6b7c8d-1e2f-4a3b-9c8d-7e6f5a4b3c2d}";
    const char* withoutBraces = "5A6B7C8D-1E2F-4a3b-9C8D-7E6F5A4B3C2D";
    // Differs from the registered id just in 4D7E against 4d7e, so one change of case is enough to
    // miss.
    const char* upperCaseInterface = "{0D1B4E2A-9C3F-4D7E-A1B2-C3D4E5F60718}";
    EXPECT_EQ(registry.CreateClassObject(lowerCase), nullptr);
    EXPECT_EQ(registry.CreateClassObject(withoutBraces), nullptr);
    EXPECT_EQ(registry.CreateObject(CTestSquare::ClassId, upperCaseInterface), nullptr);
    // A null id in either place gives null and does not reach the string comparison in the
    // factories above.
    EXPECT_EQ(registry.CreateObject(nullptr, ITestShape::InterfaceId), nullptr);
    EXPECT_EQ(registry.CreateObject(CTestSquare::ClassId, nullptr), nullptr);
    EXPECT_EQ(registry.CreateClassObject(nullptr), nullptr);
}

TEST(CObjectsFactoryLookupTest, ASecondRegistrationOfAKeyKeepsTheFirstFactory)
{
    // A factory that creates nothing: finding a square proves the first one stayed.
    class CNothingFactory : public IObjectFactory
    {
    public:
        void* CreateObject(const char*, const char*) override { return nullptr; }
        void* CreateClassObject(const char*) override { return nullptr; }
    } other;
    // The false result matters beyond the check: other is a local object, and a registry that kept
    // its address would hold a dangling pointer after this test.
    EXPECT_FALSE(
        Orvex::Runtime::RegisterFactory(CTestSquare::ClassId, CTestSquare::ClassId, &other));
    auto* square = static_cast<CTestSquare*>(
        CObjectsFactory::GetInstance().CreateClassObject(CTestSquare::ClassId));
    ASSERT_NE(square, nullptr);
    delete square;
}
