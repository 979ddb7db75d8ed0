#include "tests/SkinEngine/links/ModelFactoryFixture.h"

#include "datamodel/Objects/IConstAction.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts a fake opener first on the search path for the test's duration: it appends every
// address it is asked to open to a file, so executing an action opens nothing for real.
class CFakeOpener
{
public:
    explicit CFakeOpener(const CSkinFolder& folder)
        : script(folder.Path("bin/xdg-open")), record(folder.Path("opened.txt"))
    {
        folder.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        setenv("PATH", (folder.Path("bin") + ":" + savedPath).c_str(), 1);
    }
    ~CFakeOpener() { setenv("PATH", savedPath.c_str(), 1); }

    // The opener runs on its own after the action returns: waits (5 s at most) until it has
    // recorded at least lines addresses.
    std::string Opened(int lines = 0) const
    {
        std::string text;
        for (int waited = 0; waited <= 5000; waited += 10)
        {
            std::ifstream in(record);
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            if (std::count(text.begin(), text.end(), '\n') >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

private:
    std::string script;
    std::string record;
    std::string savedPath;
};

typedef CModelFactoryFixture ActionElements;

TEST_F(ActionElements, QuotedAddressIsConnectedAtOnceAndIdentifierAtLinking)
{
    ASSERT_TRUE(Parse("<FUNCTION_INVOKE_ACTION id='site' function='OpenUrl' "
                      "arg_url=\"'https://example.org/a b'\"/>"
                      "<FUNCTION_INVOKE_ACTION id='help' function='OpenUrl' arg_url='page'/>"
                      "<STRING id='page' default='file:///first'/>"));
    EXPECT_THAT(Errors(), IsEmpty());
    CFakeOpener opener(folder);
    Find<DataModel::Objects::IConstAction>("site")->Execute();
    opener.Opened(1);
    Find<TStringObject>("page")->SetValue("file:///second");
    Find<DataModel::Objects::IConstAction>("help")->Execute();
    EXPECT_EQ(opener.Opened(2), "https://example.org/a b\nfile:///second\n");
}

TEST_F(ActionElements, LoneQuoteIsAnIdentifier)
{
    EXPECT_FALSE(Parse("<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"'\"/>"));
    EXPECT_THAT(Errors(), Contains("': Unknown identifier (object does not exist)."));
    ASSERT_NE(Find<DataModel::Objects::IConstAction>("act"), nullptr);
    CFakeOpener opener(folder);
    Find<DataModel::Objects::IConstAction>("act")->Execute();
    EXPECT_EQ(opener.Opened(), "") << "nothing connected, nothing opened";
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
        CModelRig rig;
        EXPECT_FALSE(rig.Parse(c.element)) << c.element;
        EXPECT_THAT(rig.Errors(), ElementsAre(c.error, "Fatal error: model parsing failed"))
            << c.element;
        EXPECT_EQ(rig.Find<DataModel::Objects::IConstAction>("act"), nullptr) << c.element;
    }
}

TEST_F(ActionElements, UnreferencedActionIsAcceptedWhateverItsFunction)
{
    EXPECT_TRUE(
        factory.CreateFunctionInvokeAction(Attributes({{"id", "act"}, {"function", "Launch"}})));
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(Find<DataModel::Objects::IConstAction>("act"), nullptr);
}

TEST_F(ActionElements, PersistentListsPreferParamIds)
{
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
    EXPECT_STREQ(factory.GetPersistentIdentifiers(), "a;b;c");
    EXPECT_STREQ(factory.GetExposedIdentifiers(), "y;;z");
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
