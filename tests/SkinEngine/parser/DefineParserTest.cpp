/*
 * Parses small skins in which DEFINE sections give new element names a base type and preset
 * attributes, and checks what later elements turn into. ParseSkin takes the skin's path and the
 * names that have handlers, and returns the outcome, the messages and the handler calls as text. A
 * start is written as the name with its attributes in brackets, an end as the name after a slash.
 * The last test works on the definition table directly and checks storing, loading and expanding
 * without a skin.
 */
#include "SkinEngine/CDefineParser.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/CMemDataObject.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

namespace Orvex::SkinEngine
{
namespace
{

using Testing::CSkinFolder;
using Testing::Events;
using Testing::Messages;
using Testing::ParseSkin;

TEST(ElementDefinitions, DefinedElementIsHandledAsItsBaseTypeWithMissingPresets)
{
    CSkinFolder folder;
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><DEFINE ignored=\"1\">"
                    "<BIG_KNOB base_type=\"IMAGE_PARAM_KNOB\" image=\"knob_big.png\" size=\"3\"/>"
                    "<HUGE_KNOB base_type=\"BIG_KNOB\" size=\"5\" label=\"huge\"/>"
                    "</DEFINE>"
                    "<BIG_KNOB param_id=\"gain\" size=\"4\"/>"
                    "<HUGE_KNOB param_id=\"dry\"/></SKIN>");
    // Neither knob name has a handler, so both elements can arrive only after being expanded to
    // IMAGE_PARAM_KNOB.
    const auto out = ParseSkin(skin, {"SKIN", "IMAGE_PARAM_KNOB"});
    EXPECT_TRUE(out.result);
    // Presets fill in what is missing and replace nothing. BIG_KNOB's own size of 4 beats the
    // preset 3. For HUGE_KNOB the nearer size of 5 beats 3, the image comes from BIG_KNOB, and
    // base_type stays at the first value filled in.
    EXPECT_EQ(
        out.events,
        (Events{"SKIN",
                "IMAGE_PARAM_KNOB(base_type=IMAGE_PARAM_KNOB,image=knob_big.png,param_id=gain,"
                "size=4)",
                "/IMAGE_PARAM_KNOB",
                // HUGE_KNOB's own presets first, then BIG_KNOB's that are still missing.
                "IMAGE_PARAM_KNOB(base_type=BIG_KNOB,image=knob_big.png,label=huge,param_id=dry,"
                "size=5)",
                "/IMAGE_PARAM_KNOB", "/SKIN"}));
}

TEST(ElementDefinitions, DefiningIsGuardedAndUndefiningRestoresThePlainName)
{
    CSkinFolder folder;
    // INNER is nested inside OUTER's definition and must still become a definition of its own.
    // OUTER is defined twice, then used once before and once after it is undefined.
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><DEFINE>"
                    "<OUTER base_type=\"A\" o=\"1\"><INNER base_type=\"A\" i=\"1\"/></OUTER>"
                    "<NOBASE x=\"1\"/><SELF base_type=\"SELF\"/><RESERVED base_type=\"A\"/>"
                    "<OUTER base_type=\"A\" o=\"2\"/>"
                    "</DEFINE>"
                    "<OUTER/><INNER/><NOBASE/><SELF/>"
                    "<UNDEFINE><OUTER/><NEVER_DEFINED/></UNDEFINE><OUTER/>"
                    "</SKIN>");
    // RESERVED has a handler here, which is what makes its name unavailable for a definition.
    const auto out = ParseSkin(skin, {"SKIN", "A", "RESERVED"});
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errors, (Events{"NOBASE: invalid definition, the mandatory 'base_type' attribute "
                                  "is not defined",
                                  "SELF: base_type cannot be the same as the defined element name.",
                                  "RESERVED: you cannot redefine reserved elements. Please choose "
                                  "another name for your definition"}));
    // Redefining is a warning and the later definition wins, which is why the first OUTER below
    // arrives with o=2. Undefining a name that was not defined is silent.
    EXPECT_EQ(out.warnings, (Events{"OUTER: this element has already been defined. The new "
                                    "definition overrides the previous one."}));
    // The refused RESERVED reaches neither its start nor its end handler.
    EXPECT_EQ(out.events,
              (Events{"SKIN", "A(base_type=A,o=2)", "/A", "A(base_type=A,i=1)", "/A", "/SKIN"}));
    // The refused NOBASE and SELF remain unknown names, and so does OUTER once it is undefined.
    // Each is skipped with an information message, not an error.
    EXPECT_EQ(out.infos, (Events{"Skipping 'NOBASE': unknown tag", "Skipping 'SELF': unknown tag",
                                 "Skipping 'OUTER': unknown tag"}));
}

TEST(ElementDefinitions, NestedDefineIsRefusedAndEndsTheDefinitionMode)
{
    CSkinFolder folder;
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><DEFINE><D1 base_type=\"A\"/><DEFINE/>"
                                 "<D2 base_type=\"A\"/></DEFINE><D1/><D2/></SKIN>");
    // D2 gets a handler so that it becomes visible when it is treated as an ordinary element and
    // not as a definition.
    const auto out = ParseSkin(skin, {"SKIN", "A", "D2"});
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errors.size(), 1u);
    // The inner DEFINE ends the definition mode, so the D2 after it is passed to its handler at
    // once, with base_type as a plain attribute. D1 was defined earlier and still expands to A;
    // the later D2 has no definition and arrives under its own name.
    EXPECT_EQ(out.events, (Events{"SKIN", "D2(base_type=A)", "/D2", "A(base_type=A)", "/A", "D2",
                                  "/D2", "/SKIN"}));
}

TEST(ElementDefinitions, VariablesApplyWhenDefinedOrElseWhenUsed)
{
    CSkinFolder folder;
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><VARIABLE id=\"a\" value=\"early\"/>"
                    "<DEFINE><K base_type=\"A\" x=\"$a$\" y=\"$b$\"/></DEFINE>"
                    "<VARIABLE id=\"b\" value=\"late\"/><VARIABLE id=\"a\" value=\"changed\" "
                    "override=\"true\"/><K/></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "A"});
    EXPECT_TRUE(out.result);
    // Variable a existed when K was defined, so x is fixed at "early" and the later override does
    // not reach it. Variable b did not exist yet, so its placeholder stays in the preset and is
    // filled in when K is used.
    EXPECT_EQ(out.events, (Events{"SKIN", "A(base_type=A,x=early,y=late)", "/A", "/SKIN"}));
}

TEST(ElementDefinitions, DefinitionBasedOnADirectiveRunsIt)
{
    CSkinFolder folder;
    // The included file has to exist before the skin is parsed.
    folder.Write("part.xml", "<PART/>");
    const std::string skin = folder.Write(
        "skin.xml",
        "<SKIN><DEFINE><PARTS base_type=\"INCLUDE\" file=\"part.xml\"/></DEFINE><PARTS/></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "PART"});
    EXPECT_TRUE(out.result) << (out.errors.empty() ? "" : out.errors[0]);
    // The file name comes from the preset, since the PARTS element has no attributes. PARTS itself
    // causes no event; the content of the included file takes its place.
    EXPECT_EQ(out.events, (Events{"SKIN", "PART", "/PART", "/SKIN"}));
}

TEST(ElementDefinitions, BaseTypeChainsThatLoopAreRefusedInsteadOfExpandedForever)
{
    CSkinFolder folder;
    std::string chain;
    // Builds a chain of 100 definitions, from L0 based on L1 up to L99 based on L100. L100 is not
    // defined but has a handler, so it is where the chain ends.
    for (int i = 0; i < 100; ++i)
        chain += "<L" + std::to_string(i) + " base_type=\"L" + std::to_string(i + 1) + "\"/>";
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><DEFINE><X base_type=\"Y\"/><Y base_type=\"X\"/><S base_type=\"A\"/>" +
                        chain +
                        "</DEFINE><DEFINE><S base_type=\"S\"/></DEFINE>"
                        "<X><A/></X><S/><L0/><L40/></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "A", "L100"});
    EXPECT_FALSE(out.result);
    // The errors follow the order in which X, S and L0 are used. X leads to Y and back to X. S now
    // names itself. From L0, the definitions L0 to L63 use up the 64 allowed steps, so L64 is
    // refused.
    EXPECT_EQ(out.errors, (Events{"Y: invalid definition, the base_type chain loops back to 'X'",
                                  "S: invalid definition, the base_type chain loops back to 'S'",
                                  "L64: invalid definition, more than 64 nested base_type "
                                  "definitions"}));
    // S is the one name defined twice, which accounts for the single warning.
    EXPECT_EQ(out.warnings.size(), 1u);
    // The children of a refused element are still read; L40 is 60 definitions away from a
    // handled name and arrives.
    EXPECT_EQ(out.events, (Events{"SKIN", "A", "/A", "L100(base_type=L41)", "/L100", "/SKIN"}));
}

TEST(ElementDefinitions, TableSerializesAndReadsBack)
{
    CoreUtilities::CMemMessageLog log;
    CDefineParser table(&log);
    Containers::CNamedAttributes knob;
    knob.SetAttribute("base_type", "IMAGE_PARAM_KNOB");
    knob.SetAttribute("image", "k.png");
    table.Define("BIG", knob);
    Containers::CNamedAttributes slider;
    slider.SetAttribute("base_type", "SLIDER");
    table.Define("WIDE", slider);

    Serialization::CMemDataObject stream;
    EXPECT_TRUE(table.Serialize(stream));

    CDefineParser copy(nullptr);
    Containers::CNamedAttributes other;
    other.SetAttribute("base_type", "OTHER");
    // The same name as in the stored table but with a different base type, to see which of the two
    // survives loading.
    copy.Define("WIDE", other);
    EXPECT_TRUE(copy.DeSerialize(stream));
    // BIG is added and WIDE is not duplicated, so the count is 2 and not 3.
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_STREQ(copy.GetBaseType("BIG"), "IMAGE_PARAM_KNOB");
    // A name already present keeps its definition.
    EXPECT_STREQ(copy.GetBaseType("WIDE"), "OTHER");
    Containers::CNamedAttributes element;
    // Expanding returns the name to handle and writes the presets into the attributes passed in. A
    // name without a definition gives null.
    EXPECT_STREQ(copy.Expand("BIG", element), "IMAGE_PARAM_KNOB");
    EXPECT_STREQ(element.GetAttribute("image"), "k.png");
    EXPECT_EQ(copy.Expand("NONE", element), nullptr);

    // A stored count larger than what follows stops at the first missing item.
    Serialization::CMemDataObject bogus;
    // The count is written with no items behind it, so loading must fail and leave the table
    // empty.
    bogus.WriteInt("itemsCount", 2000000000);
    CDefineParser empty(nullptr);
    EXPECT_FALSE(empty.DeSerialize(bogus));
    EXPECT_EQ(empty.GetCount(), 0);
    Serialization::CMemDataObject none;
    // A stream without even a count is refused as well, not read as an empty table.
    EXPECT_FALSE(empty.DeSerialize(none));
}

} // namespace
} // namespace Orvex::SkinEngine
