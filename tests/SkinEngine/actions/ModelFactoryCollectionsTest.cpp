#include "tests/SkinEngine/links/ModelFactoryFixture.h"

#include <gmock/gmock.h>

#include "SkinEngine/CSkinCollection.h"

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

typedef CModelFactoryFixture CollectionElements;

const char* const itemContent = "<PARAM id='$item_id$.gain' max='10'/>";

TEST_F(CollectionElements, InitialCountIsRaisedToMinimumThenLoweredToMaximum)
{
    const struct
    {
        const char* attributes;
        int count;
    } cases[] = {
        {"", 0},
        {"count='4'", 4},
        {"count='3' min_count='5'", 5},
        {"count='3' min_count='5' max_count='2'", 2},
        {"count='9' max_count='2'", 2},
        {"count='many'", 0},
    };
    for (const auto& c : cases)
    {
        CModelRig rig;
        ASSERT_TRUE(rig.Parse(std::string("<COLLECTION id='coll' ") + c.attributes + ">" +
                              itemContent + "</COLLECTION>"))
            << c.attributes;
        DataModel::ICollection* collection = rig.Find<DataModel::ICollection>("coll");
        ASSERT_NE(collection, nullptr);
        EXPECT_EQ(collection->GetCount(), c.count) << c.attributes;
        const std::string last = "coll[" + std::to_string(c.count - 1) + "].gain";
        const std::string beyond = "coll[" + std::to_string(c.count) + "].gain";
        if (c.count > 0)
        {
            EXPECT_NE(rig.Find<TParamObject>(last.c_str()), nullptr) << c.attributes;
        }
        EXPECT_EQ(rig.Find<TParamObject>(beyond.c_str()), nullptr) << c.attributes;
    }
}

TEST_F(CollectionElements, CountParameterReadsAndSetsTheCount)
{
    ASSERT_TRUE(Parse(std::string("<COLLECTION id='coll' count='2' min_count='1' "
                                  "max_count='6'>") +
                      itemContent + "</COLLECTION>"));
    TParamObject& count = Param("coll.count");
    EXPECT_EQ(count.GetInfo().GetType(), 1);
    EXPECT_FLOAT_EQ(count.GetInfo().GetMin(), 1.0f);
    EXPECT_FLOAT_EQ(count.GetInfo().GetMax(), 6.0f);
    EXPECT_FLOAT_EQ(count.GetInfo().GetDefault(), 2.0f);
    EXPECT_FLOAT_EQ(count.GetValue(), 2.0f);
    count.SetValue(3.0f);
    EXPECT_EQ(Find<DataModel::ICollection>("coll")->GetCount(), 3);
    EXPECT_NE(Find<TParamObject>("coll[2].gain"), nullptr);
    Find<DataModel::ICollection>("coll")->SetCount(1);
    EXPECT_FLOAT_EQ(count.GetValue(), 1.0f);
    EXPECT_EQ(Find<TParamObject>("coll[1].gain"), nullptr);
}

TEST_F(CollectionElements, ItemIdNameAndEmptyIdentifier)
{
    ASSERT_TRUE(Parse("<COLLECTION id='' count='1' item_name='it'>"
                      "<PARAM id='$it$.g'/></COLLECTION>"
                      "<COLLECTION id='named' count='1' item_name='it'>"
                      "<PARAM id='$it$.g'/></COLLECTION>"));
    EXPECT_NE(Find<TParamObject>("[0].g"), nullptr);
    EXPECT_NE(Find<TParamObject>("named[0].g"), nullptr);
    EXPECT_EQ(Find<DataModel::IConstCollection>(""), nullptr);
    EXPECT_EQ(Find<TConstParamObject>(".count"), nullptr) << "no count without an identifier";
    EXPECT_NE(Find<TParamObject>("named.count"), nullptr);
}

TEST_F(CollectionElements, PersistentCollectionJoinsThePersistentObjects)
{
    ASSERT_TRUE(Parse("<COLLECTION id='coll' persistent='true' exposed='true'/>"));
    EXPECT_NE(model.GetPersistentObjects().Find("coll"), nullptr);
    EXPECT_NE(model.GetExposedObjects().Find("coll"), nullptr);
}

TEST_F(CollectionElements, ForEachFollowsItsSourcesWithReadOnlyCount)
{
    ASSERT_TRUE(Parse("<COLLECTION id='a' count='2'/><COLLECTION id='b' count='3'/>"
                      "<FOREACH id='f' collection_id='a;b'>"
                      "<STRING id='$item_id$.name' default='$a_item_id$+$b_item_id$'/>"
                      "</FOREACH>"));
    EXPECT_EQ(Find<TParamObject>("f.count"), nullptr) << "read-only";
    TConstParamObject* count = Find<TConstParamObject>("f.count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetInfo().GetType(), 1);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMax(), static_cast<float>(CSkinCollectionBase::MaxCount))
        << "a FOREACH never has more items than a collection may build";
    EXPECT_FLOAT_EQ(count->GetValue(), 2.0f);
    ASSERT_NE(Find<TStringObject>("f[1].name"), nullptr);
    EXPECT_STREQ(Find<TStringObject>("f[1].name")->GetValue(), "a[1]+b[1]");
    Find<DataModel::ICollection>("a")->SetCount(3);
    EXPECT_FLOAT_EQ(count->GetValue(), 3.0f);
    EXPECT_NE(Find<TStringObject>("f[2].name"), nullptr);
}

TEST_F(CollectionElements, ForEachWithoutIdentifierStillFollowsItsSource)
{
    ASSERT_TRUE(Parse("<COLLECTION id='a' count='2'/>"
                      "<FOREACH collection_id='a'><PARAM id='$a_item_id$.extra'/></FOREACH>"));
    EXPECT_NE(Find<TParamObject>("a[1].extra"), nullptr);
    Find<DataModel::ICollection>("a")->SetCount(1);
    EXPECT_EQ(Find<TParamObject>("a[1].extra"), nullptr);
}

TEST_F(CollectionElements, MissingIdentifiersFailAndDropTheContent)
{
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {"<COLLECTION count='2'><PARAM id='$item_id$.g'/></COLLECTION>",
         "Cannot create collection, id field is empty."},
        {"<FOREACH id='f'><PARAM id='$item_id$.g'/></FOREACH>",
         "Cannot create \"foreach\" collection, collection_id field is empty."},
    };
    for (const auto& c : cases)
    {
        CModelRig rig;
        EXPECT_FALSE(rig.Parse(c.element)) << c.element;
        EXPECT_THAT(rig.Errors(), ElementsAre(c.error, "Fatal error: model parsing failed"))
            << c.element;
        EXPECT_EQ(rig.Find<TParamObject>("[0].g"), nullptr) << c.element;
    }
}

TEST_F(CollectionElements, FailedStartDoesNotHandItsContentToAnEarlierCollection)
{
    EXPECT_FALSE(Parse("<COLLECTION id='first' count='1'/>"
                       "<COLLECTION count='1'><PARAM id='$item_id$.g'/></COLLECTION>"));
    EXPECT_EQ(Find<TParamObject>("first[0].g"), nullptr);
}

TEST_F(CollectionElements, ForEachSourceThatIsNoCollectionFailsInThePreLinking)
{
    EXPECT_FALSE(Parse("<PARAM id='p'/><FOREACH id='f' collection_id='p;none'/>"));
    EXPECT_THAT(Errors(), ElementsAre("p: Unknown read only collection identifier (wrong object "
                                      "type).",
                                      "none: Unknown identifier (object does not exist).",
                                      "Fatal error: model parsing failed"));
}

TEST_F(CollectionElements, PreParseRecordsWildcardItemIdentifiers)
{
    const std::string path = folder.Write(
        "model.xml", "<MODEL>"
                     "<COLLECTION id='coll'><PARAM_LINK from='$item_id$.x' to='g'/></COLLECTION>"
                     "<FOREACH collection_id='a;b' item_name='it'>"
                     "<PARAM_LINK from='$a_it$.x' to='$b_it$.y'/></FOREACH>"
                     "</MODEL>");
    ASSERT_TRUE(factory.PreParseModel(path.c_str()));
    ISkinModelExposure& exposure = model.GetExposure();
    EXPECT_NE(exposure.GetParamExposure("coll[7].x"), 0);
    EXPECT_NE(exposure.GetParamExposure("g"), 0);
    EXPECT_NE(exposure.GetParamExposure("a[0].x"), 0);
    EXPECT_NE(exposure.GetParamExposure("b[12].y"), 0);
    EXPECT_EQ(exposure.GetParamExposure("coll.x"), 0);
    EXPECT_EQ(exposure.GetParamExposure("h"), 0);
}

TEST_F(CollectionElements, NestedCollectionsNameTheirItemsInsideTheOuterItem)
{
    ASSERT_TRUE(Parse("<PARAM id='g' max='10'/>"
                      "<COLLECTION id='outer' count='2'>"
                      "<COLLECTION id='$item_id$.inner' count='3' item_name='inner_id'>"
                      "<PARAM id='$inner_id$.x' max='10'/>"
                      "<PARAM_LINK from='$inner_id$.x' to='g'/>"
                      "</COLLECTION></COLLECTION>",
                      true));
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_NE(model.GetExposure().GetParamExposure("outer[1].inner[2].x"), 0);
    Param("outer[1].inner[2].x").SetValue(5.0f);
    EXPECT_FLOAT_EQ(Param("g").GetValue(), 5.0f);
    EXPECT_EQ(Find<TParamObject>("outer[1].inner[3].x"), nullptr);
}

TEST_F(CollectionElements, ItemsCreateOnlyWhatIsReferencedAndLinkToTheParentModel)
{
    ASSERT_TRUE(Parse("<PARAM id='out' max='10'/>"
                      "<COLLECTION id='coll' count='2'>"
                      "<PARAM id='$item_id$.gain' max='10'/><PARAM id='$item_id$.unused'/>"
                      "<PARAM_LINK from='$item_id$.gain' to='out'/>"
                      "</COLLECTION>",
                      true));
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(Find<TParamObject>("coll[0].unused"), nullptr);
    EXPECT_EQ(Find<TParamObject>("coll.count"), nullptr);
    Param("coll[1].gain").SetValue(3.0f);
    EXPECT_FLOAT_EQ(Param("out").GetValue(), 3.0f);
}

// The FOREACH's id is taken, so it is not among the model's disconnectables by its id; the
// model still disconnects it before it deletes the collection it follows (newest first): the
// address sanitizer reports a FOREACH that heard from, or let go of, a source already deleted.
TEST_F(CollectionElements, ForEachWithATakenIdIsDisconnectedBeforeItsSourceGoes)
{
    Parse("<STRING id='f'/><FOREACH id='f' collection_id='c'>" + std::string(itemContent) +
          "</FOREACH><COLLECTION id='c' count='2'><PARAM id='$item_id$.x'/></COLLECTION>");
    EXPECT_EQ(Find<DataModel::IConstCollection>("f"), nullptr) << "the id stays the string's";
    EXPECT_NE(Find<TStringObject>("f"), nullptr);
    // It follows its source until the model goes.
    EXPECT_NE(Find<TParamObject>("f[1].gain"), nullptr);
    Find<DataModel::ICollection>("c")->SetCount(3);
    EXPECT_NE(Find<TParamObject>("f[2].gain"), nullptr) << "the FOREACH does not follow";
    model.Clear();
    EXPECT_EQ(Find<TParamObject>("f[0].gain"), nullptr);
    EXPECT_EQ(Find<DataModel::ICollection>("c"), nullptr);
}

// A count from the skin, the count parameter or a state is brought into the collection's range
// and the hard bound; the parameter offers that range.
TEST_F(CollectionElements, HugeCountsStopAtTheBound)
{
    ASSERT_TRUE(Parse("<COLLECTION id='c' count='2000000000'/>"
                      "<COLLECTION id='d' count='1' max_count='3'/>"));
    EXPECT_EQ(Find<DataModel::ICollection>("c")->GetCount(), CSkinCollection::MaxCount);
    EXPECT_FLOAT_EQ(Param("c.count").GetInfo().GetMax(),
                    static_cast<float>(CSkinCollection::MaxCount));
    Param("d.count").SetValue(1e9f);
    EXPECT_EQ(Find<DataModel::ICollection>("d")->GetCount(), 3);
    Find<DataModel::ICollection>("d")->SetCount(2147483647);
    EXPECT_EQ(Find<DataModel::ICollection>("d")->GetCount(), 3);
}

// Items of collections inside collections draw from the budget of the parse that made them:
// past it items are left empty instead of multiplying the work, and a destroyed item gives its
// share back.
TEST_F(CollectionElements, NestedCollectionsShareTheParseBudget)
{
    ASSERT_TRUE(Parse("<COLLECTION id='outer' count='1024'>"
                      "<COLLECTION id='$item_id$.inner' count='1024' item_name='inner_id'>"
                      "<PARAM id='$inner_id$.x'/></COLLECTION></COLLECTION>"));
    // Of the million inner items asked for, only what the budget pays for is built, in order:
    // each costs at least its element (today its element and ItemCost).
    int built = 0;
    for (int i = 0; i < 1024; ++i)
    {
        for (int j = 0; j < 1024; ++j)
        {
            const std::string id =
                "outer[" + std::to_string(i) + "].inner[" + std::to_string(j) + "].x";
            if (Find<TParamObject>(id.c_str()) == nullptr)
            {
                break;
            }
            ++built;
        }
    }
    EXPECT_GT(built, 0);
    EXPECT_LE(built, CSkinParser::DefaultExpansionLimit);
    EXPECT_EQ(Find<TParamObject>("outer[1023].inner[1023].x"), nullptr);
    Find<DataModel::ICollection>("outer")->SetCount(1);
    Find<DataModel::ICollection>("outer[0].inner")->SetCount(0);
    Find<DataModel::ICollection>("outer[0].inner")->SetCount(3);
    EXPECT_NE(Find<TParamObject>("outer[0].inner[2].x"), nullptr)
        << "the destroyed items gave their share back";
}

// The attribute text, the skin files and the entity text of all the items at a time are a share
// of the parse's budget, as their elements are: a hundred items that each would stay within a
// parse's bounds are built only as far as the share goes, the rest left empty (the one refused
// partway too: no item is half built), and destroyed items give back what they held. Items
// built after the parse read their files as well.
TEST(CollectionItemShares, ItemsShareTheTextAndFilesOfAParseAndGiveThemBack)
{
    const std::string text = "<PARAM id='$item_id$.g' v='" + std::string(60000, 'x') + "'/>";
    const struct
    {
        const char* name;
        std::string content;
        // Items the share holds.
        int fit;
    } cases[] = {
        {"60 KB of text each", text, int(CSkinLoadBudget::MaxTextBytes / 60000)},
        {"a 3 MB file each", "<INCLUDE file='part.xml'/><PARAM id='$item_id$.g'/>",
         int(CSkinLoadBudget::MaxIncludedBytes / (3 << 20))},
        // Each file reserves about 1 MB of entity text (17 expansions of its 61 KB subset).
        {"a file of 1 MB of entity text each",
         "<INCLUDE file='entities.xml'/><PARAM id='$item_id$.g'/>",
         int(CSkinLoadBudget::MaxEntityCharacters / (1 << 20))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CModelRig rig;
        rig.folder.Write("part.xml", "<NOTHING/><!--" + std::string((3 << 20) - 20, 'z') + "-->");
        rig.folder.Write("entities.xml", "<!DOCTYPE NOTHING [<!ENTITY e \"" +
                                             std::string(60 * 1024, 'e') + "\">]><NOTHING/>");
        ASSERT_TRUE(rig.Parse("<COLLECTION id='coll' count='100'><PARAM id='$item_id$.a'/>" +
                              c.content + "</COLLECTION>"));
        const auto has = [&rig](int item, const char* name)
        {
            const std::string id = "coll[" + std::to_string(item) + "]." + name;
            return rig.Find<TParamObject>(id.c_str()) != nullptr;
        };
        int built = 0;
        while (built < 100 && has(built, "g"))
            ++built;
        for (int item = 0; item < 100; ++item)
            EXPECT_EQ(has(item, "g"), has(item, "a")) << item;
        EXPECT_GE(built, c.fit - 1);
        EXPECT_LE(built, c.fit + 1);
        EXPECT_EQ(rig.Find<TParamObject>("coll[99].g"), nullptr);
        rig.Find<DataModel::ICollection>("coll")->SetCount(0);
        rig.Find<DataModel::ICollection>("coll")->SetCount(3);
        EXPECT_NE(rig.Find<TParamObject>("coll[2].g"), nullptr)
            << "the destroyed items gave their share back";
    }
}

// Whatever an item spends is given back when it goes, histories included: a collection whose
// items each hold a history of 65,536 samples (64 of them fill the skin's bound) is rebuilt 200
// times, and its items are built every time.
TEST(CollectionItemShares, RebuiltItemsGiveBackTheirHistories)
{
    const struct
    {
        const char* name;
        const char* history;
    } cases[] = {
        {"a curve's history", "<SURFACE_FROM_CURVE_OVER_TIME id='$item_id$.h'/>"},
        {"a parameter's history of 65,536 samples",
         "<CURVE_FROM_PARAM_OVER_TIME id='$item_id$.h' duration_ms='3276800'/>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CModelRig rig;
        ASSERT_TRUE(rig.Parse(std::string("<COLLECTION id='coll' count='4'>") + c.history +
                              "<PARAM id='$item_id$.g'/></COLLECTION>"));
        DataModel::ICollection* collection = rig.Find<DataModel::ICollection>("coll");
        ASSERT_NE(collection, nullptr);
        for (int rebuild = 0; rebuild < 200; ++rebuild)
        {
            collection->SetCount(0);
            collection->SetCount(4);
            ASSERT_NE(rig.Find<TParamObject>("coll[3].g"), nullptr) << "rebuilt " << rebuild;
        }
    }
}

// Items build their collections' items inside their own building, one level of the thread's
// stack each: past CSkinLoadBudget::MaxItemNesting levels the items are left empty, and the
// levels above them are whole.
TEST(CollectionItemShares, CollectionsNestOnlySoDeep)
{
    const int levels = CSkinLoadBudget::MaxItemNesting + 8;
    std::string model;
    for (int i = 0; i < levels; ++i)
        model += "<COLLECTION id='" +
                 (i == 0 ? std::string("c") : "$i" + std::to_string(i - 1) + "$.c") +
                 "' item_name='i" + std::to_string(i) + "' count='1'><PARAM id='$i" +
                 std::to_string(i) + "$.p'/>";
    for (int i = 0; i < levels; ++i)
        model += "</COLLECTION>";
    CModelRig rig;
    ASSERT_TRUE(rig.Parse(model));
    std::string id = "c[0]";
    for (int level = 1; level <= levels; ++level)
    {
        EXPECT_EQ(rig.Find<TParamObject>((id + ".p").c_str()) != nullptr,
                  level <= CSkinLoadBudget::MaxItemNesting)
            << level;
        id += ".c[0]";
    }
}

// The items that the parses of one opening build spend from it too: failing skins whose items
// each fill most of a parse's share leave the next skin of the opening only what is left, and
// the last fallback, with an opening budget of its own, builds all of its items.
TEST(CollectionItemShares, ItemsBuiltInOneOpeningSpendFromIt)
{
    // 150 items of one element and the cost of an item each, 19,350 of a parse's 20,000.
    const std::string items = "<COLLECTION id='coll' count='150'><PARAM id='$item_id$.g'/>"
                              "</COLLECTION>";
    const auto built = [](CModelRig& rig)
    {
        int count = 0;
        while (count < 150 &&
               rig.Find<TParamObject>(("coll[" + std::to_string(count) + "].g").c_str()) != nullptr)
            ++count;
        return count;
    };
    CModelRig rig;
    rig.parser.GetBudget().BeginOpening();
    for (const char* failing : {"a", "b"})
    {
        rig.model.Clear();
        const std::string path =
            rig.folder.Write(std::string(failing) + ".xml",
                             "<MODEL>" + items + "<VARIABLE id='x' formula='1+'/></MODEL>");
        EXPECT_FALSE(rig.factory.ParseModel(path.c_str(), false));
        EXPECT_EQ(built(rig), 150) << failing;
    }
    rig.model.Clear();
    const std::string next = rig.folder.Write("next.xml", "<MODEL>" + items + "</MODEL>");
    EXPECT_TRUE(rig.factory.ParseModel(next.c_str(), false));
    const long long left =
        CSkinOpeningBudget::MaxItemElements - 2 * 150 * (CSkinParser::ItemCost + 1);
    EXPECT_LE(built(rig), left / (CSkinParser::ItemCost + 1) + 1);
    EXPECT_GT(built(rig), 0);

    rig.model.Clear();
    rig.parser.GetBudget().BeginLastFallback();
    const std::string last = rig.folder.Write("last.xml", "<MODEL>" + items + "</MODEL>");
    EXPECT_TRUE(rig.factory.ParseModel(last.c_str(), false));
    EXPECT_EQ(built(rig), 150);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
