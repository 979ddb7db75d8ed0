/*
 * Drives the template recorder directly, without a skin file. StartDefinition, balanced pairs of
 * RecordElementStart and RecordElementEnd, and EndDefinition build a template that the map then
 * finds by its id. CreateInstance replays it into a handler and returns null when the replay is
 * complete, or an instance paused at the placeholder, whose Resume plays the rest. The last tests
 * store templates, read them back, and feed in stored data whose counts or depth do not hold.
 */
#include "SkinEngine/CTemplateNode.h"
#include "SkinEngine/CTemplateParser.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
#include "SkinEngine/IParserElementHandler.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CNamedAttributesSerializer.h"
#include "core/Serialization/IWriteDataStream.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvex::SkinEngine
{
namespace
{

using Testing::Events;

// Turns the calls of a replay into a list, "A(s=1,v=7)" for a start and "/A" for an end, so that
// order and replaced attributes can be compared in one step. Events accumulate over CreateInstance
// and Resume.
class CRecordingHandler : public IParserElementHandler
{
public:
    bool StartElement(const char* name, Containers::CNamedAttributes& attributes) override
    {
        events.push_back(Testing::Describe(name, attributes));
        return true;
    }
    bool EndElement(const char* name) override
    {
        events.push_back(std::string("/") + name);
        return true;
    }
    Events events;
};

// Returns the set by value, so a call can build its attributes in place.
Containers::CNamedAttributes
Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Containers::CNamedAttributes set;
    for (const auto& pair : pairs)
        set.SetAttribute(pair.first, pair.second);
    return set;
}

// Records <T size="1"><A v="$v$"><TEMPLATE_INNER_CONTENT/></A><B/></T>.
void RecordSample(CTemplateParser& recorder)
{
    // An ASSERT leaves this helper alone and not the calling test, and it requires the helper to
    // return void.
    ASSERT_TRUE(recorder.StartDefinition(Attributes({{"id", "T"}, {"size", "1"}})));
    // The two references are resolved differently: $size$ falls back to the definition's size="1",
    // while $v$ needs a value from the instance.
    recorder.RecordElementStart("A", Attributes({{"v", "$v$"}, {"s", "$size$"}}));
    // The attribute x has no effect while this element acts as a placeholder. It becomes visible
    // once the element is replayed as ordinary content, as after reading back a stored template.
    recorder.RecordElementStart("TEMPLATE_INNER_CONTENT", Attributes({{"x", "1"}}));
    recorder.RecordElementEnd("TEMPLATE_INNER_CONTENT");
    recorder.RecordElementEnd("A");
    recorder.RecordElementStart("B", Attributes({}));
    recorder.RecordElementEnd("B");
    // A and B have been closed, so the one entry left is the definition itself, which
    // EndDefinition removes. An unbalanced start or end would show up here.
    EXPECT_EQ(recorder.GetStackSize(), 1);
    recorder.EndDefinition();
    EXPECT_EQ(recorder.GetStackSize(), 0);
}

TEST(TemplateRecorder, InstancePausesAtThePlaceholderAndResumesAfterIt)
{
    CoreUtilities::CMemMessageLog log;
    // The arguments are the element name that opens a definition, the placeholder's name and the
    // log for messages.
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    RecordSample(recorder);
    IParsedTemplate* parsedTemplate = recorder.GetTemplatesMap().FindTemplate("T");
    ASSERT_NE(parsedTemplate, nullptr);
    // Lookup is case-sensitive: "t" does not find "T".
    EXPECT_EQ(recorder.GetTemplatesMap().FindTemplate("t"), nullptr);

    CRecordingHandler handler;
    std::unique_ptr<IParsedTemplateInstance> instance(
        parsedTemplate->CreateInstance(Attributes({{"v", "7"}}), &handler));
    ASSERT_NE(instance, nullptr);
    // A paused instance does not count as active, so the count is back at 0 although the instance
    // still exists.
    EXPECT_EQ(parsedTemplate->GetActiveInstancesCount(), 0);
    // The replay stopped inside A, whose end is still due; the instance's children would be
    // delivered at this point.
    EXPECT_EQ(handler.events, (Events{"A(s=1,v=7)"}));
    EXPECT_TRUE(instance->Resume());
    EXPECT_EQ(handler.events, (Events{"A(s=1,v=7)", "/A", "B", "/B"}));
    EXPECT_TRUE(log.GetEntriesCount() == 0);
}

TEST(TemplateRecorder, RemovedTemplateBelongsToTheCallerAndClearDeletesTheRest)
{
    CTemplateParser recorder("REPEAT", nullptr, nullptr);
    ASSERT_TRUE(recorder.StartDefinition(Attributes({{"id", "RepeatTemplate"}})));
    // Without a placeholder name the element is ordinary content.
    recorder.RecordElementStart("TEMPLATE_INNER_CONTENT", Attributes({}));
    recorder.RecordElementEnd("TEMPLATE_INNER_CONTENT");
    recorder.EndDefinition();
    // RemoveTemplate passes ownership to the caller, so the result is put in a unique_ptr at once.
    // A second removal finds nothing and returns null.
    std::unique_ptr<IParsedTemplate> removed(
        recorder.GetTemplatesMap().RemoveTemplate("RepeatTemplate"));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(recorder.GetTemplatesMap().RemoveTemplate("RepeatTemplate"), nullptr);
    CRecordingHandler handler;
    // There is no placeholder to pause at, so the whole content is replayed in this call and no
    // instance remains.
    EXPECT_EQ(removed->CreateInstance(Attributes({}), &handler), nullptr);
    EXPECT_EQ(handler.events, (Events{"TEMPLATE_INNER_CONTENT", "/TEMPLATE_INNER_CONTENT"}));

    // The recorder can take a new definition after the first has ended and been removed.
    RecordSample(recorder);
    recorder.Clear();
    EXPECT_EQ(recorder.GetTemplatesMap().FindTemplate("T"), nullptr);
}

// A TEMPLATE element inside a definition is recorded as content, and a placeholder within it
// belongs to that inner template. The depth tells the two apart: it is 1 inside the nested element
// and 0 directly in OUT.
TEST(TemplateRecorder, NestedDefinitionElementsOnlyRaiseTheDepth)
{
    CoreUtilities::CMemMessageLog log;
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    ASSERT_TRUE(recorder.StartDefinition(Attributes({{"id", "OUT"}})));
    recorder.RecordElementStart("TEMPLATE", Attributes({{"id", "IN"}}));
    EXPECT_EQ(recorder.GetNestingDepth(), 1);
    recorder.RecordElementStart("TEMPLATE_INNER_CONTENT", Attributes({}));
    recorder.RecordElementEnd("TEMPLATE_INNER_CONTENT");
    recorder.RecordElementEnd("TEMPLATE");
    EXPECT_EQ(recorder.GetNestingDepth(), 0);
    recorder.RecordElementStart("TEMPLATE_INNER_CONTENT", Attributes({}));
    recorder.RecordElementEnd("TEMPLATE_INNER_CONTENT");
    // The second placeholder at depth 0, and the cause of the one message expected below. The one
    // recorded at depth 1 does not count towards it.
    recorder.RecordElementStart("TEMPLATE_INNER_CONTENT", Attributes({}));
    recorder.RecordElementEnd("TEMPLATE_INNER_CONTENT");
    recorder.EndDefinition();
    EXPECT_EQ(Testing::Messages(log),
              (Events{"TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"}));

    // The inner placeholder is plain content; the first outer one pauses, the second is an
    // element.
    CRecordingHandler handler;
    std::unique_ptr<IParsedTemplateInstance> instance(
        recorder.GetTemplatesMap().FindTemplate("OUT")->CreateInstance(Attributes({}), &handler));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(handler.events, (Events{"TEMPLATE(id=IN)", "TEMPLATE_INNER_CONTENT",
                                      "/TEMPLATE_INNER_CONTENT", "/TEMPLATE"}));
    EXPECT_TRUE(instance->Resume());
    EXPECT_EQ(handler.events.back(), "/TEMPLATE_INNER_CONTENT");
    // Four events came before the pause. Resuming adds the start and end of the second
    // placeholder, which makes 6.
    EXPECT_EQ(handler.events.size(), 6u);
}

TEST(TemplateRecorder, TemplatesSerializeAndReadBack)
{
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    RecordSample(recorder);
    Serialization::CMemDataObject stream;
    EXPECT_TRUE(recorder.GetTemplatesMap().Serialize(stream));

    CTemplateParser copy("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    // Reads into a separate recorder, so T can come from the stream alone.
    EXPECT_TRUE(copy.GetTemplatesMap().DeSerialize(stream));
    IParsedTemplate* parsedTemplate = copy.GetTemplatesMap().FindTemplate("T");
    ASSERT_NE(parsedTemplate, nullptr);
    // The kind of node is not stored: the placeholder comes back as an ordinary element.
    CRecordingHandler handler;
    EXPECT_EQ(parsedTemplate->CreateInstance(Attributes({{"v", "2"}}), &handler), nullptr);
    // s=1 shows that the default size was stored along with the nodes, and v=2 that references are
    // still replaced after reading.
    EXPECT_EQ(handler.events, (Events{"A(s=1,v=2)", "TEMPLATE_INNER_CONTENT(x=1)",
                                      "/TEMPLATE_INNER_CONTENT", "/A", "B", "/B"}));
}

// The stored form of a node with a chain of levels single children below it.
class CStoredChain : public Serialization::ISerialize
{
public:
    explicit CStoredChain(int levels) : levels(levels) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const Containers::CNamedAttributes none;
        // The field names and their nesting must match what CTemplateNode reads; with other names
        // the depth test would fail for the wrong reason.
        stream.WriteString("name", "A");
        stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(&none));
        // Each object writes itself and then a chain one level shorter, ending at 0 with no child.
        // CStoredChain(2) writes three nodes, with children counts 1, 1 and 0.
        stream.WriteInt("childrenCount", levels > 0 ? 1 : 0);
        if (levels > 0)
            stream.WriteObject("child0", CStoredChain(levels - 1));
        return true;
    }

private:
    // Counts the levels below this node, not the nodes: 0 is a single node without children.
    int levels;
};

TEST(TemplateRecorder, StoredCountsAndDepthsAreCheckedAgainstWhatIsThere)
{
    {
        Serialization::CMemDataObject stream;
        // Claims two billion templates with none stored. Reading has to fail on the first missing
        // item instead of trusting the count.
        stream.WriteInt("itemsCount", 2000000000);
        CTemplateParser recorder("TEMPLATE", nullptr, nullptr);
        EXPECT_FALSE(recorder.GetTemplatesMap().DeSerialize(stream));
    }
    {
        // A node claiming many children, none of them stored.
        Serialization::CMemDataObject node;
        node.WriteString("name", "A");
        Serialization::CMemDataObject empty;
        // An empty attributes object is supplied so that the children count is what the node gets
        // wrong.
        node.WriteObject("attributes", empty);
        node.WriteInt("childrenCount", 2000000000);
        CTemplateNode read;
        EXPECT_FALSE(read.DeSerialize(node));
        // A failed read must not leave children behind, neither claimed nor half read.
        EXPECT_EQ(read.GetChildrenCount(), 0);
    }
    {
        // A stored chain deeper than a recorded tree may be.
        const CStoredChain tooDeep(CTemplateNode::MaxTreeDepth + 1);
        // Exactly at the limit, one level less than the chain above, so the pair pins down the
        // boundary from both sides.
        const CStoredChain deepest(CTemplateNode::MaxTreeDepth);
        Serialization::CMemDataObject stream;
        stream.WriteObject("tooDeep", tooDeep);
        stream.WriteObject("deepest", deepest);
        CTemplateNode refused;
        EXPECT_FALSE(stream.ReadObject("tooDeep", refused));
        CTemplateNode fits;
        EXPECT_TRUE(stream.ReadObject("deepest", fits));
        // A chain of n levels reports depth n, so the root is not counted and the deepest accepted
        // tree has MaxTreeDepth + 1 nodes in a line.
        EXPECT_EQ(fits.GetTreeDepth(), CTemplateNode::MaxTreeDepth);
    }
}

} // namespace
} // namespace Orvex::SkinEngine
