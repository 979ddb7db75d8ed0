/*
 * Exercises the proxies that stand in for one- and two-variable functions and pass Evaluate on to
 * a target. A target arrives with a flag: 1 gives it to the proxy to delete, 0 lends it, and null
 * selects a shared default. Ownership is observed through CCountingCurve, whose static counters
 * the fixture zeroes before each test. The storage tests write a target through a proxy or by hand
 * as a record of isNull, type and content, read it back, and check the result and what became of
 * the old target. Proxies wrapped in proxies probe the read depth limit.
 */
#include "core/Runtime/CObjectsFactory.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "math/CBinaryFunctionProxy.h"
#include "math/CFunctionProxy.h"
#include "math/CReadDepthGuard.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using namespace Orvex::Math;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CTypeSerializer;
using Orvex::Serialization::IReadDataStream;
using Orvex::Serialization::IWriteDataStream;

using Identity = TFunction<&FunctionsLibrary::Identity>;
using Average = TBinaryFunction<&FunctionsLibrary::Average>;

// A curve that counts its clones and destructions: y = 2x. Not registered.
class CCountingCurve : public virtual IFunction
{
public:
    static int clones;
    static int destroyed;

    ~CCountingCurve() override { ++destroyed; }
    bool Serialize(IWriteDataStream&) const override { return true; }
    const char* GetClassId() const override { return "{00000000-0000-0000-0000-00000000C0DE}"; }
    float Evaluate(float x) const override { return 2.0f * x; }
    IFunction* Clone() const override
    {
        ++clones;
        // The curve has no state, so a fresh object is a full copy. Objects made directly with new
        // do not raise clones, but they do raise destroyed when they go.
        return new CCountingCurve();
    }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};
int CCountingCurve::clones = 0;
int CCountingCurve::destroyed = 0;

class FunctionProxy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCountingCurve::clones = 0;
        CCountingCurve::destroyed = 0;
    }
};

// The typed form of a member, written by hand: "isNull", then "type" unless null, and an empty
// "content".
class CEmpty : public Orvex::Serialization::ISerialize
{
public:
    bool Serialize(IWriteDataStream&) const override { return true; }
};

class CHandWrittenMember : public Orvex::Serialization::ISerialize
{
public:
    CHandWrittenMember(bool isNull, const char* type) : isNull(isNull), type(type) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        if (!stream.WriteBool("isNull", isNull))
            return false;
        // This depends on type alone, not on isNull. With isNull false and a null type the record
        // claims a value but has no class id, which is the "missing type" row further down.
        if (type == nullptr)
            return true;
        return stream.WriteString("type", type) && stream.WriteObject("content", CEmpty());
    }

private:
    bool isNull;
    const char* type;
};

TEST_F(FunctionProxy, FactoryMadeProxiesAnswerWithTheSharedDefaults)
{
    // The interface id asked for and the type in the static_cast must name the same interface,
    // since the cast checks nothing at run time.
    std::unique_ptr<IBinaryFunction> surface(static_cast<IBinaryFunction*>(
        Orvex::Runtime::CreateObject(CBinaryFunctionProxy::ClassId, IBinaryFunction::InterfaceId)));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Evaluate(2.0f, 4.0f), 3.0f);
    std::unique_ptr<IFunction> curve(static_cast<IFunction*>(
        Orvex::Runtime::CreateObject(CFunctionProxy::ClassId, IFunction::InterfaceId)));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Evaluate(7.0f), 7.0f);

    // Addresses are compared, not values: an equal copy of the default would pass the Evaluate
    // checks above but fail here.
    EXPECT_EQ(&dynamic_cast<CBinaryFunctionProxy&>(*surface).GetTarget(), Average::GetInstance());
    EXPECT_EQ(&dynamic_cast<CFunctionProxy&>(*curve).GetTarget(), Identity::GetInstance());
}

TEST_F(FunctionProxy, ANullTargetIsTheBorrowedDefaultWhateverTheFlag)
{
    {
        // The flag 1 asks for ownership, but with null there is nothing to own. If the proxy
        // applied the flag to the fallback, the closing brace would delete an instance that the
        // rest of the process shares.
        CFunctionProxy curve(nullptr, 1);
        CBinaryFunctionProxy surface(nullptr, 1);
        EXPECT_EQ(&curve.GetTarget(), Identity::GetInstance());
        EXPECT_EQ(&surface.GetTarget(), Average::GetInstance());
    }
    // Destroying those proxies left the shared objects alone.
    EXPECT_EQ(Identity::GetInstance()->Evaluate(-4.0f), -4.0f);
    EXPECT_EQ(Average::GetInstance()->Evaluate(1.0f, 2.0f), 1.5f);
}

TEST_F(FunctionProxy, CloneOwnsACopyOfEvenABorrowedTarget)
{
    CBinaryFunctionProxy proxy;
    std::unique_ptr<IBinaryFunction> clone(proxy.Clone());
    // This reference points into the clone and dangles after clone.reset(), so every use of it has
    // to come before that line.
    const IBinaryFunction& copiedTarget = dynamic_cast<CBinaryFunctionProxy&>(*clone).GetTarget();
    EXPECT_NE(&copiedTarget, Average::GetInstance());
    EXPECT_STREQ(copiedTarget.GetClassId(), Average::ClassId);
    EXPECT_EQ(clone->Evaluate(2.0f, 4.0f), 3.0f);
    clone.reset();
    EXPECT_EQ(proxy.Evaluate(2.0f, 4.0f), 3.0f);

    CCountingCurve borrowed;
    {
        CFunctionProxy curve(&borrowed, 0);
        std::unique_ptr<IFunction> curveClone(curve.Clone());
        EXPECT_EQ(CCountingCurve::clones, 1);
        EXPECT_EQ(curveClone->Evaluate(3.0f), 6.0f);
    }
    EXPECT_EQ(CCountingCurve::destroyed, 1); // the clone's copy only
}

TEST_F(FunctionProxy, OwnedTargetsAreDeletedWhenReplacedAndBorrowedOnesNever)
{
    CCountingCurve borrowed;
    {
        CFunctionProxy proxy(new CCountingCurve(), 1);
        EXPECT_EQ(proxy.Evaluate(5.0f), 10.0f);
        // Replacing the owned curve deletes it at once, which gives the first destruction. The
        // next SetTarget drops the borrowed curve and must leave the count at 1.
        proxy.SetTarget(&borrowed, 0);
        EXPECT_EQ(CCountingCurve::destroyed, 1);
        proxy.SetTarget(nullptr, 1);
        EXPECT_EQ(&proxy.GetTarget(), Identity::GetInstance());
        proxy.SetTarget(new CCountingCurve(), 1);
    }
    // The second owned curve goes with the proxy. The borrowed one lives until the end of the test
    // and so is not counted here.
    EXPECT_EQ(CCountingCurve::destroyed, 2);
    EXPECT_EQ(borrowed.Evaluate(1.0f), 2.0f);
}

TEST_F(FunctionProxy, BindingOneParameterToThreePlaceholdersDeletesItsCloneOnce)
{
    CCountingCurve supplied;
    {
        CFunctionProxy first, second, third;
        const IFunction* bound = supplied.Clone();
        // Only the first proxy gets the flag 1, so the clone has one owner. Locals are destroyed
        // in reverse order, third, second, first, so the borrowers are gone before the owner
        // deletes the curve.
        first.SetTarget(bound, 1);
        second.SetTarget(bound, 0);
        third.SetTarget(bound, 0);
        EXPECT_EQ(second.Evaluate(4.0f), 8.0f);
        EXPECT_EQ(CCountingCurve::clones, 1);
    }
    EXPECT_EQ(CCountingCurve::destroyed, 1);
}

TEST_F(FunctionProxy, StoredPowerTargetReadsBackAsAnOwnedPowerSurface)
{
    CBinaryFunctionProxy stored(TBinaryFunction<&FunctionsLibrary::Power>::GetInstance(), 0);
    CMemDataObject stream;
    ASSERT_TRUE(stored.Serialize(stream));

    CBinaryFunctionProxy read;
    ASSERT_TRUE(read.DeSerialize(stream));
    // The default average would give (2 + 10) / 2 = 6, so 1024 shows that the stored target took
    // its place.
    EXPECT_EQ(read.Evaluate(2.0f, 10.0f), 1024.0f);
    EXPECT_NE(&read.GetTarget(), TBinaryFunction<&FunctionsLibrary::Power>::GetInstance());
    EXPECT_STREQ(read.GetTarget().GetClassId(), TBinaryFunction<&FunctionsLibrary::Power>::ClassId);
}

// Runs a function on the nested level it is asked to read.
class CReadWith : public Orvex::Serialization::IDeSerialize
{
public:
    explicit CReadWith(std::function<bool(const IReadDataStream&)> read) : read(std::move(read)) {}
    bool DeSerialize(const IReadDataStream& stream) override { return read(stream); }

private:
    std::function<bool(const IReadDataStream&)> read;
};

TEST_F(FunctionProxy, DefaultTargetIsStoredAsTheCatalogueSurfaceWithEmptyContent)
{
    CBinaryFunctionProxy proxy;
    CMemDataObject stream;
    ASSERT_TRUE(proxy.Serialize(stream));
    // The three variables start with values the checks below would reject, so a read that silently
    // did nothing cannot pass.
    bool isNull = true;
    char* type = nullptr;
    int contentItems = -1;
    // Declared before value because that lambda captures it by reference and hands it on for the
    // nested level.
    CReadWith content(
        [&](const IReadDataStream& level)
        {
            contentItems = dynamic_cast<const CMemDataObject&>(level).GetCount();
            return true;
        });
    CReadWith value(
        [&](const IReadDataStream& level)
        {
            return level.ReadBool("isNull", isNull) && level.ReadString("type", type) &&
                   level.ReadObject("content", content);
        });
    ASSERT_TRUE(stream.ReadObject("value", value));
    EXPECT_FALSE(isNull);
    EXPECT_STREQ(type, Average::ClassId);
    delete[] type;
    EXPECT_EQ(contentItems, 0);
}

TEST_F(FunctionProxy, UnreadableTargetsLeaveTheDefaultAndReportFailure)
{
    struct Case
    {
        const char* what;
        bool writeValue;
        bool isNull;
        const char* type;
        bool expectedResult;
    };
    // Only the stored null counts as a successful read, yet every row must end on the shared
    // default with the old target deleted.
    const Case cases[] = {
        {"unregistered class id", true, false, "{00000000-0000-0000-0000-000000000000}", false},
        {"a surface id for a curve", true, false, Average::ClassId, false},
        {"class id in lower case", true, false, "{83a9f6b1-2360-44f2-9ea2-c0a75a47a554}", false},
        {"missing type", true, false, nullptr, false},
        {"stored null", true, true, nullptr, true},
        {"no value at all", false, false, nullptr, false},
    };
    for (const Case& c : cases)
    {
        // SetUp runs once for the whole test, so the counter has to be zeroed for each row.
        CCountingCurve::destroyed = 0;
        CMemDataObject stream;
        if (c.writeValue)
        {
            ASSERT_TRUE(stream.WriteObject("value", CHandWrittenMember(c.isNull, c.type)));
        }
        CFunctionProxy proxy(new CCountingCurve(), 1);
        EXPECT_EQ(proxy.DeSerialize(stream), c.expectedResult) << c.what;
        EXPECT_EQ(&proxy.GetTarget(), Identity::GetInstance()) << c.what;
        // The proxy is still alive here, so this one destruction comes from DeSerialize and not
        // from the proxy's destructor.
        EXPECT_EQ(CCountingCurve::destroyed, 1) << c.what << ": the owned target was not deleted";
        EXPECT_EQ(proxy.Evaluate(-3.0f), -3.0f) << c.what;
    }
}

// Proxies nested depth deep around a squaring curve.
std::unique_ptr<CFunctionProxy> NestedProxies(int depth)
{
    std::unique_ptr<CFunctionProxy> proxy(
        new CFunctionProxy(new TFunction<&FunctionsLibrary::Square>(), 1));
    // Starts at 1 because the proxy above is already the first level. The argument is evaluated
    // before reset runs, so release() has emptied the pointer by then and the inner proxy is
    // handed to the new one instead of being deleted.
    for (int i = 1; i < depth; ++i)
        proxy.reset(new CFunctionProxy(proxy.release(), 1));
    return proxy;
}

TEST_F(FunctionProxy, NestingIsReadUpToTheDepthLimitAndRefusedBeyondIt)
{
    // The limit itself must still be read, one more must be refused, and 5000 shows that a far
    // deeper chain is refused in the same orderly way.
    for (int depth : {CReadDepthGuard::MaxDepth, CReadDepthGuard::MaxDepth + 1, 5000})
    {
        std::unique_ptr<CFunctionProxy> stored = NestedProxies(depth);
        ASSERT_EQ(stored->Evaluate(3.0f), 9.0f);
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteObject("curve", CTypeSerializer(stored.get())));

        Orvex::Serialization::TRuntimeDeSerializer<IFunction> reader;
        const bool read = stream.ReadObject("curve", reader);
        // The result is taken over whether or not the read succeeded, so an object left behind by
        // a refused read would be caught by the null check and still freed.
        std::unique_ptr<IFunction> curve(reader.GetObject());
        if (depth <= CReadDepthGuard::MaxDepth)
        {
            ASSERT_TRUE(read) << depth;
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->Evaluate(3.0f), 9.0f);
        }
        else
        {
            EXPECT_FALSE(read) << depth;
            EXPECT_EQ(curve, nullptr);
        }
        // The depth must be back at 0 after a refusal too, or the levels left over would count
        // against the next read.
        EXPECT_EQ(CReadDepthGuard::GetCurrentDepth(), 0);
    }
}

} // namespace
