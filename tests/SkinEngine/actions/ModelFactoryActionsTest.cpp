/*
 * Parses small models with action elements and lists of persistent or exposed objects, then checks
 * the objects, errors and lists that result. Actions are looked up by id and executed while a
 * CFakeOpener exists, whose record shows which addresses were opened and in what order. A few
 * tests call the factory directly with attributes instead of parsing text.
 */
#include "tests/SkinEngine/links/ModelFactoryFixture.h"

#include "datamodel/Objects/IConstAction.h"
#include "tests/support/CFakeOpener.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

typedef CModelFactoryFixture ActionElements;

TEST_F(ActionElements, QuotedAddressIsConnectedAtOnceAndIdentifierAtLinking)
{
    // The inner quotes around the first argument make it a literal address, while page names a
    // string object. That object is declared after the action using it, so the name can be
    // resolved only once the elements have been read.
    ASSERT_TRUE(Parse("<FUNCTION_INVOKE_ACTION id='site' function='OpenUrl' "
                      "arg_url=\"'https://example.org/a b'\"/>"
                      "<FUNCTION_INVOKE_ACTION id='help' function='OpenUrl' arg_url='page'/>"
                      "<STRING id='page' default='file:///first'/>"));
    EXPECT_THAT(Errors(), IsEmpty());
    OrvexTest::CFakeOpener opener;
    Find<DataModel::Objects::IConstAction>("site")->Execute();
    EXPECT_EQ(opener.Opened(1), std::vector<std::string>{"https://example.org/a b"});
    // The action reads the string when it executes, so the new value is opened and not the
    // default.
    Find<TStringObject>("page")->SetValue("file:///second");
    Find<DataModel::Objects::IConstAction>("help")->Execute();
    EXPECT_EQ(opener.Opened(2),
              (std::vector<std::string>{"https://example.org/a b", "file:///second"}));
}

TEST_F(ActionElements, LoneQuoteIsAnIdentifier)
{
    EXPECT_FALSE(Parse("<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"'\"/>"
                       "<FUNCTION_INVOKE_ACTION id='site' function='OpenUrl' "
                       "arg_url=\"'https://example.org/'\"/>"));
    EXPECT_THAT(Errors(), Contains("': Unknown identifier (object does not exist)."));
    // The unknown identifier makes the parse fail, yet the action object exists and can still be
    // executed.
    ASSERT_NE(Find<DataModel::Objects::IConstAction>("act"), nullptr);
    OrvexTest::CFakeOpener opener;
    Find<DataModel::Objects::IConstAction>("act")->Execute();
    // Nothing connected, nothing opened: the address opened next is the first.
    Find<DataModel::Objects::IConstAction>("site")->Execute();
    EXPECT_EQ(opener.Opened(1), std::vector<std::string>{"https://example.org/"});
}

TEST_F(ActionElements, ActionErrors)
{
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {"<FUNCTION_INVOKE_ACTION function='OpenUrl' arg_url='u'/>",
         "Cannot create action, id field is empty."},
        {"<FUNCTION_INVOKE_ACTION id='act' arg_url='u'/>",
         "Cannot create action, 'function' field is empty."},
        {"<FUNCTION_INVOKE_ACTION id='act' function='openurl' arg_url='u'/>",
         "openurl: unkown function"},
        {"<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl'/>",
         "Cannot create action, 'arg_url' field is missing."},
    };
    for (const auto& c : cases)
    {
        // A new rig for each case keeps the errors of one out of the next, which the exact list
        // comparison below depends on.
        CModelRig rig;
        EXPECT_FALSE(rig.Parse(c.element)) << c.element;
        EXPECT_THAT(rig.Errors(), ElementsAre(c.error, "Fatal error: model parsing failed"))
            << c.element;
        EXPECT_EQ(rig.Find<DataModel::Objects::IConstAction>("act"), nullptr) << c.element;
    }
}

TEST_F(ActionElements, UnreferencedActionIsAcceptedWhateverItsFunction)
{
    // Launch is not reported as unknown here, unlike openurl in the parsed case above: nothing
    // refers to the action, so no object is made.
    EXPECT_TRUE(
        factory.CreateFunctionInvokeAction(Attributes({{"id", "act"}, {"function", "Launch"}})));
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(Find<DataModel::Objects::IConstAction>("act"), nullptr);
}

TEST_F(ActionElements, PersistentListsPreferParamIds)
{
    // The first element carries both attributes and only its param_ids counts, so a is persistent
    // and b is not. With object_ids alone, as for c, that list is used.
    ASSERT_TRUE(Parse("<PARAM id='a'/><PARAM id='b'/><PARAM id='c'/>"
                      "<PERSISTENT_PARAMS param_ids='a' object_ids='b'/>"
                      "<PERSISTENT_OBJECTS object_ids='c'/>"));
    EXPECT_NE(model.GetPersistentObjects().Find("a"), nullptr);
    EXPECT_EQ(model.GetPersistentObjects().Find("b"), nullptr);
    EXPECT_NE(model.GetPersistentObjects().Find("c"), nullptr);
}

TEST_F(ActionElements, ExposedListUsesObjectIdsOnly)
{
    ASSERT_TRUE(Parse("<PARAM id='a'/><PARAM id='b'/>"
                      "<EXPOSED_OBJECTS param_ids='a'/><EXPOSED_OBJECTS object_ids='b'/>"));
    EXPECT_EQ(model.GetExposedObjects().Find("a"), nullptr);
    EXPECT_NE(model.GetExposedObjects().Find("b"), nullptr);
}

TEST_F(ActionElements, ListsAreAppendedUnchanged)
{
    EXPECT_TRUE(factory.AddPersistentObjects(Attributes({{"param_ids", "a;b"}})));
    EXPECT_TRUE(factory.AddPersistentObjects(Attributes({{"param_ids", ""}})));
    EXPECT_TRUE(factory.AddPersistentObjects(Attributes({{"object_ids", "c"}})));
    EXPECT_TRUE(factory.AddExposedObjects(Attributes({{"param_ids", "x"}})));
    EXPECT_TRUE(factory.AddExposedObjects(Attributes({{"object_ids", "y;;z"}})));
    // Lists are joined with a semicolon, and the empty one adds neither text nor separator: a;b,
    // then nothing, then c. The exposed list ignores param_ids, so x is absent, and the doubled
    // semicolon in y;;z is kept as given.
    EXPECT_STREQ(factory.GetPersistentIdentifiers(), "a;b;c");
    EXPECT_STREQ(factory.GetExposedIdentifiers(), "y;;z");
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
