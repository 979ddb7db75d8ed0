/*
 * Checks which objects of a parent model come and go with the items of a collection. A recorder
 * parses a small skin, its content and parser state go to an item factory, and the collection
 * drives that factory through SetCount and Disconnect. After each change the tests look up indexed
 * identifiers in the parent. The last test exercises the removal helper alone, on two models that
 * share a parameter.
 */
#include "SkinEngine/CSkinModelCollectionItemFactory.h"
#include "SkinEngine/CSkinCollection.h"
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/RemoveModelObjects.h"
#include "tests/SkinEngine/collections/ContentRecorder.h"

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::SkinEngine;
using Orvex::SkinEngine::Tests::CContentRecorder;

namespace
{

// The $item_id$ placeholder is resolved when an item replays the content, so item 1 of "coll"
// yields "coll[1].gain".
const char* const kSkin = "<SKIN><ITEMS>"
                          "<PARAM id=\"$item_id$.gain\" min=\"0\" max=\"1\" default=\"0.25\"/>"
                          "</ITEMS></SKIN>";

bool Has(CSkinModel& model, const char* id)
{
    return model.GetObjects().Find(id) != nullptr;
}

TEST(CSkinModelCollectionItemFactoryTest, ItemsBuildTheirObjectsIntoTheParentAndTakeThemAway)
{
    CSkinModel parent(nullptr, nullptr, nullptr);
    parent.GetExposure().AddExposure("coll[*].gain");
    CContentRecorder recorder(kSkin);
    {
        // The inner scope destroys the collection while the parent is still alive, so the checks
        // after it can see that the items took their objects along.
        CSkinCollection collection("coll");
        collection.SetItemFactory(new CSkinModelCollectionItemFactory(
            &parent, recorder.TakeContent(), recorder.parser.GetPublicState()));
        // Attaching the factory builds nothing; objects appear once the count grows.
        EXPECT_FALSE(Has(parent, "coll[0].gain"));

        collection.SetCount(2);
        TParamObject* gain =
            FindDynamicObject<TParamObject>(parent.GetObjects(), "coll[1].gain", false);
        ASSERT_NE(gain, nullptr);
        EXPECT_FLOAT_EQ(gain->GetValue(), 0.25f);
        EXPECT_TRUE(Has(parent, "coll[0].gain"));
        EXPECT_FALSE(Has(parent, "coll[2].gain"));

        // Shrinking takes items from the end: going from 2 to 1 removes index 1 and leaves index
        // 0.
        collection.SetCount(1);
        EXPECT_TRUE(Has(parent, "coll[0].gain"));
        EXPECT_FALSE(Has(parent, "coll[1].gain"));

        collection.SetCount(3);
        EXPECT_TRUE(Has(parent, "coll[2].gain")) << "a later item is built again";
    }
    EXPECT_FALSE(Has(parent, "coll[0].gain")) << "destroyed items leave the parent";
    EXPECT_FALSE(Has(parent, "coll[2].gain"));
}

TEST(CSkinModelCollectionItemFactoryTest, DisconnectedItemsLeaveTheParentButStay)
{
    CSkinModel parent(nullptr, nullptr, nullptr);
    parent.GetExposure().AddExposure("coll[*].gain");
    CContentRecorder recorder(kSkin);
    CSkinCollection collection("coll");
    // The plain pointer is kept to inspect the items after the disconnection; the test does not
    // delete the factory.
    CSkinModelCollectionItemFactory* factory = new CSkinModelCollectionItemFactory(
        &parent, recorder.TakeContent(), recorder.parser.GetPublicState());
    collection.SetItemFactory(factory);
    collection.SetCount(2);
    collection.Disconnect();
    EXPECT_FALSE(Has(parent, "coll[0].gain"));
    EXPECT_FALSE(Has(parent, "coll[1].gain"));
    EXPECT_EQ(factory->GetCount(), 2);
    EXPECT_NE(factory->GetItem(1), nullptr);
}

TEST(CSkinModelCollectionItemFactoryTest, RemoveModelObjectsTakesOnlyTheOtherModelsIds)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CSkinModel other(nullptr, nullptr, nullptr);
    DataModel::Objects::CCaptureParam a;
    DataModel::Objects::CCaptureParam b;
    ASSERT_TRUE(model.AddParam("a", &a, 1, 0));
    ASSERT_TRUE(model.AddParam("b", &b, 1, 0));
    // Parameter b is registered in both models and a in one, so the removal must take b out of
    // model while other keeps its own entry.
    ASSERT_TRUE(other.AddParam("b", &b, 1, 0));
    RemoveModelObjects(model, other);
    EXPECT_TRUE(Has(model, "a"));
    EXPECT_FALSE(Has(model, "b"));
    EXPECT_TRUE(Has(other, "b"));
}

} // namespace
