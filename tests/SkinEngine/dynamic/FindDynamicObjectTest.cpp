/*
 * Looks up objects by identifier and facet type, and checks both the pointer that comes back and
 * the message a failed lookup leaves. The fixture publishes one parameter as "gain" and one string
 * as "label" in a dictionary that reports to an in-memory log. A test asks for a facet, compares
 * the result with the fixture's own object and counts the log's entries, which start at zero
 * because the framework builds a new fixture for each test.
 */
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/CDynamicObjectsDictionary.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Orvex::CoreUtilities::CMemMessageLog;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::Runtime::CDynamicObject;
using namespace Orvex::SkinEngine;

// A dictionary holding a writable parameter and a writable string with the facets a skin model
// gives them.
class FindDynamicObjectTest : public ::testing::Test
{
protected:
    FindDynamicObjectTest() : dictionary(&log)
    {
        // A lookup matches the facet type asked for, so the same parameter is entered once per
        // interface it should be found as.
        auto* paramMembers = new CDynamicObject();
        AddFacetMember<Orvex::Core::IValueChangedEventProvider>(*paramMembers, &param);
        AddFacetMember<TConstParamObject>(*paramMembers, &param);
        AddFacetMember<TParamObject>(*paramMembers, &param);
        dictionary.Add("gain", paramMembers, 1);

        auto* stringMembers = new CDynamicObject();
        AddFacetMember<Orvex::Core::IValueChangedEventProvider>(*stringMembers, &text);
        AddFacetMember<TConstStringObject>(*stringMembers, &text);
        AddFacetMember<TStringObject>(*stringMembers, &text);
        dictionary.Add("label", stringMembers, 1);
    }

    // Gives an empty string for an empty log, so that no entry is read at index -1.
    const char* LastMessage() const
    {
        return log.GetEntriesCount() > 0 ? log.GetEntry(log.GetEntriesCount() - 1)->text.GetString()
                                         : "";
    }

    // The parameter, the string and the log are declared before the dictionary that points to
    // them, so they are built first and destroyed last.
    CCaptureParam param;
    CCaptureString text;
    CMemMessageLog log;
    CDynamicObjectsDictionary dictionary;
};

TEST_F(FindDynamicObjectTest, WritableParameterSatisfiesBothParameterLookups)
{
    EXPECT_EQ(static_cast<TConstParamObject*>(&param),
              FindDynamicObject<TConstParamObject>(dictionary, "gain", true));
    EXPECT_EQ(static_cast<TParamObject*>(&param),
              FindDynamicObject<TParamObject>(dictionary, "gain", true));
    EXPECT_EQ(static_cast<TConstStringObject*>(&text),
              FindDynamicObject<TConstStringObject>(dictionary, "label", true));
    EXPECT_EQ(0, log.GetEntriesCount());
}

TEST_F(FindDynamicObjectTest, WrongKindIsAnErrorNamingTheKindAsked)
{
    // Each row asks for a different facet type, so the typed lookup is wrapped in a function
    // returning void*; the check needs nothing but whether it is null.
    struct CCase
    {
        const char* id;
        std::function<void*()> lookup;
        const char* message;
    };
    const CCase cases[] = {
        {"label",
         [this] { return FindDynamicObject<TConstParamObject>(dictionary, "label", true); },
         "label: Unknown read only parameter identifier (wrong object type)."},
        {"gain", [this] { return FindDynamicObject<TCurveObject>(dictionary, "gain", true); },
         "gain: Unknown curve identifier (wrong object type)."},
        {"gain",
         [this]
         { return FindDynamicObject<Orvex::DataModel::ICollection>(dictionary, "gain", true); },
         "gain: Unknown collection identifier (wrong object type)."},
        {"gain",
         [this] {
             return FindDynamicObject<Orvex::DataModel::Objects::IConstAction>(dictionary, "gain",
                                                                               true);
         },
         "gain: Unknown action identifier (wrong object type)."},
        {"nope", [this] { return FindDynamicObject<TParamObject>(dictionary, "nope", true); },
         "nope: Unknown identifier (object does not exist)."},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The log grows from row to row, so the count taken before the lookup is also the index of
        // the entry it should add. The ASSERT below stops the test if none was added, before that
        // index is read.
        const int before = log.GetEntriesCount();
        EXPECT_EQ(nullptr, c.lookup());
        ASSERT_EQ(before + 1, log.GetEntriesCount());
        EXPECT_EQ(0, log.GetEntry(before)->type);
        EXPECT_STREQ(c.message, LastMessage());
    }
}

TEST_F(FindDynamicObjectTest, LookupsLogNothingUnlessAskedAndALogIsSet)
{
    EXPECT_EQ(nullptr, FindDynamicObject<TConstParamObject>(dictionary, "label", false));
    EXPECT_EQ(nullptr, FindDynamicObject<TConstParamObject>(dictionary, "nope", false));
    EXPECT_EQ(static_cast<TParamObject*>(&param),
              FindDynamicObject<TParamObject>(dictionary, "gain", false));
    EXPECT_EQ(0, log.GetEntriesCount());

    dictionary.SetMessageLog(nullptr);
    // The flag is still true here, so these calls show that a missing log is tolerated for a wrong
    // kind, an unknown identifier and a null one.
    EXPECT_EQ(nullptr, FindDynamicObject<TConstParamObject>(dictionary, "label", true));
    EXPECT_EQ(nullptr, FindDynamicObject<TConstParamObject>(dictionary, "nope", true));
    EXPECT_EQ(nullptr, FindDynamicObject<TConstParamObject>(dictionary, nullptr, true));
    EXPECT_EQ(0, log.GetEntriesCount());
}

} // namespace
