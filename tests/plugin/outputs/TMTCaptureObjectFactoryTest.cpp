/*
 * Checks the factories that keep a copy of a value for readers, both TMTCaptureObjectFactory by
 * itself and the collection that builds one for each description from a vector of values. SetValue
 * stores a copy and notifies listeners, and CreateValue gives the caller a separate copy to own.
 * Both take a shared lock if one is set. Copies handed out earlier therefore outlast later
 * changes, which the last test also tries with a writer on a second thread.
 */
#include "audio/plugin/TConstMTCaptureObjectFactories.h"

#include "../PluginTestSupport.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "core/System/CCriticalSection.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex;
using Orvex::Audio::Plugin::TConstMTCaptureObjectFactories;
using Orvex::Audio::Plugin::TMTCaptureObjectFactory;
using Orvex::Audio::Plugin::Tests::CCountingListener;
using Orvex::DataModel::Objects::CCurveInfo;
using Orvex::DataModel::Objects::CStringInfo;
using Orvex::DataModel::Objects::IConstCurveInfo;
using Orvex::DataModel::Objects::IConstStringInfo;
using Orvex::Math::CConstantFunction;
using Orvex::Math::IFunction;

namespace
{

typedef CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo> TStringInfos;
typedef CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo> TCurveInfos;
typedef TMTCaptureObjectFactory<const char*, IConstStringInfo> TStringFactory;

// Copies the pointers and not the characters, so the strings must stay alive in the test. Null
// entries are allowed.
class CTexts : public Containers::IConstValueVector<const char*>
{
public:
    explicit CTexts(std::vector<const char*> texts) : texts(std::move(texts)) {}
    int GetCount() const override { return static_cast<int>(texts.size()); }
    const char* GetValueAt(int index) const override { return texts[index]; }
    std::vector<const char*> texts;
};

class CCurves : public Containers::IConstValueVector<const IFunction&>
{
public:
    int GetCount() const override { return static_cast<int>(curves.size()); }
    const IFunction& GetValueAt(int index) const override { return *curves[index]; }
    std::vector<std::unique_ptr<CConstantFunction>> curves;
};

// A lock that counts how often it is taken.
class CCountingLock : public Core::ILock
{
public:
    // Only counts and keeps nobody out. The counters are plain integers, so it suits tests on a
    // single thread.
    void Lock() override { ++locks; }
    void Unlock() override { ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

} // namespace

TEST(TConstMTCaptureObjectFactories, OneFactoryPerDescriptionWithACopyOfItsValue)
{
    TStringInfos infos;
    infos.SetSize(3, false);
    infos.GetElement(0).SetName("first");
    infos.GetElement(1).SetName("second");
    infos.GetElement(2).SetName("third");
    // A text that can be changed in place later, to tell a factory's own copy from a borrowed
    // pointer.
    std::string second = "b";
    CTexts values({"a", second.c_str(), nullptr});
    System::CCriticalSection lock;
    // The factories refer to these descriptions and to the lock, so both are declared earlier and
    // outlive them.
    TConstMTCaptureObjectFactories<const char*, IConstStringInfo> factories(infos, values, lock);

    ASSERT_EQ(3, factories.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(&infos.GetAt(i), &factories.GetAt(i).GetInfo()) << i;
        EXPECT_EQ(&factories.GetAt(i).GetInfo(), &factories.GetAt(i).GetObjectInfo());
    }
    // The source now reads "z", but the factory must still give the "b" that it copied when it was
    // built.
    second[0] = 'z';
    std::unique_ptr<char[]> a(factories.GetAt(0).CreateValue());
    std::unique_ptr<char[]> b(factories.GetAt(1).CreateValue());
    EXPECT_STREQ("a", a.get());
    EXPECT_STREQ("b", b.get());
    // A null value stays null and does not turn into an empty text, so there is nothing to free
    // here.
    EXPECT_EQ(nullptr, factories.GetAt(2).CreateValue());
}

TEST(TConstMTCaptureObjectFactories, ShortValueVectorLeavesFactoriesEmpty)
{
    TCurveInfos infos;
    // Two descriptions but only one value. The number of factories follows the descriptions, and
    // the second one must stay empty without asking for value 1, which would read past the end of
    // the vector.
    infos.SetSize(2, false);
    CCurves curves;
    curves.curves.push_back(std::make_unique<CConstantFunction>(3.0f));
    System::CCriticalSection lock;
    TConstMTCaptureObjectFactories<const IFunction&, IConstCurveInfo> factories(infos, curves,
                                                                                lock);
    std::unique_ptr<IFunction> first(factories.GetAt(0).CreateValue());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3.0f, first->Evaluate(0.0f));
    EXPECT_EQ(nullptr, factories.GetAt(1).CreateValue());
}

TEST(TMTCaptureObjectFactory, TextSetValueCopiesOnChangeButAlwaysNotifies)
{
    TStringFactory factory;
    CCountingListener outer;
    CCountingListener inner;
    factory.GetValueChangedEventProvider().AddListener(&outer);
    // The outer listener hears the factory itself, the inner one the object that it holds.
    factory.GetHeld().GetValueChangedEventProvider().AddListener(&inner);

    factory.SetValue("abc");
    std::unique_ptr<char[]> copy(factory.CreateValue());
    // The same text again: the factory notifies a second time, but the held object does not
    // change, so the counts are 2 and 1. The "xyz" and null set below bring the outer count to 4.
    factory.SetValue("abc");
    EXPECT_EQ(2, outer.count);
    EXPECT_EQ(1, inner.count);
    factory.SetValue("xyz");
    // The copy was made while "abc" was held and belongs to the test, so the replacement does not
    // reach it.
    EXPECT_STREQ("abc", copy.get());
    factory.SetValue(nullptr);
    EXPECT_EQ(nullptr, factory.CreateValue());
    EXPECT_EQ(4, outer.count);

    factory.GetValueChangedEventProvider().RemoveListener(&outer);
    factory.GetHeld().GetValueChangedEventProvider().RemoveListener(&inner);
}

TEST(TMTCaptureObjectFactory, CurveSetValueAlwaysReplacesAndEarlierCopiesStay)
{
    TMTCaptureObjectFactory<const IFunction&, IConstCurveInfo> factory;
    CCountingListener listener;
    factory.GetValueChangedEventProvider().AddListener(&listener);
    const CConstantFunction one(1.0f);
    factory.SetValue(one);
    std::unique_ptr<IFunction> early(factory.CreateValue());
    // Curves are not compared as texts are: setting the same one again counts as a new value and
    // notifies again.
    factory.SetValue(one);
    EXPECT_EQ(2, listener.count);
    // The argument is a temporary that is gone after this statement, so the factory has to keep a
    // copy of it.
    factory.SetValue(CConstantFunction(2.0f));
    EXPECT_EQ(1.0f, early->Evaluate(0.0f));
    factory.GetValueChangedEventProvider().RemoveListener(&listener);
}

TEST(TMTCaptureObjectFactory, UsesTheSharedLockForEachCopyOnly)
{
    TStringFactory factory;
    // No lock has been set yet, and locking, setting and copying must all work without one.
    factory.Lock();
    factory.Unlock();
    factory.SetValue("a");
    std::unique_ptr<char[]>(factory.CreateValue());

    CCountingLock lock;
    factory.SetLock(&lock);
    factory.SetValue("b");
    std::unique_ptr<char[]> copy(factory.CreateValue());
    factory.Lock();
    factory.Unlock();
    // SetValue, CreateValue and the explicit Lock take it once each, which makes 3. Equal counts
    // show that it was released each time.
    EXPECT_EQ(3, lock.locks);
    EXPECT_EQ(3, lock.unlocks);
}

TEST(TMTCaptureObjectFactory, CaptureEventsFireOncePerChange)
{
    TStringFactory factory;
    CCountingListener begin;
    CCountingListener end;
    factory.GetBeginCaptureEventProvider().AddListener(&begin);
    factory.GetEndCaptureEventProvider().AddListener(&end);
    // Ending a capture that was never begun does nothing and notifies nobody.
    factory.EndCapture();
    EXPECT_EQ(0, end.count);
    factory.BeginCapture();
    // Captures do not nest: the second begin is silent, and a single EndCapture below releases the
    // factory.
    factory.BeginCapture();
    EXPECT_TRUE(factory.IsCaptured());
    EXPECT_EQ(1, begin.count);
    factory.EndCapture();
    EXPECT_FALSE(factory.IsCaptured());
    EXPECT_EQ(1, end.count);
    factory.GetBeginCaptureEventProvider().RemoveListener(&begin);
    factory.GetEndCaptureEventProvider().RemoveListener(&end);
}

// Readers on other threads copy while the writer replaces: every copy is one whole value.
TEST(TMTCaptureObjectFactory, ReadersOnOtherThreadsAlwaysGetAWholeValue)
{
    TStringInfos infos;
    infos.SetSize(1, false);
    // The two texts differ in both length and letter, so a copy that is cut short or mixed matches
    // neither of them.
    CTexts values({"aaaaaaaa"});
    System::CCriticalSection lock;
    TConstMTCaptureObjectFactories<const char*, IConstStringInfo> factories(infos, values, lock);
    // The writer needs the factory in its mutable form, while the copies below are taken through
    // the collection's GetAt.
    TStringFactory& factory = factories.GetFactory(0);

    std::thread writer(
        [&factory]
        {
            for (int i = 0; i < 2000; ++i)
                factory.SetValue(i % 2 == 0 ? "bbbbbbbbbbbbbbbb" : "aaaaaaaa");
        });
    bool whole = true;
    for (int i = 0; i < 2000; ++i)
    {
        std::unique_ptr<char[]> copy(factories.GetAt(0).CreateValue());
        // The pointer cannot be null here: the factory has a text from the start, and the writer
        // never sets null.
        const std::string text(copy.get());
        whole = whole && (text == "aaaaaaaa" || text == "bbbbbbbbbbbbbbbb");
    }
    writer.join();
    // Checked only after the join, because a std::thread destroyed while still joinable ends the
    // program.
    EXPECT_TRUE(whole);
}
