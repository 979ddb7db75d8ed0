/*
 * Parses small skins that define and use templates, then compares the sequence of handler calls
 * with the expected one. ParseBody writes the skin to a file and returns the parse result with its
 * events, errors and warnings. An event is an element name with its attributes in brackets, or "/"
 * and the name at its end, so the order shows where a template's body and an instance's children
 * were replayed. The later tests cover failing definitions, recursion and nesting limits, and
 * content recorded by a handler for later playback.
 */
#include "SkinEngine/IParsedTemplate.h"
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

// Parses "<SKIN>" + body + "</SKIN>" with handlers for SKIN and the letters A to E.
Testing::CParseResult ParseBody(const std::string& body)
{
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<SKIN>" + body + "</SKIN>");
    // An element outside this list, such as a template instance T, leaves no event, so the
    // expected lists name just these six.
    return ParseSkin(skin, {"SKIN", "A", "B", "C", "D", "E"});
}

// Adds the events of the root element that ParseBody puts around each body: {"A", "/A"} becomes
// {"SKIN", "A", "/A", "/SKIN"}. The list is taken by value, so the caller's copy stays unchanged.
Events Wrapped(Events inner)
{
    inner.insert(inner.begin(), "SKIN");
    inner.push_back("/SKIN");
    return inner;
}

TEST(SkinTemplates, InstanceChildrenGoWhereThePlaceholderStands)
{
    struct CCase
    {
        const char* label;
        const char* body;
        Events events;
    };
    // In the nested case C takes the place of the placeholder between B and /B, and the
    // placeholder's own child E is dropped. In the case with two placeholders the second has no
    // handler and so leaves no event. In the last case OUT's w="1" replaces $w$ in the body, which
    // hands v="1" to IN and gives B(v=1).
    const CCase cases[] = {
        {"no placeholder: the template first, the children after",
         "<TEMPLATE id=\"T\"><A/><B/></TEMPLATE><T><C/></T>",
         {"A", "/A", "B", "/B", "C", "/C"}},
        {"placeholder nested: children inside, the rest after",
         "<TEMPLATE id=\"T\"><A><B><TEMPLATE_INNER_CONTENT "
         "ignored=\"1\"><E/></TEMPLATE_INNER_CONTENT>"
         "</B><D/></A></TEMPLATE><T><C/></T>",
         {"A", "B", "C", "/C", "/B", "D", "/D", "/A"}},
        {"empty template: children at the instance's level",
         "<TEMPLATE id=\"T\"/><T><C/></T><T/>",
         {"C", "/C"}},
        {"instance element never reaches a handler, even when one is registered",
         "<TEMPLATE id=\"A\"><B/></TEMPLATE><A/>",
         {"B", "/B"}},
        {"second placeholder is replayed as an ordinary element",
         "<TEMPLATE id=\"T\"><TEMPLATE_INNER_CONTENT/><A/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
         "<T><C/></T>",
         {"C", "/C", "A", "/A"}},
        {"template used inside another template's body",
         "<TEMPLATE id=\"IN\"><B v=\"$v$\"/></TEMPLATE>"
         "<TEMPLATE id=\"OUT\"><A><IN v=\"$w$\"/><TEMPLATE_INNER_CONTENT/></A></TEMPLATE>"
         "<OUT w=\"1\"><C/></OUT>",
         {"A", "B(v=1)", "/B", "C", "/C", "/A"}},
    };
    for (const CCase& c : cases)
    {
        const auto out = ParseBody(c.body);
        EXPECT_TRUE(out.result) << c.label;
        EXPECT_EQ(out.events, Wrapped(c.events)) << c.label;
    }
}

// A reference is looked up among the instance's attributes, the template's defaults and the skin's
// variables. One that is found nowhere stays in the text with its dollar signs.
TEST(SkinTemplates, ArgumentsOverrideDefaultsAndUnknownReferencesStay)
{
    const auto out = ParseBody("<VARIABLE id=\"unit\" value=\"dB\"/>"
                               "<TEMPLATE id=\"KNOB\" size=\"10\" label=\"none\">"
                               "<A size=\"$size$\" text=\"$label$ ($unit$)\" id=\"$id$\" "
                               "extra=\"$extra$\" none=\"$nope$\" "
                               "pair=\"$a$b$\"/></TEMPLATE>"
                               "<KNOB label=\"Gain\" extra=\"x\" b=\"B\"/><KNOB id=\"k2\"/>");
    EXPECT_TRUE(out.result);
    // In "$a$b$" the name a is unknown, so "$a" is kept and the next dollar sign opens "$b$": with
    // b="B" the result is "$aB". The second instance has no b and keeps the whole text. The
    // template's own id is not a default either, which leaves $id$ in the first instance.
    // Attributes appear sorted by name, not in source order.
    EXPECT_EQ(
        out.events,
        Wrapped({"A(extra=x,id=$id$,none=$nope$,pair=$aB,size=10,text=Gain (dB))", "/A",
                 "A(extra=$extra$,id=k2,none=$nope$,pair=$a$b$,size=10,text=none (dB))", "/A"}));
}

// A refused definition must still swallow its content up to its end tag; otherwise A or C would
// show up as ordinary elements. The nested TEMPLATE X inside the refused one adds no error of its
// own.
TEST(SkinTemplates, DefinitionErrorsSkipTheContent)
{
    const auto out = ParseBody("<TEMPLATE><A/></TEMPLATE>"
                               "<TEMPLATE id=\"T\"><B/></TEMPLATE>"
                               "<TEMPLATE id=\"T\"><C/><TEMPLATE id=\"X\"/></TEMPLATE><T/><D/>");
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errors, (Events{"id attribute missing in template definition.",
                                  "'T': template already defined."}));
    // T replays the first definition, since the refused second one did not replace it, and D shows
    // that parsing continued.
    EXPECT_EQ(out.events, Wrapped({"B", "/B", "D", "/D"}));
}

// Replaying OUTER's body meets a TEMPLATE element whose id has by then become I1 or I2, and
// defines it. OUTER has no v, so $v$ survives that first replacement and is filled when I1 or I2
// is used. The inner placeholder likewise belongs to the inner template, which puts B after A.
TEST(SkinTemplates, TemplateDefinedInsideATemplateIsDefinedAtEachInstantiation)
{
    const auto out = ParseBody("<TEMPLATE id=\"OUTER\">"
                               "<TEMPLATE id=\"$name$\"><A v=\"$v$\"/><TEMPLATE_INNER_CONTENT/>"
                               "</TEMPLATE></TEMPLATE>"
                               "<OUTER name=\"I1\"/><I1 v=\"1\"><B/></I1><OUTER name=\"I1\"/>"
                               "<OUTER name=\"I2\"/><I2 v=\"2\"/>");
    EXPECT_FALSE(out.result);
    // The second OUTER with name="I1" replays the same definition again, which is refused as a
    // duplicate.
    EXPECT_EQ(out.errors, (Events{"'I1': template already defined."}));
    EXPECT_EQ(out.events, Wrapped({"A(v=1)", "/A", "B", "/B", "A(v=2)", "/A"}));
}

// Each replay of T meets another T as its last element, so without a limit the expansion would not
// end.
TEST(SkinTemplates, SelfInstantiationStopsAtTheRecursionLimit)
{
    const auto out = ParseBody("<TEMPLATE id=\"T\"><A/><T/></TEMPLATE><T/><B/>");
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.warnings,
              (Events{"Recursion detected: 'T has been recursively instantiated more than 256 "
                      "times."}));
    // 256 instances replayed their A before the 257th was refused; the parse went on.
    ASSERT_EQ(out.events.size(), 2u + 2 * 256 + 2);
    // The list ends with B, /B, /SKIN, so the third event from the end is B. Finding it there
    // shows that the element after the recursion was still handled.
    EXPECT_EQ(out.events[out.events.size() - 3], "B");
}

// Here the self use comes after the placeholder, so it is reached when the instance resumes and
// not during its first replay. The limit has to count on that path as well.
TEST(SkinTemplates, SelfUseAfterThePlaceholderIsBoundedToo)
{
    const auto out = ParseBody("<TEMPLATE id=\"T\"><A/><TEMPLATE_INNER_CONTENT/><T/></TEMPLATE>"
                               "<T/><B/>");
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.warnings.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(out.warnings[0].rfind("Recursion detected: 'T", 0), 0u) << out.warnings[0];
    EXPECT_EQ(out.events[out.events.size() - 3], "B");
}

TEST(SkinTemplates, MutuallyRecursiveDeepTemplatesStayWithinTheNestingBound)
{
    // Three templates that use one another below a deep body: each stays under its own count
    // limit, the nesting bound across them ends the recursion.
    std::string open, close;
    // Forty levels per template make 120 per round through T1, T2 and T3. Two rounds reach 240, so
    // the third passes 256 while each template has been instantiated just a few times.
    for (int i = 0; i < 40; ++i)
    {
        open += "<A>";
        close += "</A>";
    }
    const auto out =
        ParseBody("<TEMPLATE id=\"T1\">" + open + "<T2/>" + close + "</TEMPLATE>" +
                  "<TEMPLATE id=\"T2\">" + open + "<T3/>" + close + "</TEMPLATE>" +
                  "<TEMPLATE id=\"T3\">" + open + "<T1/>" + close + "</TEMPLATE>" + "<T1/><B/>");
    // The elements they replay nest: the load budget's depth refuses the skin.
    EXPECT_FALSE(out.result);
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_NE(out.errors[0].find("more than 256 nested elements"), std::string::npos)
        << out.errors[0];
    // The refusal ends the whole parse, unlike the recursion warning, so B after the instance is
    // not reached.
    EXPECT_EQ(std::count(out.events.begin(), out.events.end(), "B"), 0);
}

// Content recorded by a handler must hold the replayed A and not a reference to T, since T can no
// longer be looked up at playback.
TEST(SkinTemplates, TemplateInsideRecordedContentIsExpandedBeforeRecording)
{
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<SKIN><TEMPLATE id=\"T\"><A/></TEMPLATE>"
                                                      "<GROUP><T/></GROUP></SKIN>");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    Testing::CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A"});
    // Stands for an element that keeps its content for later: its start handler switches the
    // parser to recording and its end handler collects the result. The parser pointer must be set
    // before the parse begins.
    struct CGroup
    {
        bool Start(const Containers::IConstNamedAttributes&)
        {
            parser->StartRecording(nullptr);
            return true;
        }
        bool End()
        {
            // StopRecording hands over the recorded tree, and the unique_ptr deletes it with the
            // group.
            content.reset(parser->StopRecording(nullptr));
            return true;
        }
        CSkinParser* parser;
        std::unique_ptr<IParsedTemplate> content;
    } group{&parser, nullptr};
    parser.AddElementStartHandler(
        "GROUP",
        new Core::TArgReturnCommand<CGroup, bool, const Containers::IConstNamedAttributes&>(
            &group, &CGroup::Start));
    parser.AddElementEndHandler("GROUP",
                                new Core::TReturnCommand<CGroup, bool>(&group, &CGroup::End));
    EXPECT_TRUE(parser.Parse(skin.c_str()));
    // A is missing here because elements inside GROUP are recorded instead of being passed to
    // their handlers.
    EXPECT_EQ(recorder.events, (Events{"SKIN", "/SKIN"}));
    ASSERT_NE(group.content, nullptr);
    // Played back after the parse, when no template is defined any more.
    Containers::CNamedAttributes none;
    // The parser serves as the target of the playback, so A reaches the handler registered above.
    // A null result means the replay ran to its end without pausing at a placeholder.
    EXPECT_EQ(group.content->CreateInstance(none, &parser), nullptr);
    EXPECT_EQ(recorder.events, (Events{"SKIN", "/SKIN", "A", "/A"}));
}

TEST(SkinTemplates, ContentNestedBeyondTheDepthBoundRefusesTheSkin)
{
    std::string open, close;
    // 300 levels exceed the bound of 256, so the refusal comes while the body is still being
    // recorded, before T is used.
    for (int i = 0; i < 300; ++i)
    {
        open += "<A>";
        close += "</A>";
    }
    const auto out = ParseBody("<TEMPLATE id=\"T\">" + open + close + "<B/></TEMPLATE><T/><C/>");
    EXPECT_EQ(out.errors, (Events{"A: skin refused, it needs more than its load budget allows "
                                  "(more than 256 nested elements) (skin.xml)"}));
    EXPECT_FALSE(out.result);
    // The empty check has to come first, because back() on an empty list is undefined.
    EXPECT_TRUE(out.events.empty() || out.events.back() != "/SKIN")
        << "the reading stopped while the template was recorded";
}

} // namespace
} // namespace Orvex::SkinEngine
