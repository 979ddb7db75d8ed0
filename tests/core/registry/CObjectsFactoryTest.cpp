/*
 * Checks the registry that creates objects from a class id and an interface id, and the
 * TObjectFactory templates that do the creating. Registrations come from the static initialisers
 * of another unit, from a repeat of one of them here, and from the tests themselves. There is one
 * registry for the whole process, so a key added by one test stays for those that run later; tests
 * on the number of keys therefore compare with a count taken at their start. Created objects
 * arrive as void* and belong to the caller.
 */
#include "TestClasses.h"

#include "core/Runtime/CObjectsFactory.h"
#include "core/Runtime/TClassRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvex::Runtime;
using namespace RegistryTest;

namespace
{

// The same registration instantiated in a second translation unit: it must not register again.
const TClassRegistration<CSquare, IShape> squareAgain;

const char* kSquareId = CSquare::GetStaticClassId();
const char* kShapeId = IShape::GetInterfaceId();

// A factory that counts its calls, to see which one the registry consults.
class CCountingFactory : public IObjectFactory
{
public:
    // Answering null leaves no object to free; the counter alone shows that the registry reached
    // this factory.
    void* CreateObject(const char*, const char*) override
    {
        ++calls;
        return nullptr;
    }
    // Forwards with the id in both places, so either way of asking raises the same counter.
    void* CreateClassObject(const char* classId) override { return CreateObject(classId, classId); }
    int calls = 0;
};

// Converts A to Z only and ignores the locale, which is enough for ids made of hex digits.
std::string Lowercase(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

} // namespace

TEST(ObjectsFactory, StaticInitialisersOfAnotherUnitRegisterBeforeMain)
{
    // The call only reads a flag that the other unit computed in its own static initialiser.
    EXPECT_TRUE(StaticRegistrationsSucceeded());
}

TEST(ObjectsFactory, CreatesByClassIdAndByInterfaceId)
{
    // The void* has to be cast to the very type whose id was asked for: IShape here, CSquare for
    // the class id alone. A cast from void* adjusts nothing, so another type could end up at the
    // wrong base.
    std::unique_ptr<IShape> shape(static_cast<IShape*>(CreateObject(kSquareId, kShapeId)));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Corners(), 4);

    std::unique_ptr<CSquare> square(
        static_cast<CSquare*>(CObjectsFactory::GetInstance().CreateClassObject(kSquareId)));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Corners(), 4);
}

TEST(ObjectsFactory, ObjectsBelongToTheCallerAndDieThroughTheInterface)
{
    // The counter is shared by all tests of the process, hence the comparison with its value at
    // the start.
    const int before = CSquare::liveCount;
    IShape* shape = static_cast<IShape*>(CreateObject(kSquareId, kShapeId));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(CSquare::liveCount, before + 1);
    // IShape has a virtual destructor, so deleting through it runs ~CSquare, which lowers the
    // counter.
    delete shape;
    EXPECT_EQ(CSquare::liveCount, before);
}

TEST(ObjectsFactory, FindsNothingUnderKeysThatWereNotRegistered)
{
    struct Case
    {
        const char* classId;
        const char* interfaceId;
    };
    // The table below stores only the pointer from c_str(), so the string needs a name that
    // outlives the loop.
    const std::string lowerSquare = Lowercase(kSquareId);
    const Case cases[] = {
        {"{00000000-0000-0000-0000-000000000000}", kShapeId}, // unknown class
        {kSquareId, IColoured::GetInterfaceId()},             // interface not registered
        {lowerSquare.c_str(), kShapeId},                      // ids compare byte for byte
        {kSquareId, nullptr},
        {nullptr, kShapeId},
        {nullptr, nullptr},
        {"", ""},
        {CBuffer::GetStaticClassId(), kShapeId}, // a class id registered alone
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CreateObject(c.classId, c.interfaceId), nullptr)
            << (c.classId ? c.classId : "(null)") << " / "
            << (c.interfaceId ? c.interfaceId : "(null)");
    }
    EXPECT_EQ(CObjectsFactory::GetInstance().CreateClassObject(nullptr), nullptr);
}

TEST(ObjectsFactory, ClassRegisteredAloneIsCreatedOnlyAsItself)
{
    std::unique_ptr<CBuffer> buffer(static_cast<CBuffer*>(
        CObjectsFactory::GetInstance().CreateClassObject(CBuffer::GetStaticClassId())));
    ASSERT_NE(buffer, nullptr);
    // 7 is the member's default initialiser, so reading it shows that a constructed object came
    // back.
    EXPECT_EQ(buffer->size, 7);
}

TEST(ObjectsFactory, SecondRegistrationOfAKeyIsRefusedAndTheFirstFactoryStays)
{
    CObjectsFactory& registry = CObjectsFactory::GetInstance();
    const int keys = registry.GetCount();
    // Offered under a key that is already taken. The unchanged count and zero calls show that it
    // neither added a key nor replaced the factory in place.
    CCountingFactory intruder;
    EXPECT_FALSE(RegisterFactory(kSquareId, kShapeId, &intruder));
    EXPECT_EQ(registry.GetCount(), keys);

    std::unique_ptr<IShape> shape(static_cast<IShape*>(CreateObject(kSquareId, kShapeId)));
    EXPECT_NE(shape, nullptr);
    EXPECT_EQ(intruder.calls, 0);
}

TEST(ObjectsFactory, RegistrationSeenFromSeveralUnitsAddsEachKeyOnce)
{
    // Both units instantiate the (square, shape) registration; the answer of the first run is
    // kept, so a repeated Register still says the keys were new, and adds none.
    CObjectsFactory& registry = CObjectsFactory::GetInstance();
    const int keys = registry.GetCount();
    // The inner parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_TRUE((TClassRegistration<CSquare, IShape>::Register()));
    // (square, square) belongs to the same guard, whichever registration asks for it.
    EXPECT_TRUE((TClassRegistration<CSquare>::Register()));
    EXPECT_EQ(registry.GetCount(), keys);
}

TEST(ObjectsFactory, RegistrationAddsTheClassKeyAndTheInterfaceKey)
{
    CObjectsFactory& registry = CObjectsFactory::GetInstance();
    const int keys = registry.GetCount();
    // Holds only as long as nothing in this process has registered the triangle, so no static
    // initialiser may do so.
    EXPECT_EQ(CreateObject(CTriangle::GetStaticClassId(), kShapeId), nullptr);

    EXPECT_TRUE((TClassRegistration<CTriangle, IShape>::Register()));
    // Two keys are new: triangle with itself, used by CreateClassObject, and triangle with IShape.
    EXPECT_EQ(registry.GetCount(), keys + 2);

    std::unique_ptr<IShape> shape(
        static_cast<IShape*>(CreateObject(CTriangle::GetStaticClassId(), kShapeId)));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Corners(), 3);
    std::unique_ptr<CTriangle> triangle(
        static_cast<CTriangle*>(registry.CreateClassObject(CTriangle::GetStaticClassId())));
    EXPECT_NE(triangle, nullptr);
}

TEST(ObjectsFactory, KeyJoinsTheTwoIdsWithAHyphen)
{
    // A factory filed under ("a-b", "c") is found as ("a", "b-c"): the key is one text.
    CCountingFactory factory;
    ASSERT_TRUE(RegisterFactory("{key-test-a}", "{key-test-b}", &factory));
    CreateObject("{key-test-a}", "{key-test-b}");
    EXPECT_EQ(factory.calls, 1);
    // The extra hyphen makes the joined text "{key-test-a}--{key-test-b}", which differs from the
    // filed key by one character, so the factory is not called again and the count stays at 1.
    CreateObject("{key-test-a}-", "{key-test-b}");
    EXPECT_EQ(factory.calls, 1);
    // A missing id or a missing factory is refused at registration.
    EXPECT_FALSE(RegisterFactory("{key-test-a}", nullptr, &factory));
    EXPECT_FALSE(RegisterFactory("{key-test-x}", "{key-test-y}", nullptr));
}

TEST(ObjectFactory, CreatesOnlyForItsOwnPairOfIds)
{
    // Each instantiation serves one pair. CreateClassObject asks for the class id paired with
    // itself, so asShape answers null and asSquare creates an object; asked for the shape
    // interface, asSquare answers null in turn.
    TObjectFactory<CSquare, IShape>& asShape = TObjectFactory<CSquare, IShape>::GetInstance();
    TObjectFactory<CSquare, CSquare>& asSquare = TObjectFactory<CSquare, CSquare>::GetInstance();

    std::unique_ptr<IShape> shape(static_cast<IShape*>(asShape.CreateObject(kSquareId, kShapeId)));
    EXPECT_NE(shape, nullptr);
    EXPECT_EQ(asShape.CreateClassObject(kSquareId), nullptr);
    EXPECT_EQ(asShape.CreateObject(CTriangle::GetStaticClassId(), kShapeId), nullptr);
    EXPECT_EQ(asShape.CreateObject(kSquareId, IColoured::GetInterfaceId()), nullptr);
    EXPECT_EQ(asShape.CreateObject(nullptr, kShapeId), nullptr);

    std::unique_ptr<CSquare> square(static_cast<CSquare*>(asSquare.CreateClassObject(kSquareId)));
    EXPECT_NE(square, nullptr);
    EXPECT_EQ(asSquare.CreateObject(kSquareId, kShapeId), nullptr);
}

TEST(ObjectFactory, InterfacePointerIsAdjustedForASecondaryBase)
{
    // CSquare's IColoured base does not start the object: the factory must hand out the
    // converted pointer, not the object's address.
    TObjectFactory<CSquare, IColoured>& asColoured =
        TObjectFactory<CSquare, IColoured>::GetInstance();
    void* raw = asColoured.CreateObject(kSquareId, IColoured::GetInterfaceId());
    ASSERT_NE(raw, nullptr);
    IColoured* coloured = static_cast<IColoured*>(raw);
    // Going back to CSquare works only if raw really points at the IColoured part, because the
    // static_cast from void* takes the address as it is.
    EXPECT_NE(dynamic_cast<CSquare*>(coloured), nullptr);
    delete coloured;
}
