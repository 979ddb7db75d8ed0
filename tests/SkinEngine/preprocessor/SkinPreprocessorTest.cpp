/*
 * Feeds small skins to CSkinParser and checks how variables, repeats, includes and script elements
 * change what the registered handlers see. A skin is written into the running test's folder and
 * parsed with a recorder attached. The recorded starts and ends are then compared in order, after
 * substitution and expansion, alongside the logged errors and warnings. Simple cases go through
 * ParseBody or ParseSkin, which build a new parser and log per call. Tests that preset a variable,
 * lower the budget or parse twice hold their own parser and recorder, and must configure these
 * before Parse.
 */
#include "SkinEngine/CSkinParser.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace Orvex::SkinEngine
{
namespace
{

using Testing::CSkinFolder;
using Testing::Events;
using Testing::ParseSkin;

Testing::CParseResult ParseBody(const std::string& body)
{
    // Construction empties the folder named after the running test, so a loop of cases can reuse
    // skin.xml without seeing the previous case's file. It also means this helper has to be called
    // from inside a test.
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<SKIN>\n" + body + "</SKIN>");
    return ParseSkin(skin, {"SKIN", "A", "B", "C"});
}

// Takes the list by value, so the caller's expected events stay unchanged while the root's start
// and end are put around the copy.
Events Wrapped(Events inner)
{
    inner.insert(inner.begin(), "SKIN");
    inner.push_back("/SKIN");
    return inner;
}

TEST(SkinVariables, ValuesAndFormulasBecomeTextsThatAttributesReferTo)
{
    struct CCase
    {
        const char* definition;
        const char* expected;
    };
    // A formula wins over a value given beside it, and its result carries single precision: 0.1
    // comes back as 0.10000000149. With neither attribute the variable still exists with an empty
    // text, so the reference vanishes instead of staying as written.
    const CCase cases[] = {
        {"value=\"1\"", "1"},
        {"formula=\"3*4\"", "12"},
        {"formula=\"1/4\"", "0.25"},
        {"formula=\"0.1\"", "0.10000000149"},
        {"formula=\"-7\"", "-7"},
        {"formula=\"10000000000\"", "10000000000"},
        {"formula=\"2+1\" value=\"ignored\"", "3"},
        {"", ""},
    };
    for (const CCase& c : cases)
    {
        // The brackets around the reference keep an empty result visible: the last case must read
        // v=[].
        const auto out =
            ParseBody(std::string("<VARIABLE id=\"w\" ") + c.definition + "/><A v=\"[$w$]\"/>");
        EXPECT_TRUE(out.result) << c.definition;
        EXPECT_EQ(out.events, Wrapped({std::string("A(v=[") + c.expected + "])", "/A"}))
            << c.definition;
    }
}

// Traces one id through four definitions: 1, then 2 with a warning, then 3 without one because of
// the override, then a broken formula. The last one warns about the redefinition and also fails,
// yet the variable keeps 3. An absent id and an empty id give the same error, and reading goes on
// to the A element despite the errors.
TEST(SkinVariables, RedefinitionWarnsUnlessOverriddenAndErrorsLeaveTheValue)
{
    const auto out = ParseBody("<VARIABLE id=\"a\" value=\"1\"/><VARIABLE id=\"a\" value=\"2\"/>"
                               "<VARIABLE id=\"a\" value=\"3\" override=\"true\"/>"
                               "<VARIABLE id=\"a\" formula=\"3+\"/><VARIABLE value=\"x\"/>"
                               "<VARIABLE id=\"\"/><A v=\"$a$\"/>");
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.warnings, (Events{"a variable already in use. New definition will overwrite "
                                    "previous one.",
                                    "a variable already in use. New definition will overwrite "
                                    "previous one."}));
    EXPECT_EQ(out.errors, (Events{"a:'3+' is an invalid formula.",
                                  "mandatory id for VARIABLE attribute empty or missing",
                                  "mandatory id for VARIABLE attribute empty or missing"}));
    EXPECT_EQ(out.events, Wrapped({"A(v=3)", "/A"}));
}

TEST(SkinVariables, PresetVariablesAreSeenFromTheFirstElement)
{
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<SKIN v=\"$preset$\"/>");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    Testing::CElementRecorder recorder;
    recorder.Register(parser, {"SKIN"});
    // Set before Parse, the variable has to survive the start of the parse and already be usable
    // in the root element's own attributes.
    parser.SetVariable("preset", "p");
    EXPECT_TRUE(parser.Parse(skin.c_str()));
    EXPECT_EQ(recorder.events, (Events{"SKIN(v=p)", "/SKIN"}));
}

TEST(SkinVariables, FloatTextsUseElevenSignificantDigits)
{
    // The nearest float to 0.1 is 0.100000001490116..., cut here to eleven digits. 1e10 has
    // exactly eleven digits and stays plain, while 1099511627776 has thirteen, so it is rounded
    // and gets an exponent.
    const std::pair<float, const char*> cases[] = {{0.1f, "0.10000000149"},
                                                   {2.5f, "2.5"},
                                                   {0.00001f, "9.9999997474e-06"},
                                                   {1e10f, "10000000000"},
                                                   {-1099511627776.0f, "-1.0995116278e+12"},
                                                   {3.0f, "3"}};
    for (const auto& c : cases)
    {
        Core::CCharString text;
        CSkinParser::FloatToString(c.first, text);
        EXPECT_STREQ(text.GetString(), c.second);
    }
}

// After A closes, $l$ has no definition and stays in C as literal text. The local definition of g
// behaves differently: it overrides the existing global, and the changed value outlives A.
TEST(SkinVariables, LocalVariableEndsWithItsEnclosingElement)
{
    const auto out = ParseBody("<VARIABLE id=\"g\" value=\"global\"/>"
                               "<A><LOCAL_VARIABLE id=\"l\" value=\"local\"/>"
                               "<LOCAL_VARIABLE id=\"g\" value=\"changed\" override=\"true\"/>"
                               "<B v=\"$l$ $g$\"/></A><C v=\"$l$ $g$\"/>");
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.events,
              Wrapped({"A", "B(v=local changed)", "/B", "/A", "C(v=$l$ changed)", "/C"}));
}

TEST(SkinRepeat, BodyIsReplayedOncePerIndex)
{
    struct CCase
    {
        const char* label;
        const char* body;
        Events events;
    };
    // Indexes start at 0 unless start is given, and index_name replaces the default name, leaving
    // $index$ unresolved. Each separator in index_list ends a field, so "a;b;" makes three passes,
    // the last with an empty index. In the local variable case A reads $l$ before its definition;
    // the second pass still finds it undefined, which shows that the first pass's value was
    // dropped.
    const CCase cases[] = {
        {"count and start",
         "<REPEAT count=\"3\" start=\"1\"><A i=\"$index$\"/></REPEAT>",
         {"A(i=1)", "/A", "A(i=2)", "/A", "A(i=3)", "/A"}},
        {"index name",
         "<REPEAT count=\"2\" index_name=\"i\"><A i=\"$i$\" j=\"$index$\"/></REPEAT>",
         {"A(i=0,j=$index$)", "/A", "A(i=1,j=$index$)", "/A"}},
        {"index list with an empty last field",
         "<REPEAT index_list=\"a;b;\"><A i=\"[$index$]\"/></REPEAT>",
         {"A(i=[a])", "/A", "A(i=[b])", "/A", "A(i=[])", "/A"}},
        {"leading separator",
         "<REPEAT index_list=\";x\"><A i=\"[$index$]\"/></REPEAT>",
         {"A(i=[])", "/A", "A(i=[x])", "/A"}},
        {"count from a variable",
         "<VARIABLE id=\"n\" value=\"2\"/><REPEAT count=\"$n$\"><B/></REPEAT>",
         {"B", "/B", "B", "/B"}},
        {"count from a formula",
         "<REPEAT count=\"2*2\"><B/></REPEAT>",
         {"B", "/B", "B", "/B", "B", "/B", "B", "/B"}},
        {"nothing to do", "<REPEAT count=\"0\"><B/></REPEAT><REPEAT><B/></REPEAT>", {}},
        {"index hides a variable of the same name",
         "<VARIABLE id=\"index\" value=\"v\"/><REPEAT count=\"1\"><A i=\"$index$\"/></REPEAT>",
         {"A(i=0)", "/A"}},
        {"nested repeats multiply",
         "<REPEAT count=\"2\" index_name=\"o\"><REPEAT count=\"3\"><A i=\"$o$$index$\"/></REPEAT>"
         "</REPEAT>",
         {"A(i=00)", "/A", "A(i=01)", "/A", "A(i=02)", "/A", "A(i=10)", "/A", "A(i=11)", "/A",
          "A(i=12)", "/A"}},
        {"local variable lives for one pass",
         "<REPEAT count=\"2\"><A v=\"$l$\"/><LOCAL_VARIABLE id=\"l\" value=\"$index$\"/></REPEAT>"
         "<B v=\"$l$\"/>",
         {"A(v=$l$)", "/A", "A(v=$l$)", "/A", "B(v=$l$)", "/B"}},
    };
    for (const CCase& c : cases)
    {
        const auto out = ParseBody(c.body);
        EXPECT_TRUE(out.result) << c.label;
        EXPECT_EQ(out.events, Wrapped(c.events)) << c.label;
        // The message is built only when the check fails, and then warnings has an entry for
        // front() to read.
        EXPECT_TRUE(out.warnings.empty()) << c.label << ": " << out.warnings.front();
    }
}

TEST(SkinRepeat, InvalidNumbersAndConflictingAttributesAreReported)
{
    const auto out = ParseBody("<REPEAT count=\"3+\"><A/></REPEAT>\n"
                               "<REPEAT count=\"2\" index_list=\"x\"><B i=\"$index$\"/></REPEAT>\n"
                               "<REPEAT count=\"100000*100000\"><A/></REPEAT>");
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errors, (Events{"Line 2:'3+' is an invalid formula.",
                                  "Line 4:'100000*100000' is an invalid formula."}));
    EXPECT_EQ(out.warnings, (Events{"REPEAT: index_list attribute overrides count attribute"}));
    EXPECT_EQ(out.events, Wrapped({"B(i=x)", "/B"}));
}

TEST(SkinRepeat, ExpansionIsBoundedPerParse)
{
    CSkinFolder folder;
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><REPEAT count=\"100\"><REPEAT count=\"100\"><REPEAT count=\"100\">"
                    "<A/></REPEAT></REPEAT></REPEAT><B/></SKIN>");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    Testing::CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A", "B"});
    // The three nested repeats ask for 100 * 100 * 100 = 1000000 A elements, far above this limit.
    parser.GetBudget().SetExpansionLimit(5000);
    EXPECT_FALSE(parser.Parse(skin.c_str()));
    const std::vector<std::string> errors = Testing::Messages(log, 0);
    // Asserted rather than expected, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("skin refused, it needs more than its load budget allows (more than "
                             "5000 elements)"),
              std::string::npos)
        << errors[0];
    // An element yields at most a start and an end event, hence the factor of two.
    EXPECT_LT(recorder.events.size(), 5000u * 2);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "B"), 0)
        << "the skin is refused whole: the reading stops at the bound";

    // The next parse starts with a fresh allowance.
    recorder.events.clear();
    const std::string small =
        folder.Write("small.xml", "<SKIN><REPEAT count=\"10\"><A/></REPEAT></SKIN>");
    EXPECT_TRUE(parser.Parse(small.c_str()));
    // One SKIN and ten A elements make 11 elements with two events each. The recorder appends, so
    // the count depends on the events having been cleared before this parse.
    EXPECT_EQ(recorder.events.size(), 22u);
}

// The part lies in parts/ yet names its leaf as parts/leaf.xml, so paths resolve against the main
// skin's folder, not the including file's; a leading slash means the same folder. Variables cross
// in both directions: v reaches the part, and w defined there reaches B afterwards.
TEST(SkinIncludes, IncludedFilesShareTheParseAndResolveAgainstTheRootFolder)
{
    CSkinFolder folder;
    folder.Write("parts/part.xml", "<PART><A v=\"$v$\"/><INCLUDE file=\"parts/leaf.xml\"/>"
                                   "<VARIABLE id=\"w\" value=\"from part\"/></PART>");
    folder.Write("parts/leaf.xml", "<LEAF/>");
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><VARIABLE id=\"v\" value=\"1\"/><INCLUDE file=\"parts/part.xml\"/>"
                    "<INCLUDE file=\"/parts/leaf.xml\"/><B w=\"$w$\"/></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "PART", "LEAF", "A", "B"});
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.events, (Events{"SKIN", "PART", "A(v=1)", "/A", "LEAF", "/LEAF", "/PART", "LEAF",
                                  "/LEAF", "B(w=from part)", "/B", "/SKIN"}));
}

// Of the two INCLUDE_ONCE elements the second is skipped, while both plain INCLUDE elements read
// the file again, giving three P elements.
TEST(SkinIncludes, IncludeOnceReadsAPathOnceAndIncludeAlways)
{
    CSkinFolder folder;
    folder.Write("p.xml", "<P/>");
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><INCLUDE_ONCE file=\"p.xml\"/><INCLUDE_ONCE file=\"p.xml\"/>"
                    "<INCLUDE file=\"p.xml\"/><INCLUDE file=\"p.xml\"/></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "P"});
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.events, Wrapped({"P", "/P", "P", "/P", "P", "/P"}));
}

// The self include is spelled ./self.xml while the open file was named self.xml, so the check must
// recognise one file under two spellings; the message keeps the spelling used. The ping and pong
// pair covers a loop through a second file. An INCLUDE without a file attribute reports an empty
// path.
TEST(SkinIncludes, MissingAndRecursiveIncludesFailWithoutStoppingTheParse)
{
    CSkinFolder folder;
    folder.Write("self.xml", "<SELF><INCLUDE file=\"./self.xml\"/></SELF>");
    folder.Write("ping.xml", "<PING><INCLUDE file=\"pong.xml\"/></PING>");
    folder.Write("pong.xml", "<PONG><INCLUDE file=\"ping.xml\"/></PONG>");
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><INCLUDE file=\"none.xml\"/><INCLUDE/>"
                                 "<INCLUDE file=\"self.xml\"/><INCLUDE file=\"ping.xml\"/>"
                                 "<A/></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "SELF", "PING", "PONG", "A"});
    EXPECT_FALSE(out.result);
    EXPECT_EQ(
        out.errors,
        (Events{folder.Path("none.xml") + ": file does not exist", ": file does not exist",
                folder.Path("./self.xml") + ": recursive include, the file is already being read",
                folder.Path("ping.xml") + ": recursive include, the file is already being read"}));
    EXPECT_EQ(out.events, Wrapped({"SELF", "/SELF", "PING", "PONG", "/PONG", "/PING", "A", "/A"}));
}

TEST(SkinIncludes, DeeplyNestedDistinctIncludesAreBounded)
{
    CSkinFolder folder;
    // The last file names f40.xml, which does not exist; the single expected error shows that the
    // chain stops before reaching it.
    for (int i = 0; i < 40; ++i)
        folder.Write("f" + std::to_string(i) + ".xml",
                     "<F><INCLUDE file=\"f" + std::to_string(i + 1) + ".xml\"/></F>");
    const auto out = ParseSkin(folder.Path("f0.xml"), {"F"});
    EXPECT_FALSE(out.result);
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.errors[0],
              folder.Path("f32.xml") + ": includes nested too deeply (more than 32 files)");
    // The starting file counts towards the depth: f0 to f31 are read, 32 files with two events
    // each, and f32 is refused.
    EXPECT_EQ(out.events.size(), 2u * 32);
}

// A script with a src gives a warning and the parse still succeeds, though no such file was
// written; without src it is an error and the parse fails.
TEST(SkinScript, ScriptsAreNotRun)
{
    const auto out = ParseBody("<SCRIPT src=\"anything.js\"/><A/>");
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.warnings, (Events{"SCRIPT: current engine does not supports scripts."}));
    const auto missing = ParseBody("<SCRIPT/>");
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(missing.errors, (Events{"SCRIPT: missing mandatory src attribute."}));
}

} // namespace
} // namespace Orvex::SkinEngine
