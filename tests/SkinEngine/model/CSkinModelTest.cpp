/*
 * Exercises CSkinModel from the caller's side: register objects under string identifiers, then
 * check what its dictionaries offer, what reaches the message log, and when objects are
 * disconnected or deleted. The two integers that end many registration calls are a bit mask of
 * what to publish and a flag that hands ownership to the model. Fakes write their lifetime events
 * to a shared journal, so a test can compare the order of disconnects and deletions as one list.
 * Lookups go through FindDynamicObject, which asks for a facet by type, so a hit depends on both
 * the identifier and the kind of object.
 */
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "core/Core/IRefreshTime.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/CoreUtilities/TDestroyAdapter.h"
#include "datamodel/Objects/CAction.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "datamodel/Objects/CConstCaptureString.h"
#include "tests/SkinEngine/model/ModelFakes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using namespace Orvex::SkinEngine;
using namespace Orvex::SkinEngine::Tests;
using Orvex::CoreUtilities::CMemMessageLog;
using Orvex::DataModel::Objects::CAction;
using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::CConstCaptureString;
using Orvex::DataModel::Objects::IConstParamInfo;

// These fakes take a label and a journal. Their events arrive there as "label:event", for instance
// "owned:destroyed" or "wrapper:disconnect", so labels must differ within a test to tell objects
// apart.
typedef TFake<CCaptureParam, TParamObject> CParam;
typedef TFake<CCaptureParam, TConstParamWrapper> CConstParamWrapper;
typedef TFake<CCaptureParam, TConstParamProxy> CConstParamProxy;
typedef TFake<CCaptureParam, TConstParamTimerProxy> CConstParamTimerProxy;

// Collects the identifiers into a set, so comparisons ask which names are published and say
// nothing about the order in which the dictionary yields them.
std::set<std::string> Identifiers(const ISkinDynamicObjectsDictionary& dictionary)
{
    std::set<std::string> ids;
    std::unique_ptr<Orvex::Containers::IConstValueIterator<const char*>> walk(
        dictionary.CreateIdsIterator());
    for (walk->First(); !walk->IsDone(); walk->Next())
    {
        // The characters are copied into a std::string, so the result stays usable after the
        // dictionary changes.
        ids.insert(walk->GetCurrent());
    }
    return ids;
}

class CSkinModelTest : public ::testing::Test
{
protected:
    // The objects a test registers without ownership outlive the model.
    TJournal journal;
    CCaptureParam gain;
    CMemMessageLog log;
    // Declared last because members are destroyed in reverse order: the model goes while the log,
    // gain and the journal still exist. Moved further up, it would be left holding a pointer to a
    // dead log.
    CSkinModel model{nullptr, nullptr, &log};
};

TEST_F(CSkinModelTest, NewModelIsDisabledUnnamedAndOffersPlaceholders)
{
    EXPECT_STREQ("", model.GetName());
    EXPECT_FALSE(model.IsEnabled());
    model.SetName("main");
    EXPECT_STREQ("main", model.GetName());
    // A null name is accepted and reads back as an empty string, so GetName can be compared as
    // text afterwards.
    model.SetName(nullptr);
    EXPECT_STREQ("", model.GetName());

    // The defaults are real objects that can stand in for a failed lookup: a caller can read a
    // name, unit and value from them without a null check.
    const IConstParamInfo& param = model.GetDefaultParam().GetInfo();
    EXPECT_STREQ("?", param.GetName());
    EXPECT_STREQ("?", param.GetUnit());
    EXPECT_STREQ("Parameter not found", param.GetComment());
    EXPECT_EQ(IConstParamInfo::TypeFloat, param.GetType());
    EXPECT_EQ(0.0f, model.GetDefaultParam().GetValue());
    EXPECT_STREQ("Curve not found", model.GetDefaultCurve().GetInfo().GetComment());
    EXPECT_STREQ("?", model.GetDefaultCurve().GetInfo().GetXParamInfo().GetName());
    EXPECT_STREQ("Surface not found", model.GetDefaultSurface().GetInfo().GetComment());
    EXPECT_STREQ("?", model.GetDefaultSurface().GetInfo().GetZParamInfo().GetUnit());
    EXPECT_STREQ("?", model.GetDefaultString().GetValue());
    EXPECT_STREQ("String not found", model.GetDefaultString().GetInfo().GetComment());
    EXPECT_STREQ("Action not found", model.GetDefaultAction().GetInfo().GetComment());
    // Nothing is compared here; the placeholder action only has to survive being executed.
    model.GetDefaultAction().Execute();
}

// Each bit adds one identifier: 1 the object itself, 2 ".info", 4 ".default", 8 ".min" and 16
// ".max". The bits combine freely, so 1 | 8 gives "p" and "p.min", and 31 (1+2+4+8+16) gives all
// five.
TEST_F(CSkinModelTest, ExposureBitsSelectWhatAParameterRegistrationPublishes)
{
    struct CCase
    {
        int exposure;
        std::set<std::string> published;
    };
    const CCase cases[] = {
        {0, {}},
        {1, {"p"}},
        {2, {"p.info"}},
        {4, {"p.default"}},
        {8, {"p.min"}},
        {16, {"p.max"}},
        {1 | 8, {"p", "p.min"}},
        {31, {"p", "p.info", "p.default", "p.min", "p.max"}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.exposure);
        // A fresh model per case, since "p" would already be taken in a shared one and the
        // registration would be refused.
        CSkinModel local(nullptr, nullptr, &log);
        // Mask 0 publishes nothing yet still counts as success.
        EXPECT_TRUE(local.AddConstParam("p", &gain, c.exposure, 0));
        EXPECT_EQ(c.published, Identifiers(local.GetObjects()));
    }
    // The cases share this log, and a refused identifier would add an entry, so zero shows that no
    // derived name collided.
    EXPECT_EQ(0, log.GetEntriesCount());
}

// Ownership passes to the model even when the mask is 0. With nothing published there is no reason
// to keep the object, so it is deleted before the call returns and the caller must not touch it
// again.
TEST_F(CSkinModelTest, OwnedObjectWithoutExposureIsDeletedAtOnce)
{
    auto* owned = new CParam("owned", &journal);
    EXPECT_TRUE(model.AddParam("p", owned, 0, 1));
    EXPECT_EQ(TJournal{"owned:destroyed"}, journal);
    EXPECT_TRUE(Identifiers(model.GetObjects()).empty());

    EXPECT_TRUE(model.AddParam("q", &gain, 0, 0));
    EXPECT_TRUE(Identifiers(model.GetObjects()).empty());
    // Writes to gain after the call: an unowned object must be left alive when the mask is 0.
    gain.SetValue(0.0f);

    // No object, nothing to publish.
    EXPECT_FALSE(model.AddParam("r", nullptr, 7, 1));
    EXPECT_FALSE(model.AddConstString("s", nullptr, 7, 1));
    EXPECT_TRUE(Identifiers(model.GetObjects()).empty());
}

TEST_F(CSkinModelTest, PublishedObjectsOfferTheFacetsOfTheirKind)
{
    CCaptureString text;
    CConstCaptureString constText("fixed");
    CCaptureCurve curve;
    CConstParamTimerProxy proxy("proxy", &journal);
    ASSERT_TRUE(model.AddParam("gain", &gain, 3, 0));
    // Bit 2 is set for the strings as well, but it adds no identifier for them, and the calls
    // still succeed.
    ASSERT_TRUE(model.AddString("text", &text, 3, 0));
    ASSERT_TRUE(model.AddConstString("fixed", &constText, 7, 0));
    ASSERT_TRUE(model.AddCurve("curve", &curve, 3, 0));
    ASSERT_TRUE(model.AddConstTimerProxyParam("meter", &proxy, 1, 0));
    const ISkinDynamicObjectsDictionary& objects = model.GetObjects();

    // The casts select the base subobject whose address the lookup returns. A writable parameter
    // answers to both the writable and the constant type under the same identifier.
    EXPECT_EQ(static_cast<TParamObject*>(&gain),
              FindDynamicObject<TParamObject>(objects, "gain", true));
    EXPECT_EQ(static_cast<TConstParamObject*>(&gain),
              FindDynamicObject<TConstParamObject>(objects, "gain", true));
    EXPECT_EQ(&gain.GetInfo(), FindDynamicObject<IConstParamInfo>(objects, "gain.info", true));
    EXPECT_EQ(&curve.GetInfo().GetXParamInfo(),
              FindDynamicObject<IConstParamInfo>(objects, "curve.x_info", true));
    EXPECT_EQ(&curve.GetInfo().GetYParamInfo(),
              FindDynamicObject<IConstParamInfo>(objects, "curve.y_info", true));
    EXPECT_EQ(static_cast<TStringObject*>(&text),
              FindDynamicObject<TStringObject>(objects, "text", true));
    EXPECT_EQ(static_cast<TConstStringObject*>(&constText),
              FindDynamicObject<TConstStringObject>(objects, "fixed", true));
    EXPECT_EQ(0, log.GetEntriesCount());
    // Both identifiers exist, but a constant string has no writable facet and a timer proxy is no
    // writable parameter. Each miss returns null and adds one log entry, hence 2 below.
    EXPECT_EQ(nullptr, FindDynamicObject<TStringObject>(objects, "fixed", true));
    EXPECT_EQ(nullptr, FindDynamicObject<TParamObject>(objects, "meter", true));
    EXPECT_EQ(2, log.GetEntriesCount());

    // Strings have no descriptions; a timer proxy also offers its period.
    EXPECT_EQ(std::set<std::string>({"gain", "gain.info", "text", "fixed", "curve", "curve.x_info",
                                     "curve.y_info", "meter"}),
              Identifiers(objects));
    // The period facet must lead to the registered proxy itself, so 40 written through it shows up
    // in the proxy's own field.
    auto* period = GetFacetMember<Orvex::Core::IRefreshTime>(*objects.Find("meter"));
    ASSERT_NE(nullptr, period);
    period->SetRefreshTime(40);
    EXPECT_EQ(40, proxy.refreshTime);
    EXPECT_NE(nullptr,
              GetFacetMember<Orvex::Core::IValueChangedEventProvider>(*objects.Find("meter")));
}

TEST_F(CSkinModelTest, SurfaceDescriptionsArePublishedInAxisOrder)
{
    CCaptureSurface surface;
    // Mask 2 without 1 publishes the three axis descriptions but not "s" itself.
    ASSERT_TRUE(model.AddConstSurface("s", &surface, 2, 0));
    EXPECT_EQ(std::set<std::string>({"s.x_info", "s.y_info", "s.z_info"}),
              Identifiers(model.GetObjects()));
    EXPECT_EQ(&surface.GetInfo().GetZParamInfo(),
              FindDynamicObject<IConstParamInfo>(model.GetObjects(), "s.z_info", true));

    // A taken ".y_info" stops the chain: no ".z_info" for the second surface.
    CCaptureSurface other;
    CCaptureParam blocker;
    ASSERT_TRUE(model.AddConstParam("t.y_info", &blocker, 1, 0));
    // Mask 3 asks for "t" and its descriptions. "t" and "t.x_info" go in, "t.y_info" is refused,
    // and the call returns false without taking back the first two. A false result therefore does
    // not mean that nothing was published.
    EXPECT_FALSE(model.AddConstSurface("t", &other, 3, 0));
    const std::set<std::string> ids = Identifiers(model.GetObjects());
    EXPECT_EQ(1u, ids.count("t"));
    EXPECT_EQ(1u, ids.count("t.x_info"));
    EXPECT_EQ(0u, ids.count("t.z_info"));
}

TEST_F(CSkinModelTest, TakenIdentifierFailsKeepsTheFirstAndStillOwnsTheSecond)
{
    auto* first = new CParam("first", &journal);
    auto* second = new CParam("second", &journal);
    ASSERT_TRUE(model.AddParam("p", first, 3, 1));

    // The call fails, yet the model has taken ownership of second. The caller must not delete it,
    // or Clear would delete it again.
    EXPECT_FALSE(model.AddParam("p", second, 3, 1));

    EXPECT_EQ(static_cast<TParamObject*>(first),
              FindDynamicObject<TParamObject>(model.GetObjects(), "p", true));
    // Only the object itself was refused: the descriptions were not tried again.
    ASSERT_EQ(1, log.GetEntriesCount());
    EXPECT_STREQ("'p' : this object identifier already exists, use another identifier.",
                 log.GetEntry(0)->text.GetString());
    // The refused object is kept until Clear rather than deleted on the spot, unlike an owned
    // object registered with mask 0.
    EXPECT_TRUE(journal.empty());
    model.Clear();
    EXPECT_EQ(TJournal({"second:destroyed", "first:destroyed"}), journal);
}

// Ownership is one sequence across all kinds of registration. Added as a, link, adapted, b, the
// objects are deleted as b, adapted, link, a.
TEST_F(CSkinModelTest, OwnedObjectsAreDeletedNewestFirst)
{
    model.AddParam("a", new CParam("a", &journal), 1, 1);
    model.AddConnection(new CFakeConnection("link", &journal), 1);
    // Takes an object that has no identifier; the adapter deletes the wrapped parameter when the
    // model deletes the adapter.
    model.AddOwnedObject(
        new Orvex::CoreUtilities::TDestroyAdapter<CParam>(new CParam("adapted", &journal)));
    // Mask 16 publishes only "b.max", not "b". That is still something published, so b has to live
    // until Clear.
    model.AddConstParam("b", new CParam("b", &journal), 16, 1);

    model.Clear();

    // The derived ".max" wrapper of b goes before b; the link is disconnected before anything is
    // deleted.
    EXPECT_EQ(TJournal({"link:disconnect", "b:destroyed", "adapted:destroyed", "link:destroyed",
                        "a:destroyed"}),
              journal);
    EXPECT_TRUE(Identifiers(model.GetObjects()).empty());
}

// Registration alternates between the two kinds (wrapper, first, other, second), but disconnecting
// goes by kind: both disconnectables in their order of registration, then both connections in
// theirs.
TEST_F(CSkinModelTest, DisconnectAllCutsDisconnectablesThenConnectionsOnce)
{
    CConstParamWrapper wrapper("wrapper", &journal);
    CConstParamWrapper disconnectable("other", &journal);
    CFakeConnection first("first", &journal);
    CFakeConnection second("second", &journal);
    CFakeCollection collection;
    ASSERT_TRUE(model.AddDisconnectableConstParam("w", &wrapper, 1, 0));
    model.AddConnection(&first, 0);
    // Joins the disconnect list without an identifier, which is why only "w" and "c" are in the
    // dictionary at the end. The call on wrapper above does both.
    model.AddDisconnectable(&disconnectable, 0);
    model.AddConnection(&second, 0);
    // A borrowed collection is disconnected too.
    ASSERT_TRUE(model.AddConstCollection("c", &collection, 0));
    model.SetEnabled(true);

    model.DisconnectAll();

    EXPECT_FALSE(model.IsEnabled());
    EXPECT_EQ(TJournal({"wrapper:disconnect", "other:disconnect", "first:disconnect",
                        "second:disconnect"}),
              journal);
    EXPECT_EQ(1, collection.disconnects);
    // A second call must reach nobody: the journal stays at four entries and the collection at one
    // disconnect.
    model.DisconnectAll();
    EXPECT_EQ(4u, journal.size());
    EXPECT_EQ(1, collection.disconnects);
    // The dictionaries stay.
    EXPECT_EQ(std::set<std::string>({"w", "c"}), Identifiers(model.GetObjects()));
}

// Mask 0 keeps an object out of the model's internal lists as well as out of the dictionary.
// Neither setting a state nor disconnecting may reach it, so the journal stays empty.
TEST_F(CSkinModelTest, UnexposedRegistrationsJoinNoList)
{
    CConstParamWrapper wrapper("wrapper", &journal);
    CConstParamProxy proxy("proxy", &journal);
    ASSERT_TRUE(model.AddDisconnectableConstParam("w", &wrapper, 0, 0));
    ASSERT_TRUE(model.AddTrackedConstParam("t", &proxy, 0, 0));

    CSkinModel::CState state;
    model.SetState(state);
    model.DisconnectAll();

    EXPECT_TRUE(journal.empty());
}

TEST_F(CSkinModelTest, CollectionsAndActionsAreAlwaysPublished)
{
    CFakeCollection writable;
    CFakeCollection readOnly;
    CAction action(nullptr, 0);
    // Collections and actions take no mask; the last argument is the ownership flag.
    ASSERT_TRUE(model.AddCollection("rows", &writable, 0));
    ASSERT_TRUE(model.AddConstCollection("cols", &readOnly, 0));
    ASSERT_TRUE(model.AddAction("go", &action, 0));
    const ISkinDynamicObjectsDictionary& objects = model.GetObjects();

    EXPECT_EQ(static_cast<Orvex::DataModel::ICollection*>(&writable),
              FindDynamicObject<Orvex::DataModel::ICollection>(objects, "rows", true));
    EXPECT_EQ(static_cast<Orvex::DataModel::IConstCollection*>(&writable),
              FindDynamicObject<Orvex::DataModel::IConstCollection>(objects, "rows", true));
    // Both collections are of the same class, so it is the registration call that decides the
    // facets: AddConstCollection offers the reading type alone, while AddCollection offers both.
    EXPECT_NE(nullptr,
              FindDynamicObject<Orvex::DataModel::IConstCollection>(objects, "cols", true));
    EXPECT_EQ(nullptr, FindDynamicObject<Orvex::DataModel::ICollection>(objects, "cols", false));
    EXPECT_EQ(static_cast<Orvex::DataModel::Objects::IConstAction*>(&action),
              FindDynamicObject<Orvex::DataModel::Objects::IConstAction>(objects, "go", true));
    EXPECT_EQ(std::set<std::string>({"rows", "cols", "go"}), Identifiers(objects));
    // The collections go before the model: it must forget them first.
    model.Clear();
}

TEST_F(CSkinModelTest, SetEnabledNotifiesOnlyChanges)
{
    CCounter changes;
    model.GetEnableChangedEventProvider().AddListener(&changes);
    // A new model is already disabled, so this changes nothing. Of the four calls only the second
    // and the last flip the state, giving a count of 2.
    model.SetEnabled(false);
    model.SetEnabled(true);
    model.SetEnabled(true);
    model.SetEnabled(false);
    EXPECT_EQ(2, changes.count);
    // The counter is local and the fixture's model outlives it, so it must be unregistered before
    // the test returns.
    model.GetEnableChangedEventProvider().RemoveListener(&changes);
}

TEST_F(CSkinModelTest, ExposedAndPersistentObjectsAreBorrowedFromTheDictionaryOfAllObjects)
{
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, 0));

    EXPECT_TRUE(model.ExposeObject("gain"));
    // An identifier can be exposed once; a repeat and an unknown name both return false.
    // MakePersistent behaves alike, even when the repeat passes a different flag. None of these
    // failures is logged.
    EXPECT_FALSE(model.ExposeObject("gain"));
    EXPECT_FALSE(model.ExposeObject("nope"));
    EXPECT_TRUE(model.MakePersistent("gain", false));
    EXPECT_FALSE(model.MakePersistent("gain", true));
    EXPECT_FALSE(model.MakePersistent("nope", true));
    // The same pointer comes back from all three dictionaries: exposing or persisting shares the
    // existing entry and makes no second one.
    EXPECT_EQ(model.GetObjects().Find("gain"), model.GetExposedObjects().Find("gain"));
    EXPECT_EQ(model.GetObjects().Find("gain"), model.GetPersistentObjects().Find("gain"));
    EXPECT_EQ(0, log.GetEntriesCount());

    // Only the dictionary of all objects has a log.
    EXPECT_EQ(nullptr, FindDynamicObject<TParamObject>(model.GetExposedObjects(), "nope", true));
    EXPECT_EQ(nullptr, FindDynamicObject<TParamObject>(model.GetPersistentObjects(), "nope", true));
    EXPECT_EQ(0, log.GetEntriesCount());
    EXPECT_EQ(nullptr, FindDynamicObject<TParamObject>(model.GetObjects(), "nope", true));
    EXPECT_EQ(1, log.GetEntriesCount());

    // SetMessageLog returns the log it replaces. With none set, the duplicate below is still
    // refused but leaves the count at 1.
    EXPECT_EQ(&log, model.SetMessageLog(nullptr));
    EXPECT_FALSE(model.AddParam("gain", &gain, 1, 0));
    EXPECT_EQ(1, log.GetEntriesCount());
    EXPECT_EQ(nullptr, model.SetMessageLog(&log));
}

TEST_F(CSkinModelTest, RemovedObjectIsForgottenEverywhereAndNoLongerHeard)
{
    CCounter persistentChanges;
    model.GetPersistentChangedEventProvider().AddListener(&persistentChanges);
    // Sets the maximum before 1 and 2 are written, so both values lie below it.
    gain.GetInfo().SetMax(10.0f);
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, 0));
    ASSERT_TRUE(model.MakePersistent("gain", true));
    ASSERT_TRUE(model.ExposeObject("gain"));
    // A value change on a persistent object, made with the flag true, is passed on to the model's
    // own listeners.
    gain.SetValue(1.0f);
    ASSERT_EQ(1, persistentChanges.count);

    // Removing an unknown identifier is harmless and must not disturb "gain".
    model.RemoveObject("absent");
    model.RemoveObject("gain");

    EXPECT_EQ(nullptr, model.GetObjects().Find("gain"));
    EXPECT_EQ(nullptr, model.GetExposedObjects().Find("gain"));
    EXPECT_EQ(nullptr, model.GetPersistentObjects().Find("gain"));
    // gain is not owned and lives on after removal, so the model has to stop listening to it. The
    // count staying at 1 shows that this change is no longer passed on.
    gain.SetValue(2.0f);
    EXPECT_EQ(1, persistentChanges.count);
    model.GetPersistentChangedEventProvider().RemoveListener(&persistentChanges);
}

TEST_F(CSkinModelTest, ClearedModelKeepsItsNameAndExposureAndTakesNewObjects)
{
    model.SetName("main");
    // The exposure entry is set by name before any such object exists. It belongs to the model's
    // settings, like the name, and so outlasts Clear.
    model.GetExposure().AddExposure("gain");
    ASSERT_TRUE(model.AddParam("gain", new CParam("gain", &journal), 1, 1));
    model.SetEnabled(true);

    model.Clear();

    EXPECT_FALSE(model.IsEnabled());
    EXPECT_STREQ("main", model.GetName());
    EXPECT_EQ(1, model.GetExposure().GetParamExposure("gain"));
    EXPECT_EQ(TJournal{"gain:destroyed"}, journal);
    // The identifier is free again after Clear; were the old entry still there, this call would
    // return false as for any duplicate.
    EXPECT_TRUE(model.AddParam("gain", &gain, 1, 0));
}

} // namespace
