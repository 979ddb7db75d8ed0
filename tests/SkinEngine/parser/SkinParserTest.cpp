#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/IParsedTemplate.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Serialization/CMemDataObject.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <iconv.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace Orvex::SkinEngine
{
namespace
{

using Testing::CElementRecorder;
using Testing::CSkinFolder;
using Testing::Events;
using Testing::Messages;
using Testing::ParseSkin;

TEST(SkinParser, HandlersRunInDocumentOrderWithTheirAttributes)
{
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<SKIN version=\"2\">\n"
                                                      "  <A x=\"1\" y=\"two\"><B z=\"\"/></A>\n"
                                                      "  <C/>\n"
                                                      "</SKIN>\n");
    const auto out = ParseSkin(skin, {"SKIN", "A", "B", "C"});
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.events,
              (Events{"SKIN(version=2)", "A(x=1,y=two)", "B(z=)", "/B", "/A", "C", "/C", "/SKIN"}));
    EXPECT_TRUE(out.errors.empty());
}

TEST(SkinParser, UnknownElementIsSkippedButItsChildrenAreStillDispatched)
{
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<SKIN><ODD a=\"1\"><B/></ODD></SKIN>");
    const auto out = ParseSkin(skin, {"SKIN", "B"});
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.events, (Events{"SKIN", "B", "/B", "/SKIN"}));
    EXPECT_EQ(out.infos, (Events{"Skipping 'ODD': unknown tag"}));
}

TEST(SkinParser, TextIsReadAsUtf8)
{
    CSkinFolder folder;
    const std::string skin =
        folder.Write("skin.xml", "<SKIN label=\"Gain \xC3\xA9 \xF0\x9F\x8E\xB5 &#233;\"/>");
    const auto out = ParseSkin(skin, {"SKIN"});
    EXPECT_EQ(out.events, (Events{"SKIN(label=Gain \xC3\xA9 \xF0\x9F\x8E\xB5 \xC3\xA9)", "/SKIN"}));
}

TEST(SkinParser, RootElementIsCheckedFirstAndReservedAfterwards)
{
    CSkinFolder folder;
    {
        const std::string skin = folder.Write("wrong.xml", "<SKIN><A/></SKIN>");
        const auto out = ParseSkin(skin, {"MODEL", "SKIN", "A"}, "MODEL");
        EXPECT_FALSE(out.result);
        EXPECT_EQ(out.errors, (Events{"Invalid file: root element must be 'MODEL'"}));
        // The refused root neither starts nor ends; the rest of the file is still dispatched.
        EXPECT_EQ(out.events, (Events{"A", "/A"}));
    }
    {
        const std::string skin =
            folder.Write("nested.xml", "<MODEL><A><MODEL><A/></MODEL></A></MODEL>");
        const auto out = ParseSkin(skin, {"MODEL", "A"}, "MODEL");
        EXPECT_FALSE(out.result);
        EXPECT_EQ(out.errors, (Events{"Invalid file: 'MODEL' is reserved for root element"}));
        // Only the outer MODEL's end reaches the end handler.
        EXPECT_EQ(out.events, (Events{"MODEL", "A", "A", "/A", "/A", "/MODEL"}));
    }
}

TEST(SkinParser, SecondHandlerForANameReplacesAndDeletesTheFirst)
{
    struct CCounted : Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
    {
        CCounted(int* runs, bool* deleted) : runs(runs), deleted(deleted) {}
        ~CCounted() override { *deleted = true; }
        bool Execute(const Containers::IConstNamedAttributes&) override
        {
            ++*runs;
            return true;
        }
        int* runs;
        bool* deleted;
    };
    CSkinFolder folder;
    const std::string skin = folder.Write("skin.xml", "<A/>");
    CoreUtilities::CMemMessageLog log;
    int firstRuns = 0, secondRuns = 0;
    bool firstDeleted = false, secondDeleted = false;
    {
        CSkinParser parser(&log);
        EXPECT_TRUE(parser.AddElementStartHandler("A", new CCounted(&firstRuns, &firstDeleted)));
        EXPECT_TRUE(parser.AddElementStartHandler("A", new CCounted(&secondRuns, &secondDeleted)));
        EXPECT_TRUE(firstDeleted);
        EXPECT_FALSE(
            parser.AddElementStartHandler(nullptr, new CCounted(&firstRuns, &firstDeleted)));
        EXPECT_TRUE(parser.Parse(skin.c_str()));
        EXPECT_FALSE(secondDeleted);
    }
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_TRUE(secondDeleted);
}

TEST(SkinParser, ResetKeepsOnlyTheDirectives)
{
    CSkinFolder folder;
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><VARIABLE id=\"v\" value=\"1\"/><A b=\"$v$\"/></SKIN>");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A"});
    parser.Reset();
    EXPECT_TRUE(parser.Parse(skin.c_str()));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(Messages(log, 2),
              (Events{"Skipping 'SKIN': unknown tag", "Skipping 'A': unknown tag"}));
}

TEST(SkinParser, MissingFileFailsWithItsPathAndHandlersStayRegistered)
{
    CSkinFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"A"});
    const std::string missing = folder.Path("missing.xml");
    EXPECT_FALSE(parser.Parse(missing.c_str()));
    EXPECT_EQ(Messages(log, 0), (Events{missing + ": file does not exist"}));
    EXPECT_FALSE(parser.Parse(nullptr));

    const std::string skin = folder.Write("skin.xml", "<A/>");
    EXPECT_TRUE(parser.Parse(skin.c_str()));
    EXPECT_EQ(recorder.events, (Events{"A", "/A"}));
}

TEST(SkinParser, MalformedXmlIsAFatalErrorWithItsLineAndFileRelativeToTheRoot)
{
    CSkinFolder folder;
    folder.Write("parts/broken.xml", "<PART>\n<A>\n</B>\n</PART>\n");
    const std::string skin =
        folder.Write("skin.xml", "<SKIN>\n<INCLUDE file=\"parts/broken.xml\"/>\n<C/>\n</SKIN>\n");
    const auto out = ParseSkin(skin, {"SKIN", "PART", "A", "C"});
    EXPECT_FALSE(out.result);
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.errors[0].rfind("Fatal error line 3: ", 0), 0u) << out.errors[0];
    EXPECT_NE(out.errors[0].find(" (parts/broken.xml)"), std::string::npos) << out.errors[0];
    // The included reader stopped; the including file goes on.
    EXPECT_EQ(out.events, (Events{"SKIN", "PART", "A", "C", "/C", "/SKIN"}));
}

TEST(SkinParser, ReaderErrorsFailTheParseAndWarningsDoNot)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    xercesc::XMLPlatformUtils::Initialize();
    {
        XMLCh* message = xercesc::XMLString::transcode("something odd");
        const xercesc::SAXParseException exception(message, nullptr, nullptr, 7, 1);
        parser.warning(exception);
        EXPECT_TRUE(parser.GetSuccessFlag());
        parser.error(exception);
        EXPECT_FALSE(parser.GetSuccessFlag());
        xercesc::XMLString::release(&message);
    }
    xercesc::XMLPlatformUtils::Terminate();
    EXPECT_EQ(Messages(log, 1), (Events{"7: something odd ()"}));
    EXPECT_EQ(Messages(log, 0), (Events{"line 7: something odd ()"}));
}

// A plain reader with the library's default settings, to show what the fixtures would leak.
struct CDefaultReaderProbe : xercesc::DefaultHandler
{
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                      const xercesc::Attributes& attributes) override
    {
        char* name = xercesc::XMLString::transcode(qname);
        names.push_back(name);
        xercesc::XMLString::release(&name);
        attributeCount += attributes.getLength();
    }
    std::vector<std::string> names;
    std::size_t attributeCount = 0;
};

struct CProbeResult
{
    std::vector<std::string> names;
    std::size_t attributeCount = 0;
};

CProbeResult ReadWithDefaults(const std::string& path)
{
    CDefaultReaderProbe probe;
    xercesc::XMLPlatformUtils::Initialize();
    {
        std::unique_ptr<xercesc::SAX2XMLReader> reader(
            xercesc::XMLReaderFactory::createXMLReader());
        reader->setContentHandler(&probe);
        reader->setErrorHandler(&probe);
        XMLCh* file = xercesc::XMLString::transcode(path.c_str());
        reader->parse(file);
        xercesc::XMLString::release(&file);
    }
    xercesc::XMLPlatformUtils::Terminate();
    return CProbeResult{probe.names, probe.attributeCount};
}

TEST(SkinParser, ExternalEntitiesAndDtdsAreNeverLoaded)
{
    CSkinFolder folder;
    const std::string secret = folder.Write("secret.xml", "<LEAKED/>");
    const std::string dtd = folder.Write("secret.dtd", "<!ATTLIST A leaked CDATA \"yes\">\n"
                                                       "<!ENTITY word \"LEAKED\">\n");
    const std::string entity =
        folder.Write("entity.xml", "<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE SKIN [\n<!ENTITY leak SYSTEM \"file://" +
                                       secret +
                                       "\">\n]>\n"
                                       "<SKIN><A/>&leak;<B/></SKIN>\n");
    const std::string external =
        folder.Write("external.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE SKIN SYSTEM \"file://" +
                                         dtd + "\">\n<SKIN><A/><B/></SKIN>\n");
    const std::string parameter =
        folder.Write("parameter.xml", "<?xml version=\"1.0\"?>\n"
                                      "<!DOCTYPE SKIN [\n<!ENTITY % pe SYSTEM \"file://" +
                                          dtd +
                                          "\">\n%pe;\n]>\n"
                                          "<SKIN><A/><B/></SKIN>\n");

    // The fixtures do leak through a reader left at its defaults.
    EXPECT_EQ(ReadWithDefaults(entity).names, (Events{"SKIN", "A", "LEAKED", "B"}));
    EXPECT_EQ(ReadWithDefaults(parameter).attributeCount, 1u);

    {
        const auto out = ParseSkin(entity, {"SKIN", "A", "B", "LEAKED"});
        EXPECT_FALSE(out.result);
        for (const std::string& event : out.events)
            EXPECT_EQ(event.find("LEAKED"), std::string::npos) << event;
        EXPECT_EQ(out.warnings,
                  (Events{"file://" + secret + ": external entities are not loaded"}));
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_EQ(out.errors[0].rfind("Fatal error line 5: ", 0), 0u) << out.errors[0];
    }
    {
        // An external DTD subset is skipped without a word; its defaults never apply.
        const auto out = ParseSkin(external, {"SKIN", "A", "B"});
        EXPECT_TRUE(out.result);
        EXPECT_EQ(out.events, (Events{"SKIN", "A", "/A", "B", "/B", "/SKIN"}));
    }
    {
        // A parameter entity is refused before the reader would even ask for it.
        const auto out = ParseSkin(parameter, {"SKIN", "A", "B"});
        EXPECT_FALSE(out.result);
        EXPECT_TRUE(out.events.empty());
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_NE(out.errors[0].find("parameter entity references"), std::string::npos)
            << out.errors[0];
    }
}

TEST(SkinParser, InternalEntityExpansionIsBounded)
{
    CSkinFolder folder;
    std::string dtd = "<!ENTITY e0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i <= 8; ++i)
    {
        std::string value;
        for (int j = 0; j < 10; ++j)
            value += "&e" + std::to_string(i - 1) + ";";
        dtd += "<!ENTITY e" + std::to_string(i) + " \"" + value + "\">\n";
    }
    const std::string skin =
        folder.Write("bomb.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE SKIN [\n" + dtd +
                                     "]>\n<SKIN a=\"&e8;\"/>\n");
    const auto out = ParseSkin(skin, {"SKIN"});
    EXPECT_FALSE(out.result);
    EXPECT_TRUE(out.events.empty());
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_NE(out.errors[0].find("entity expansions"), std::string::npos) << out.errors[0];
}

TEST(SkinParser, ParseLeavesTheProcessLocaleAloneAndNothingOfTheSkinBehind)
{
    CSkinFolder folder;
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><VARIABLE id=\"v\" value=\"1\"/>"
                                 "<DEFINE><BIG base_type=\"A\" size=\"9\"/></DEFINE>"
                                 "<TEMPLATE id=\"T\"><A t=\"1\"/></TEMPLATE><LAST/></SKIN>");
    const std::string second = folder.Write("second.xml", "<SKIN><A v=\"$v$\"/><BIG/><T/></SKIN>");

    struct CLocaleProbe : Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
    {
        explicit CLocaleProbe(std::string* seen) : seen(seen) {}
        bool Execute(const Containers::IConstNamedAttributes&) override
        {
            *seen = std::setlocale(LC_NUMERIC, nullptr);
            return true;
        }
        std::string* seen;
    };

    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* other = std::setlocale(LC_ALL, "C.UTF-8");
    const std::string outside = std::setlocale(LC_ALL, nullptr);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A", "T"});
    std::string during;
    parser.AddElementStartHandler("LAST", new CLocaleProbe(&during));
    EXPECT_TRUE(parser.Parse(skin.c_str()));
    // The process locale is the host's: a parse never switches it, not even while it runs.
    EXPECT_EQ(during, std::string(std::setlocale(LC_NUMERIC, nullptr)));
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), outside);
    EXPECT_STREQ(parser.GetCurrentElementName(), "LAST");
    EXPECT_EQ(parser.GetVariable("v"), nullptr);
    EXPECT_STREQ(parser.GetRootFolder(), "");

    recorder.events.clear();
    EXPECT_TRUE(parser.Parse(second.c_str()));
    EXPECT_EQ(recorder.events, (Events{"SKIN", "A(v=$v$)", "/A", "T", "/T", "/SKIN"}));
    EXPECT_EQ(Messages(log, 2).back(), "Skipping 'BIG': unknown tag");
    if (other != nullptr)
        std::setlocale(LC_ALL, before.c_str());
}

TEST(SkinParser, RecordedContentIsExpandedThenReplayedLikeFileElements)
{
    // A COLLECTION-like handler takes its content instead of having it dispatched.
    struct CCollector
    {
        bool Start(const Containers::IConstNamedAttributes& attributes)
        {
            parser->StartRecording(new Containers::CNamedAttributes(attributes));
            return true;
        }
        bool End()
        {
            Containers::CNamedAttributes* attributes = nullptr;
            content.reset(parser->StopRecording(&attributes));
            kept.reset(attributes);
            return true;
        }
        CSkinParser* parser = nullptr;
        std::unique_ptr<IParsedTemplate> content;
        std::unique_ptr<Containers::CNamedAttributes> kept;
    };

    CSkinFolder folder;
    const std::string skin = folder.Write(
        "skin.xml",
        "<SKIN><VARIABLE id=\"v\" value=\"7\"/>"
        "<DEFINE><BIG base_type=\"A\" size=\"9\"/></DEFINE>"
        "<TEMPLATE id=\"T\"><B arg=\"$arg$\"/></TEMPLATE>"
        "<GROUP id=\"g\"><BIG v=\"$v$\"><T arg=\"x\"/></BIG><A i=\"$item_id$\"/></GROUP>"
        "<AFTER/></SKIN>");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A", "B", "AFTER"});
    CCollector collector;
    collector.parser = &parser;
    parser.AddElementStartHandler(
        "GROUP",
        new Core::TArgReturnCommand<CCollector, bool, const Containers::IConstNamedAttributes&>(
            &collector, &CCollector::Start));
    parser.AddElementEndHandler(
        "GROUP", new Core::TReturnCommand<CCollector, bool>(&collector, &CCollector::End));
    EXPECT_TRUE(parser.Parse(skin.c_str()));
    EXPECT_EQ(recorder.events, (Events{"SKIN", "AFTER", "/AFTER", "/SKIN"}));
    ASSERT_NE(collector.content, nullptr);
    ASSERT_NE(collector.kept, nullptr);
    EXPECT_STREQ(collector.kept->GetAttribute("id"), "g");

    recorder.events.clear();
    Containers::CNamedAttributes arguments;
    arguments.SetAttribute("item_id", "g[0]");
    EXPECT_EQ(collector.content->CreateInstance(arguments, &parser), nullptr);
    EXPECT_EQ(recorder.events,
              (Events{"A(base_type=A,size=9,v=7)", "B(arg=x)", "/B", "/A", "A(i=g[0])", "/A"}));

    Containers::CNamedAttributes* attributes = &arguments;
    EXPECT_EQ(parser.StopRecording(&attributes), nullptr);
    EXPECT_EQ(attributes, nullptr);
}

TEST(SkinParser, PublicStateCarriesTheFilePathsToAReplayingParser)
{
    CSkinFolder folder;
    const std::string skin = folder.Write("sub/skin.xml", "<SKIN/>");
    Serialization::CMemDataObject stored;
    {
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        struct CStore : Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
        {
            CStore(CSkinParser* parser, Serialization::CMemDataObject* stored)
                : parser(parser), stored(stored)
            {
            }
            bool Execute(const Containers::IConstNamedAttributes&) override
            {
                return parser->GetPublicState().Serialize(*stored);
            }
            CSkinParser* parser;
            Serialization::CMemDataObject* stored;
        };
        parser.AddElementStartHandler("SKIN", new CStore(&parser, &stored));
        EXPECT_TRUE(parser.Parse(skin.c_str()));
    }
    CoreUtilities::CMemMessageLog log;
    CSkinParser replaying(&log);
    EXPECT_TRUE(replaying.GetPublicState().DeSerialize(stored));
    EXPECT_EQ(replaying.GetRootFolder(), folder.Folder() + "sub/");
    EXPECT_EQ(replaying.GetCurrentFile(), skin);

    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("image", "knob.png");
    char* path = replaying.ResolveFileAttribute(attributes, "image");
    EXPECT_EQ(std::string(path), folder.Folder() + "sub/knob.png");
    delete[] path;

    // A field that cannot be read leaves its string empty.
    Serialization::CMemDataObject partial;
    partial.WriteString("currentFile", "x.xml");
    EXPECT_FALSE(replaying.GetPublicState().DeSerialize(partial));
    EXPECT_STREQ(replaying.GetRootFolder(), "");
    EXPECT_STREQ(replaying.GetCurrentFile(), "x.xml");
}

TEST(SkinParser, ImageLookupsTryStateVariantsBeforeThePlainFile)
{
    CSkinFolder folder;
    folder.Write("skin.xml", "<SKIN/>");
    Serialization::CMemDataObject state;
    state.WriteString("rootFilePath", folder.Folder().c_str());
    state.WriteString("currentFile", folder.Path("skin.xml").c_str());
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    ASSERT_TRUE(parser.GetPublicState().DeSerialize(state));

    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("image", "a.png");
    CSkinParser::TNameParts parts;
    parts.SetSize(2, false);
    parts.data[0] = "image";
    parts.data[1] = "_disabled";
    auto find = [&]
    {
        char* path = parser.FindFileAttribute(attributes, parts);
        std::string text = path != nullptr ? path : "(null)";
        delete[] path;
        parser.ClearFileCache();
        return text;
    };
    EXPECT_EQ(find(), "(null)");
    folder.Write("a.png", "");
    EXPECT_EQ(find(), folder.Path("a.png"));
    folder.Write("a_disabled.png", "");
    EXPECT_EQ(find(), folder.Path("a_disabled.png"));
    attributes.SetAttribute("image_disabled", "/other.png");
    EXPECT_EQ(find(), folder.Path("other.png"));

    // Suffix parts: image + _hover, only "image" set.
    attributes.RemoveAttribute("image_disabled");
    CSkinParser::TNameParts image;
    image.SetSize(1, false);
    image.data[0] = "image";
    CSkinParser::TNameParts hover;
    hover.SetSize(1, false);
    hover.data[0] = "_hover";
    char* path = parser.FindFileAttributeWithSuffix(attributes, image, hover);
    EXPECT_EQ(path, nullptr);
    delete[] path;
    parser.ClearFileCache();
    folder.Write("a_hover.png", "");
    path = parser.FindFileAttributeWithSuffix(attributes, image, hover);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), folder.Path("a_hover.png"));
    delete[] path;
}

TEST(SkinParser, FileExistenceIsCachedUntilCleared)
{
    CSkinFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    const std::string file = folder.Write("f.png", "");
    EXPECT_TRUE(parser.FileExists(file.c_str()));
    std::remove(file.c_str());
    EXPECT_TRUE(parser.FileExists(file.c_str()));
    parser.ClearFileCache();
    EXPECT_FALSE(parser.FileExists(file.c_str()));
    EXPECT_FALSE(parser.FileExists(""));
    EXPECT_FALSE(parser.FileExists(nullptr));
}

TEST(SkinParser, ResolveFileAttributePrefersTheSuffixedAttribute)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    Serialization::CMemDataObject state;
    state.WriteString("rootFilePath", "/skins/");
    state.WriteString("currentFile", "/skins/a.xml");
    ASSERT_TRUE(parser.GetPublicState().DeSerialize(state));
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("image", "k\\nob.png");
    auto resolve = [&](const char* suffix, const char* insert)
    {
        char* path = parser.ResolveFileAttribute(attributes, "image", suffix, insert);
        std::string text = path != nullptr ? path : "(null)";
        delete[] path;
        return text;
    };
    EXPECT_EQ(resolve(nullptr, nullptr), "/skins/k/nob.png");
    EXPECT_EQ(resolve("_mask", "_mask"), "/skins/k/nob_mask.png");
    attributes.SetAttribute("image_mask", "m.png");
    EXPECT_EQ(resolve("_mask", "_mask"), "/skins/m.png");
    attributes.RemoveAllAttributes();
    EXPECT_EQ(resolve("_mask", "_mask"), "(null)");
}

} // namespace
// Included files are outside input too: one over the size bound and anything that is not a
// regular file (a device could be endless) are refused with a message, and the parse goes on.
TEST(SkinParser, IncludesOfHugeFilesAndDevicesAreRefused)
{
    CSkinFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"A", "B"});
    const std::string big = folder.Write("big.xml", "<B/>");
    std::filesystem::resize_file(big, CSkinParser::MaxSkinFileSize + 1);
    std::filesystem::create_symlink("/dev/zero", folder.Path("zero.xml"));
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><INCLUDE file=\"big.xml\"/><INCLUDE file=\"zero.xml\"/><A/></SKIN>");
    EXPECT_FALSE(parser.Parse(skin.c_str()));
    EXPECT_EQ(recorder.events, (Events{"A", "/A"}));
    const std::vector<std::string> errors = Messages(log, 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(
        errors[0].find("big.xml: file too large (more than 8388608 bytes, 8 MB, in one skin file)"),
        std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("zero.xml: file cannot be read"), std::string::npos) << errors[1];
}

// Repeats inside repeats stop at the parse's expansion bound (the million elements they ask for
// are never visited), with one message; the log stays bounded whatever the skin makes it say.
TEST(SkinParser, NestedRepeatsOfUnknownElementsStopAtTheBound)
{
    CSkinFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><REPEAT count=\"100\"><REPEAT count=\"100\"><REPEAT count=\"100\">"
                    "<NOPE/></REPEAT></REPEAT></REPEAT></SKIN>");
    parser.Parse(skin.c_str());
    EXPECT_LT(parser.GetBudget().GetExpansionCount(), 2LL * CSkinParser::DefaultExpansionLimit);
    EXPECT_LE(log.GetEntriesCount(), 2 * CoreUtilities::CMemMessageLog::MaxEntries + 1);
    EXPECT_EQ(1, log.GetMessagesCountOfType(0));
    const CoreUtilities::CMemMessageLog::CEntry* refusal =
        log.GetEntry(CoreUtilities::CMemMessageLog::MaxEntries);
    ASSERT_NE(nullptr, refusal);
    EXPECT_EQ(0, refusal->type) << "the expansion limit, kept after the log's share of notes";
}

// A mistake inside a repeat or a template is made again by every copy: once a failing parse has
// reported its share of errors the reading stops, instead of compiling and reporting the same
// broken formula ten thousand times. A few errors still leave the rest of the file read.
TEST(SkinParser, AFailingParseStopsReadingAfterItsShareOfErrors)
{
    const std::string brokenCount = "<REPEAT count=\"100 h_position='\"><NOPE/></REPEAT>";
    std::string manyInstances = "<TEMPLATE id=\"T\">" + brokenCount + "</TEMPLATE>";
    for (int i = 0; i < 5000; ++i)
        manyInstances += "<T/>";
    struct Case
    {
        const char* name;
        std::string body;
        int errors;
    };
    const Case cases[] = {
        {"an error in every copy of a repeat",
         "<REPEAT count=\"100\"><REPEAT count=\"100\">" + brokenCount + "</REPEAT></REPEAT>",
         CSkinParser::MaxErrorMessages + 1},
        {"an error in every instance of a template", manyInstances,
         CSkinParser::MaxErrorMessages + 1},
        {"a few errors", "<REPEAT count=\"3\">" + brokenCount + "</REPEAT>", 3},
    };
    CSkinFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        CElementRecorder recorder;
        recorder.Register(parser, {"SKIN", "A"});
        const std::string skin = folder.Write("skin.xml", "<SKIN>" + c.body + "<A/></SKIN>");
        EXPECT_FALSE(parser.Parse(skin.c_str()));
        const std::vector<std::string> errors = Messages(log, 0);
        ASSERT_EQ(static_cast<int>(errors.size()), c.errors);
        EXPECT_NE(errors.front().find("is an invalid formula"), std::string::npos);
        const bool stopped = c.errors > CSkinParser::MaxErrorMessages;
        if (stopped)
        {
            EXPECT_NE(errors.back().find("more than 100 errors, the rest of the skin is not read"),
                      std::string::npos)
                << errors.back();
        }
        EXPECT_LT(parser.GetBudget().GetExpansionCount(), 1000);
        EXPECT_EQ(!recorder.events.empty() && recorder.events.back() == "/SKIN", !stopped);
    }
}

} // namespace Orvex::SkinEngine

namespace Orvex::SkinEngine
{

// Hostile skins cost what the load budget allows and no more: each is refused whole with one
// message naming the bound it passed, the reading stops there, and the handlers see no more
// elements than the bound lets through.
TEST(SkinParser, SkinsOverTheLoadBudgetAreRefusedWholeWithOneMessage)
{
    const auto nested = [](const std::string& tag, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<" + tag + ">";
        for (int i = 0; i < count; ++i)
            text += "</" + tag + ">";
        return text;
    };
    std::string doubled = "<VARIABLE id=\"v0\" value=\"ab\"/>";
    for (int i = 1; i <= 30; ++i)
        doubled += "<VARIABLE id=\"v" + std::to_string(i) + "\" value=\"$v" +
                   std::to_string(i - 1) + "$$v" + std::to_string(i - 1) + "$\"/>";
    std::string manyTexts = "<VARIABLE id=\"big\" value=\"" + std::string(60000, 'x') + "\"/>";
    for (int i = 0; i < 2000; ++i)
        manyTexts += "<A value=\"$big$\"/>";
    std::string argument = "<TEMPLATE id=\"T\" a=\"\"><A value=\"";
    for (int i = 0; i < 2000; ++i)
        argument += "$a$";
    argument += "\"/></TEMPLATE><VARIABLE id=\"big\" value=\"" + std::string(60000, 'y') +
                "\"/><T a=\"$big$\"/>";
    std::string includes;
    for (int i = 0; i < 2000; ++i)
        includes += "<INCLUDE file=\"part.xml\"/>";
    struct Case
    {
        const char* name;
        std::string body;
        const char* bound;
    };
    const Case cases[] = {
        {"nested elements", nested("A", 20000), "more than 256 nested elements"},
        {"nested unknown elements", nested("NOPE", 100000), "more than 256 nested elements"},
        {"a variable doubled 30 times", doubled, "bytes in one attribute"},
        {"many texts of a large variable", manyTexts, "more than 4194304 bytes of attribute text"},
        {"one huge text", "<A value=\"" + std::string(1 << 20, 'x') + "\"/>",
         "more than 65536 bytes in one attribute"},
        {"a template argument multiplied", argument, "more than 65536 bytes in one attribute"},
        {"a large file included again and again", includes, "bytes of skin files"},
        {"repeats of repeats",
         "<REPEAT count=\"1000\"><REPEAT count=\"1000\"><A/></REPEAT></REPEAT>",
         "more than 20000 elements"},
    };
    CSkinFolder folder;
    // 6 MB, mostly a comment: three includes of it pass the bytes a parse may read.
    folder.Write("part.xml", "<A/><!--" + std::string(6 << 20, 'z') + "-->");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        CElementRecorder recorder;
        recorder.Register(parser, {"SKIN", "A"});
        const std::string skin = folder.Write("skin.xml", "<SKIN>" + c.body + "<A/></SKIN>");
        EXPECT_FALSE(parser.Parse(skin.c_str()));
        const std::vector<std::string> errors = Messages(log, 0);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("skin refused"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.bound), std::string::npos) << errors[0];
        EXPECT_LE(recorder.events.size(), 2u * CSkinLoadBudget::MaxElements);
        EXPECT_NE(recorder.events.empty() ? "" : recorder.events.back(), "/SKIN")
            << "the reading stopped where the budget ran out";
    }
}

// The same text in UTF-16 (little-endian, with its byte order mark): an encoding of its own
// for the reader, which must not carry a document past the checks.
std::string Utf16(const std::string& ascii)
{
    std::string wide = "\xFF\xFE";
    for (char c : ascii)
    {
        wide.push_back(c);
        wide.push_back('\0');
    }
    return wide;
}

// The reader builds an entity's text before any bound of the skin sees it, and expands
// parameter entities without counting them: the internal DTD subset is bounded before the reader
// runs (its length bounds the text of one expansion, which sets how many a file may make), and
// no parameter entity may be referenced. Entities of a reasonable size still work.
TEST(SkinParser, EntityTextIsBoundedBeforeTheReaderBuildsIt)
{
    const auto declare = [](const std::string& value, int references)
    {
        std::string refs;
        for (int i = 0; i < references; ++i)
            refs += "&e;";
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE SKIN [\n<!ENTITY e \"" + value +
               "\">\n]>\n<SKIN><A v=\"" + refs + "\"/></SKIN>\n";
    };
    // Parameter entities nested eight deep, ten references each: 10^8 expansions in a few
    // hundred bytes.
    std::string nested = "<!ENTITY % p0 \"\">\n";
    for (int i = 1; i <= 8; ++i)
    {
        std::string value;
        for (int j = 0; j < 10; ++j)
            value += "&#37;p" + std::to_string(i - 1) + ";";
        nested += "<!ENTITY % p" + std::to_string(i) + " \"" + value + "\">\n";
    }
    const std::string parameters = "<!DOCTYPE SKIN [\n" + nested + "%p8;\n]>\n<SKIN/>\n";
    const std::string bigEntity = declare(std::string(200 * 1024, 'x'), 3000);
    struct Case
    {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"a 200 KB entity referenced 3,000 times", bigEntity,
         "more than 65536 characters in the internal DTD subset) (skin.xml)"},
        {"the same in UTF-16", Utf16(bigEntity), "characters in the internal DTD subset"},
        {"the same in an 8-bit encoding the reader decodes itself",
         "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>" + bigEntity.substr(21),
         "characters in the internal DTD subset"},
        {"a 60 KB entity referenced 3,000 times", declare(std::string(60 * 1024, 'x'), 3000),
         "more than 17 entity expansions in one file"},
        {"nested parameter entities", parameters,
         "more than 0 parameter entity references) (skin.xml)"},
        {"nested parameter entities in UTF-16", Utf16(parameters), "parameter entity references"},
        {"a parameter entity in an entity's value",
         "<!DOCTYPE SKIN [<!ENTITY % p 'x'><!ENTITY e '%p;'>]><SKIN/>",
         "parameter entity references"},
        {"an unclosed subset", "<!DOCTYPE SKIN [<!ENTITY e '" + std::string(70000, 'x'),
         "characters in the internal DTD subset"},
    };
    CSkinFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto out = ParseSkin(folder.Write("skin.xml", c.text), {"SKIN", "A"});
        EXPECT_FALSE(out.result);
        // Only the root may have started: the reader stops at the expansion past the bound.
        EXPECT_LE(out.events.size(), 1u);
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_NE(out.errors[0].find(c.error), std::string::npos) << out.errors[0];
    }

    // What a skin may do with entities: short ones referenced often, a declared but unused
    // parameter entity, brackets, quotes and percent signs where they are only text.
    std::string references;
    for (int i = 0; i < 200; ++i)
        references += "&e;";
    const std::string fine = "<?xml version=\"1.0\"?>\n<!DOCTYPE SKIN [\n"
                             "<!-- don't: ] -->\n<!ENTITY % unused \"x\">\n"
                             "<!ENTITY e \"ab\">\n<!ENTITY q \"[']\">\n"
                             "<!ATTLIST A w CDATA \"5%\">\n]>\n<SKIN><A v=\"" +
                             references + "&q;\"/></SKIN>\n";
    for (const std::string& text : {fine, Utf16(fine)})
    {
        const auto out = ParseSkin(folder.Write("fine.xml", text), {"SKIN", "A"});
        EXPECT_TRUE(out.result);
        EXPECT_TRUE(out.errors.empty()) << out.errors[0];
        ASSERT_EQ(out.events.size(), 4u);
        std::string value;
        for (int i = 0; i < 200; ++i)
            value += "ab";
        EXPECT_EQ(out.events[1], "A(v=" + value + "['],w=5%)");
    }
}

// The text of a UTF-8 string in UTF-16 (little-endian, with its byte order mark).
std::string Utf16FromUtf8(const std::string& text)
{
    std::string wide = "\xFF\xFE";
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t unit = c;
        int length = 1;
        if (c >= 0xE0)
        {
            unit = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            length = 3;
        }
        else if (c >= 0xC0)
        {
            unit = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            length = 2;
        }
        wide.push_back(static_cast<char>(unit & 0xFF));
        wide.push_back(static_cast<char>(unit >> 8));
        i += length;
    }
    return wide;
}

// XML 1.1 reads NEL and LSEP as line ends wherever white space may stand, which a look at the
// bytes with XML 1.0's white space does not: the document type declaration is measured as the
// reader itself reports it, so an entity or a parameter entity behind such white space is held
// to the same bounds, in UTF-8 and in UTF-16.
TEST(SkinParser, DocumentTypeIsMeasuredAsTheReaderReadsIt)
{
    const std::string nel = "\xC2\x85";
    const std::string lsep = "\xE2\x80\xA8";
    // The declaration with one white space character replaced by space at each of its places.
    const auto document = [](const std::string& space, int place, const std::string& value,
                             int references, bool parameters)
    {
        const auto at = [&](int i) { return place == i ? space : std::string(" "); };
        std::string refs;
        for (int i = 0; i < references; ++i)
            refs += "&e;";
        std::string subset =
            at(3) + "<!ENTITY" + at(4) + "e" + at(5) + "\"" + value + "\">" + at(6);
        if (parameters)
        {
            subset += "<!ENTITY % p0 \"\">";
            for (int i = 1; i <= 8; ++i)
            {
                std::string text;
                for (int j = 0; j < 10; ++j)
                    text += "&#37;p" + std::to_string(i - 1) + ";";
                subset += "<!ENTITY % p" + std::to_string(i) + " \"" + text + "\">" + at(6);
            }
            subset += "%p8;" + at(6);
        }
        return "<?xml version=\"1.1\"?>" + at(0) + "<!DOCTYPE" + at(1) + "SKIN" + at(2) + "[" +
               subset + "]" + at(7) + ">" + at(8) + "<SKIN><A v=\"" + refs + "\"/></SKIN>";
    };
    struct Case
    {
        std::string value;
        int references;
        bool parameters;
        const char* error;
    };
    const Case cases[] = {
        {std::string(120 * 1024, 'x'), 4000, false, "characters in the internal DTD subset"},
        {std::string(60 * 1024, 'x'), 100, false, "more than 17 entity expansions in one file"},
        {"x", 1, true, "parameter entity references"},
    };
    CSkinFolder folder;
    for (const std::string& space : {nel, lsep})
        for (int place = 0; place <= 8; ++place)
            for (const Case& c : cases)
                for (bool wide : {false, true})
                {
                    SCOPED_TRACE(testing::Message()
                                 << (space == nel ? "NEL" : "LSEP") << " at " << place << ", "
                                 << c.error << (wide ? ", UTF-16" : ""));
                    std::string text = document(space, place, c.value, c.references, c.parameters);
                    if (wide)
                        text = Utf16FromUtf8(text);
                    const auto out = ParseSkin(folder.Write("skin.xml", text), {"SKIN", "A"});
                    EXPECT_FALSE(out.result);
                    EXPECT_LE(out.events.size(), 1u);
                    ASSERT_FALSE(out.errors.empty());
                    EXPECT_NE(out.errors[0].find(c.error), std::string::npos) << out.errors[0];
                }

    // The neighbours that load: the same white space with an entity of a reasonable size.
    for (const std::string& space : {nel, lsep})
        for (int place = 0; place <= 8; ++place)
        {
            SCOPED_TRACE(place);
            const auto out = ParseSkin(
                folder.Write("fine.xml", document(space, place, "ab", 200, false)), {"SKIN", "A"});
            EXPECT_TRUE(out.result);
            EXPECT_TRUE(out.errors.empty()) << out.errors[0];
            ASSERT_EQ(out.events.size(), 4u);
        }
}

// A file included from inside a template's replay is read with a document type of its own: the
// including file's entities (in attribute values and in content, where the reader reports them),
// and its bound on their expansions, hold again once it is read.
TEST(SkinParser, AnIncludeInsideAReplayHasADocumentTypeOfItsOwn)
{
    CSkinFolder folder;
    folder.Write("part.xml", "<!DOCTYPE B [<!ENTITY f \"xyz\">]>\n<B v=\"&f;\">&f;</B>\n");
    const auto skin = [&](const std::string& entity, int references)
    {
        std::string after;
        for (int i = 0; i < references; ++i)
            after += "<A>&e;</A>\n";
        return folder.Write("skin.xml", "<!DOCTYPE SKIN [<!ENTITY e \"" + entity +
                                            "\">]>\n<SKIN>\n<TEMPLATE id=\"T\"><INCLUDE "
                                            "file=\"part.xml\"/><TEMPLATE_INNER_CONTENT/></"
                                            "TEMPLATE>\n<T><A v=\"&e;\">&e;</A></T>\n" +
                                            after + "</SKIN>\n");
    };

    auto out = ParseSkin(skin("ab", 1), {"SKIN", "A", "B"});
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.errors.empty()) << out.errors[0];
    EXPECT_EQ(out.events, (Events{"SKIN", "B(v=xyz)", "/B", "A(v=ab)", "/A", "A", "/A", "/SKIN"}));

    // An entity of 60 KB may be expanded 17 times in its file, the include notwithstanding.
    const std::string large(60 * 1024, 'x');
    out = ParseSkin(skin(large, 15), {"SKIN", "A", "B"});
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.errors.empty()) << out.errors[0];
    EXPECT_EQ(out.events.size(), 2u + 2u + 2u * 16u);
    out = ParseSkin(skin(large, 16), {"SKIN", "A", "B"});
    EXPECT_FALSE(out.result);
    ASSERT_FALSE(out.errors.empty());
    EXPECT_NE(out.errors[0].find("more than 17 entity expansions in one file"), std::string::npos)
        << out.errors[0];
}

// The reader builds a start tag whole, every attribute checked against every other and every
// prefix looked up among the bindings, before any callback: attributes per tag and namespace
// bindings are counted in the text first (over-counting is fine), in the encoding the reader
// reads, and text that cannot be decoded for the count is refused.
TEST(SkinParser, StartTagsAreBoundedBeforeTheReaderBuildsThem)
{
    const auto tag = [](int bindings, int attributes, bool prefixed)
    {
        std::string text = "<SKIN";
        for (int i = 0; i < bindings; ++i)
            text += " xmlns:p" + std::to_string(i) + "=\"u" + std::to_string(i) + "\"";
        text += "><A";
        for (int i = 0; i < attributes; ++i)
            text += prefixed ? " p" + std::to_string(i) + ":a=\"\""
                             : " a" + std::to_string(i) + "=\"\"";
        return text + "/></SKIN>";
    };
    std::string attlist = "<!DOCTYPE SKIN [<!ATTLIST A";
    for (int i = 0; i < 600; ++i)
        attlist += " d" + std::to_string(i) + " CDATA \"x\"";
    attlist += ">]><SKIN><A/></SKIN>";
    std::string bindingsApart = "<SKIN>";
    for (int i = 0; i < 20000; ++i)
        bindingsApart += "<A xmlns:p" + std::to_string(i) + "=\"u\"/>";
    bindingsApart += "</SKIN>";
    std::string entityTag = "<!DOCTYPE SKIN [<!ENTITY e '<A";
    for (int i = 0; i < 600; ++i)
        entityTag += " a" + std::to_string(i) + "=\"\"";
    entityTag += "/>'>]><SKIN>&e;</SKIN>";
    struct Case
    {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"20,000 bindings and 20,000 prefixed attributes of one name", tag(20000, 20000, true),
         "attributes in one start tag"},
        {"20,000 bindings, one an element", bindingsApart, "more than 64 namespace bindings"},
        {"one element with 20,000 attributes", tag(0, 20000, false), "attributes in one start tag"},
        {"65 bindings", tag(65, 0, false), "more than 64 namespace bindings"},
        {"513 attributes", tag(0, 513, false), "more than 512 attributes in one start tag"},
        {"the same in UTF-16", Utf16(tag(0, 20000, false)), "attributes in one start tag"},
        {"bindings in UTF-16", Utf16(bindingsApart), "namespace bindings"},
        {"600 declared attributes with defaults", attlist,
         "attribute declarations for one element"},
        {"a tag of 600 attributes in an entity", entityTag, "attributes in one start tag"},
        {"an encoding the reader does not know",
         "<?xml version=\"1.0\" encoding=\"X-NO-SUCH\"?>" + tag(0, 20000, false),
         "its XML declaration cannot be read"},
    };
    CSkinFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double started = OrvexTest::ThreadCpuSeconds();
        const auto out = ParseSkin(folder.Write("skin.xml", c.text), {"SKIN", "A"});
        EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 5.0);
        EXPECT_FALSE(out.result);
        EXPECT_TRUE(out.events.empty());
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_NE(out.errors[0].find(c.error), std::string::npos) << out.errors[0];
    }
    // Within the bounds: the tags load, bound prefixes and all.
    for (const std::string& text : {tag(64, 64, true), tag(0, 500, false), Utf16(tag(3, 3, true))})
    {
        const auto out = ParseSkin(folder.Write("fine.xml", text), {"SKIN", "A"});
        EXPECT_TRUE(out.result);
        EXPECT_TRUE(out.errors.empty()) << out.errors[0];
        EXPECT_EQ(out.events.size(), 4u);
    }
}

// A text the reader stops on at once (text before the root, an unclosed prolog) is reported
// once, by the reader's own message.
TEST(SkinParser, ABrokenPrologIsReportedOnce)
{
    CSkinFolder folder;
    for (const char* text : {"xyz<SKIN/>", "<?xml version=\"1.0\"?><!-- <SKIN/>", "<!DOCTYPE"})
    {
        SCOPED_TRACE(text);
        const auto out = ParseSkin(folder.Write("skin.xml", text), {"SKIN"});
        EXPECT_FALSE(out.result);
        ASSERT_EQ(out.errors.size(), 1u) << out.errors[0] << " / " << out.errors[1];
        EXPECT_NE(out.errors[0].find("Fatal error line 1"), std::string::npos) << out.errors[0];
    }
}

// The text in another encoding (iconv's names), a byte order mark before it if one is given.
std::string Encoded(const std::string& utf8, const char* encoding, const std::string& mark = "")
{
    iconv_t convert = iconv_open(encoding, "UTF-8");
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1)) << encoding;
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    EXPECT_NE(iconv(convert, &in, &inLeft, &to, &toLeft), static_cast<std::size_t>(-1));
    iconv_close(convert);
    out.resize(out.size() - toLeft);
    return mark + out;
}

// A skin's bytes are decoded once, as the reader decides (the family its first bytes show, then
// the encoding its declaration names, however long the declaration), and the checks read that
// text: no encoding shows them other characters than the reader gets. Each text is loaded or
// refused within its bound, naming it.
TEST(SkinParser, EveryEncodingIsCheckedAsTheReaderDecodesIt)
{
    const auto hostile = [](const std::string& declaration)
    {
        std::string text = declaration + "<SKIN xmlns:p=\"u\"><A";
        for (int i = 0; i < 20000; ++i)
            text += " p:a" + std::to_string(i) + "=\"\"";
        return text + "/></SKIN>";
    };
    const auto fine = [](const std::string& declaration)
    { return declaration + "<SKIN><A v=\"\xC3\xA9\"/></SKIN>"; };
    const auto declare = [](const char* encoding, std::size_t padTo = 0)
    {
        std::string text = "<?xml version=\"1.0\"";
        const std::string tail = encoding != nullptr
                                     ? std::string(" encoding=\"") + encoding + "\"?>"
                                     : std::string("?>");
        if (text.size() + tail.size() < padTo)
            text.append(padTo - text.size() - tail.size(), ' ');
        return text + tail;
    };
    struct Encoding
    {
        const char* name;
        // How the text is made from UTF-8 (iconv's name), the mark before it, and the name
        // its declaration gives (none: no declaration).
        const char* iconvName;
        std::string mark;
        const char* declared;
        std::size_t padTo;
    };
    const std::string bom8 = "\xEF\xBB\xBF";
    const Encoding encodings[] = {
        {"UTF-8", "UTF-8", "", nullptr, 0},
        {"UTF-8 with a mark", "UTF-8", bom8, nullptr, 0},
        {"UTF-8 declared", "UTF-8", "", "UTF-8", 0},
        {"UTF-16LE with a mark", "UTF-16LE", "\xFF\xFE", nullptr, 0},
        {"UTF-16LE without a mark", "UTF-16LE", "", "UTF-16", 0},
        {"UTF-16BE with a mark", "UTF-16BE", "\xFE\xFF", nullptr, 0},
        {"UTF-16BE without a mark", "UTF-16BE", "", "UTF-16", 0},
        {"UCS-4LE with a mark", "UCS-4LE", std::string("\xFF\xFE\0\0", 4), nullptr, 0},
        {"UCS-4LE without a mark", "UCS-4LE", "", "UCS-4", 0},
        {"UCS-4BE with a mark", "UCS-4", std::string("\0\0\xFE\xFF", 4), nullptr, 0},
        {"UCS-4BE without a mark", "UCS-4", "", "UCS-4", 0},
        {"EBCDIC IBM037", "IBM037", "", "IBM037", 0},
        {"EBCDIC IBM1047", "IBM1047", "", "IBM1047", 0},
        {"EBCDIC IBM500", "IBM500", "", "IBM500", 0},
        {"ISO-8859-1", "ISO-8859-1", "", "ISO-8859-1", 0},
        {"UTF-16LE, declaration padded to 513 bytes", "UTF-16LE", "\xFF\xFE", "UTF-16", 513},
    };
    CSkinFolder folder;
    for (const Encoding& e : encodings)
    {
        SCOPED_TRACE(e.name);
        const std::string declaration = e.declared != nullptr ? declare(e.declared, e.padTo) : "";
        const double started = OrvexTest::ThreadCpuSeconds();
        const auto refused =
            ParseSkin(folder.Write("skin.xml", Encoded(hostile(declaration), e.iconvName, e.mark)),
                      {"SKIN", "A"});
        EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 5.0);
        EXPECT_FALSE(refused.result);
        ASSERT_EQ(refused.errors.size(), 1u) << refused.errors[0];
        EXPECT_NE(refused.errors[0].find("more than 512 attributes in one start tag"),
                  std::string::npos)
            << refused.errors[0];
        const auto loaded =
            ParseSkin(folder.Write("fine.xml", Encoded(fine(declaration), e.iconvName, e.mark)),
                      {"SKIN", "A"});
        EXPECT_TRUE(loaded.result);
        EXPECT_TRUE(loaded.errors.empty()) << loaded.errors[0];
        EXPECT_EQ(loaded.events, (Events{"SKIN", "A(v=\xC3\xA9)", "/A", "/SKIN"}));
    }

    // The declaration is read to its end wherever that is: one padded past any head a look at
    // the bytes might take names the encoding of the rest; one longer than the reader reads as
    // a declaration is refused.
    for (std::size_t padTo : {511u, 512u, 513u, 4096u, 100000u})
    {
        SCOPED_TRACE(padTo);
        const std::string declaration = declare("IBM037", padTo);
        const auto refused = ParseSkin(
            folder.Write("skin.xml", declaration + Encoded(hostile(""), "IBM037")), {"SKIN", "A"});
        ASSERT_EQ(refused.errors.size(), 1u);
        if (padTo > 4096u)
        {
            EXPECT_NE(refused.errors[0].find("XML declaration cannot be read"), std::string::npos)
                << refused.errors[0];
            continue;
        }
        EXPECT_NE(refused.errors[0].find("attributes in one start tag"), std::string::npos)
            << refused.errors[0];
        const auto loaded = ParseSkin(
            folder.Write("fine.xml", declaration + Encoded(fine(""), "IBM037")), {"SKIN", "A"});
        EXPECT_TRUE(loaded.result);
        EXPECT_EQ(loaded.events, (Events{"SKIN", "A(v=\xC3\xA9)", "/A", "/SKIN"}));
    }

    // Declarations the reader cannot follow, and bytes that are not the text they say: refused
    // before anything is read, saying why.
    struct Refusal
    {
        const char* name;
        std::string text;
        const char* error;
    };
    const Refusal refusals[] = {
        {"UTF-16LE declared in a file of one byte a character", hostile(declare("UTF-16LE")),
         "it is not UTF-16LE text from byte"},
        {"an EBCDIC declaration naming UTF-8 before a UTF-8 body",
         Encoded(declare("UTF-8"), "IBM037") + hostile(""), "attributes in one start tag"},
        {"an EBCDIC declaration before a UTF-8 body", declare("IBM037") + hostile(""), ""},
        {"an unknown encoding", hostile(declare("X-NO-SUCH")),
         "its XML declaration cannot be read"},
        {"a declaration without its end",
         "<?xml version=\"1.0\" encoding=\"IBM037\"" + std::string(70000, ' ') + hostile(""),
         "its XML declaration cannot be read"},
        {"bytes that are not UTF-8", hostile("") + "\xC3(", "it is not UTF-8 text from byte"},
        {"a lone surrogate in UTF-16",
         Encoded("<SKIN/>", "UTF-16LE", "\xFF\xFE") + std::string("\x00\xD8", 2),
         "it is not UTF-16 (LE) text"},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.name);
        const double started = OrvexTest::ThreadCpuSeconds();
        const auto out = ParseSkin(folder.Write("skin.xml", r.text), {"SKIN", "A"});
        EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 5.0);
        EXPECT_FALSE(out.result);
        EXPECT_TRUE(out.events.empty());
        ASSERT_FALSE(out.errors.empty());
        EXPECT_NE(out.errors[0].find(r.error), std::string::npos) << out.errors[0];
        EXPECT_NE(out.errors[0].find("skin.xml"), std::string::npos) << out.errors[0];
    }
}

// A formula is measured on the lexer's own tokens: whatever the lexer makes of a string it
// cannot end (a tab, a control character, an escape it does not know) or of a character it
// drops, the chain after it is seen as the parser would get it, and a chain too long for any
// tree the compiler accepts is refused before it is parsed: the bound and the file named once,
// first, however many such formulas follow.
TEST(SkinParser, FormulasAreMeasuredOnTheLexersTokens)
{
    const auto chain = [](const std::string& link, int terms)
    {
        std::string text = "1";
        for (int i = 0; i < terms; ++i)
            text += link + "1";
        return text;
    };
    const auto variable = [](const std::string& formula)
    { return "<VARIABLE id=\"a\" formula=\"" + formula + "\"/>"; };
    struct Case
    {
        const char* name;
        std::string prolog;
        std::string body;
    };
    const Case cases[] = {
        {"a tab in a string", "", variable("'a&#9;" + chain("+", 30000) + "'")},
        {"a control character in a string", "<?xml version=\"1.1\"?>",
         variable("'a&#1;" + chain("+", 30000) + "'")},
        {"an unknown escape in a string", "", variable("'\\q" + chain("+", 30000) + "'")},
        {"a dropped character before each minus", "", variable(chain("@-", 20000))},
        {"400 long formulas", "",
         [&]
         {
             std::string many;
             for (int i = 0; i < 400; ++i)
                 many += variable(chain("+", 200));
             return many;
         }()},
    };
    CSkinFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double started = OrvexTest::ThreadCpuSeconds();
        const auto out = ParseSkin(
            folder.Write("skin.xml", c.prolog + "<SKIN>" + c.body + "</SKIN>"), {"SKIN", "A"});
        EXPECT_LT(OrvexTest::ThreadCpuSeconds() - started, 2.0);
        EXPECT_FALSE(out.result);
        ASSERT_EQ(out.errors.size(), 1u) << out.errors[0];
        EXPECT_NE(out.errors[0].find("skin refused"), std::string::npos) << out.errors[0];
        EXPECT_NE(out.errors[0].find("a formula chaining more than 127 binary operators on one "
                                     "level) (skin.xml)"),
                  std::string::npos)
            << out.errors[0];
    }
    // The neighbours within the bound compile: signs beside binary minus, and a chain of 127
    // operators.
    const auto out = ParseSkin(folder.Write("fine.xml", "<SKIN>" + variable("-1 - -1 * -(2 - -3)") +
                                                            variable(chain("+", 127)) + "</SKIN>"),
                               {"SKIN"});
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.errors.empty()) << out.errors[0];
}

// Whatever the other bounds let through, an opening ends once the thread building it has taken
// its processor time: the next element, picture or formula refuses the skin, naming the bound.
TEST(SkinParser, AnOpeningIsBoundedByItsProcessorTime)
{
    CSkinFolder folder;
    std::string body;
    for (int i = 0; i < 300; ++i)
        body += "<VARIABLE id=\"v" + std::to_string(i) + "\" formula=\"1+2*3\"/><A/>";
    const std::string skin = folder.Write("skin.xml", "<SKIN>" + body + "</SKIN>");
    for (double bound : {0.0, CSkinOpeningBudget::MaxProcessorSeconds})
    {
        SCOPED_TRACE(bound);
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        CElementRecorder recorder;
        recorder.Register(parser, {"SKIN", "A"});
        parser.GetBudget().BeginOpening(bound);
        const bool parsed = parser.Parse(skin.c_str());
        const std::vector<std::string> errors = Messages(log, 0);
        if (bound > 0)
        {
            EXPECT_TRUE(parsed);
            EXPECT_TRUE(errors.empty()) << errors[0];
            continue;
        }
        EXPECT_FALSE(parsed);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("skin refused, it needs more than its load budget allows (more "
                                 "than 0 seconds of processor time in one opening) (skin.xml)"),
                  std::string::npos)
            << errors[0];
        EXPECT_TRUE(recorder.events.empty());
    }
}

// Compiling a formula costs thousands of times more per character than reading it, and more
// again for each compilation: the characters compiled are counted in the load budget, each
// compilation with a fixed cost on top, and a skin past the bound is refused before the next
// formula is compiled. Hundreds of formulas of the size skins use still compile.
TEST(SkinParser, FormulaCharactersCompiledAreBounded)
{
    // A sum of forty long literals of 0: as a repeat count it repeats nothing.
    std::string formula = "0." + std::string(1000, '0');
    while (formula.size() < 40 * 1024)
        formula += "+0." + std::string(1000, '0');
    CSkinFolder folder;
    struct Case
    {
        const char* name;
        std::string body;
        const char* text;
    };
    const Case cases[] = {
        {"a repeat of large formulas",
         "<REPEAT count=\"60\"><VARIABLE id=\"v\" formula=\"" + formula + "\"/><A/></REPEAT>",
         formula.c_str()},
        {"large formulas in integer attributes",
         "<REPEAT count=\"60\"><REPEAT count=\"" + formula + "\"/><A/></REPEAT>", formula.c_str()},
        {"many tiny formulas",
         "<REPEAT count=\"2000\"><VARIABLE id=\"v\" override=\"true\" formula=\"1\"/><A/>"
         "</REPEAT>",
         "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto out =
            ParseSkin(folder.Write("skin.xml", "<SKIN>" + c.body + "</SKIN>"), {"SKIN", "A"});
        EXPECT_FALSE(out.result);
        ASSERT_EQ(out.errors.size(), 1u) << ::testing::PrintToString(out.errors);
        EXPECT_NE(out.errors[0].find("formulas costing more than 131072 ("), std::string::npos)
            << out.errors[0];
        // The formulas that fit in the bound compile; the next is refused uncompiled.
        const long long fit =
            CSkinLoadBudget::MaxFormulaCharacters /
            (CSkinParser::FormulaCost(c.text) + CSkinLoadBudget::FormulaCompileCost);
        EXPECT_EQ(std::count(out.events.begin(), out.events.end(), "A"), fit);
    }
    const auto out = ParseSkin(
        folder.Write("fine.xml", "<SKIN><REPEAT count=\"300\"><VARIABLE id=\"v\" override=\"true\" "
                                 "formula=\"(1+2)*3-4/5+sin(0.5)\"/><A/>"
                                 "</REPEAT></SKIN>"),
        {"SKIN", "A"});
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.errors.empty());
}

// The budget is the parse's: the next parse of the same parser starts with all of it, and a skin
// within it loads.
TEST(SkinParser, EachParseHasABudgetOfItsOwn)
{
    CSkinFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A"});
    std::string deep;
    for (int i = 0; i < CSkinLoadBudget::MaxDepth; ++i)
        deep += "<A>";
    for (int i = 0; i < CSkinLoadBudget::MaxDepth; ++i)
        deep += "</A>";
    const std::string tooDeep = folder.Write("deep.xml", "<SKIN>" + deep + "</SKIN>");
    EXPECT_FALSE(parser.Parse(tooDeep.c_str())) << "SKIN makes one level more than the bound";
    const std::string fits =
        folder.Write("fits.xml", "<SKIN>" + deep.substr(3, deep.size() - 7) + "</SKIN>");
    recorder.events.clear();
    log.Clear();
    EXPECT_TRUE(parser.Parse(fits.c_str()));
    EXPECT_EQ(0, log.GetMessagesCountOfType(0));
    EXPECT_EQ(recorder.events.size(), 2u * CSkinLoadBudget::MaxDepth);
}

// The parses of one opening of a skin (its pre-parse, its parse, the skins fallen back to) spend
// what compiling their formulas costs from one budget, and a skin that failed in the opening is
// not parsed again, unless its file changed; the next opening starts afresh.
TEST(SkinParser, OneOpeningSpendsOneFormulaBudgetAndReadsAFailedSkinOnce)
{
    CSkinFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    recorder.Register(parser, {"SKIN", "A"});
    // Two long literals of 0: about 100,000 of the cost of one parse's 131,072.
    const std::string literal = "0." + std::string(50 * 1024, '0');
    const std::string formulas = "<VARIABLE id=\"a\" formula=\"" + literal +
                                 "\"/><VARIABLE id=\"b\" formula=\"" + literal + "\"/><A/>";
    const std::string failing =
        folder.Write("failing.xml", "<SKIN>" + formulas +
                                        "<VARIABLE id=\"c\" formula=\"1+\"/>"
                                        "</SKIN>");
    const std::string other = folder.Write("other.xml", "<SKIN>" + formulas + "</SKIN>");
    const std::string third = folder.Write("third.xml", "<SKIN>" + formulas + "</SKIN>");
    const std::string fourth = folder.Write("fourth.xml", "<SKIN>" + formulas + "</SKIN>");
    const auto parse = [&](const std::string& file)
    {
        recorder.events.clear();
        log.Clear();
        return parser.Parse(file.c_str());
    };

    parser.GetBudget().BeginOpening();
    EXPECT_FALSE(parse(failing));
    EXPECT_FALSE(parse(failing));
    EXPECT_TRUE(recorder.events.empty()) << "not read again";
    ASSERT_EQ(Messages(log, 0).size(), 1u);
    EXPECT_NE(Messages(log, 0)[0].find("not read again"), std::string::npos);
    EXPECT_TRUE(parse(other)) << ::testing::PrintToString(Messages(log, 0));
    EXPECT_FALSE(parse(third)) << "the opening's budget is spent";
    ASSERT_FALSE(Messages(log, 0).empty());
    EXPECT_NE(Messages(log, 0)[0].find("formulas costing more than 262144 (each formula 128, each "
                                       "character 1 and each token 3 more) in one opening"),
              std::string::npos)
        << Messages(log, 0)[0];
    // The factory skin, fallen back to last, is not refused for what the others spent.
    parser.GetBudget().BeginLastFallback();
    EXPECT_TRUE(parse(fourth)) << ::testing::PrintToString(Messages(log, 0));

    // A file changed since it failed is another skin.
    parser.GetBudget().BeginOpening();
    EXPECT_FALSE(parse(failing));
    folder.Write("failing.xml", "<SKIN><A/></SKIN>");
    EXPECT_TRUE(parse(failing));
    EXPECT_TRUE(parse(other));
    // The next opening has the whole budget again.
    parser.GetBudget().BeginOpening();
    EXPECT_TRUE(parse(third));
}

} // namespace Orvex::SkinEngine
