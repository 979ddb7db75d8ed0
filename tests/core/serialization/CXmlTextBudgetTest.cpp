#include "core/Serialization/CXmlTextBudget.h"

#include "core/Serialization/CXmlDataObject.h"
#include "tests/support/HostileXml.h"
#include "tests/support/TestFolder.h"
#include "tests/support/XmlTreeCounts.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cctype>
#include <fstream>
#include <pthread.h>
#include <random>
#include <string>
#include <vector>

using namespace Orvex::Serialization;

namespace
{

// The reader's document, also where it stopped at an error: what it had built stays linked.
OrvexTest::CXmlTreeCounts Parse(const std::string& text, bool legacy)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, legacy ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8);
    OrvexTest::CXmlTreeCounts built;
    OrvexTest::CountXmlTree(document, 0, built);
    return built;
}

// Where the budget and the reader could read a text differently: references through quotes
// and markup, comments, CDATA, declarations (anywhere, in any case, with quoted values holding
// markup and an encoding), byte-order marks, unknown markup, end tags with space.
const char* const kPieces[] = {"<a>",
                               "</a>",
                               "<b>",
                               "</b>",
                               "<a/>",
                               "<b x='1'>",
                               "<a y=\"2\" z='3'>",
                               " ",
                               "\n",
                               "\t",
                               "x",
                               "&#x",
                               "x41;",
                               "&#",
                               "65;",
                               ";",
                               "&#x4",
                               "1;",
                               "&#x0;",
                               "'",
                               "\"",
                               "<!--",
                               "-->",
                               "<![CDATA[",
                               "]]>",
                               "<?xml ",
                               "<?XML ",
                               "?>",
                               "version=",
                               "encoding=",
                               "standalone=",
                               "'latin1'",
                               "\"utf-8\"",
                               "<!DOCTYPE ",
                               ">",
                               "<",
                               "/",
                               "=",
                               "<c ",
                               "c=",
                               "d=",
                               "e ",
                               "&amp;",
                               "&lt;",
                               "\xEF\xBB\xBF",
                               "\xEF\xBF\xBE",
                               "\xC3\xA9",
                               "</a >",
                               "< a>",
                               "<_q>",
                               "</_q>",
                               "a=b",
                               "/>",
                               "<?pi ?>",
                               "</"};

std::string Pieces(std::mt19937& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += kPieces[random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
    return text;
}

// Mostly well-formed nesting with attribute values and texts made of pieces.
std::string Nested(std::mt19937& random, int depth)
{
    const std::string name = random() % 2 ? "a" : "b";
    std::string text = "<" + name;
    const int attributes = int(random() % 4);
    for (int i = 0; i < attributes; ++i)
    {
        const char quote = random() % 2 ? '\'' : '"';
        text += std::string(" ") + char('p' + i) + "=" + quote + Pieces(random, int(random() % 3)) +
                quote;
    }
    if (random() % 5 == 0 || depth > 6)
        return text + "/>" + Pieces(random, int(random() % 2));
    text += ">";
    const int children = int(random() % 4);
    for (int i = 0; i < children; ++i)
        text += random() % 2 ? Nested(random, depth + 1) : "t" + Pieces(random, int(random() % 3));
    return text + "</" + name + (random() % 4 == 0 ? " >" : ">");
}

} // namespace

// The budget counts what the reader builds, read the reader's way: the same nesting, elements
// and attributes for every text the budget accepts, hand-picked or made at random, whole or
// broken, in either encoding.
TEST(CXmlTextBudget, CountsWhatTheReaderBuildsReadingReferencesAndCommentsAsItDoes)
{
    std::vector<std::string> texts = {
        "<a v='&#x' w=\"x41;'><b><b><b>",
        "<a>&#x<!--x41;<b><b>--></a>",
        "<a>&#<!--#65;<b><b>--></a>",
        "<a>&#x41;<!--<b>--><b/></a>",
        "<a v='&#x' w=\"x4g;'><b>",
        "<?xml version=\"><!--\"?><b><b>--></b></b>",
        "<?XML encoding='&#x' x41;'?><a><b/></a>",
        "<a><?xml version=\"<b>\"?><c/></a>",
        "<!DOCTYPE a \">\" ><a/>",
        "<a><!x <b> ><c/></a>",
        "<a x='1'y='2' z=3/>",
        "<a x='1' x='2'><b/></a>",
        "<a><b></c><d/></a>",
        "<a/><b><c/></b>text<d/>",
        "\xEF\xBB\xBF<a \xEF\xBB\xBFx='1'>\xEF\xBF\xBE<b/></a>",
        "<?xml encoding='latin1'?><a x=\xEF\xBB\xBF'1'><b/></a>",
        "<a><![CDATA[<b><b>]]><c/></a>",
        "<a>&#x;&#;&amp;&bogus;<b/></a>",
    };
    std::mt19937 random(34);
    for (int i = 0; i < 3000; ++i)
        texts.push_back(Pieces(random, 1 + int(random() % 40)));
    for (int i = 0; i < 3000; ++i)
        texts.push_back(Pieces(random, int(random() % 3)) + Nested(random, 0) +
                        Pieces(random, int(random() % 3)));

    int compared = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        for (bool legacy : {false, true})
        {
            CXmlTextBudget budget;
            if (!budget.Check(texts[i].c_str(), texts[i].size(), legacy))
                continue; // a reference without its ';' close by: refused, not read
            ++compared;
            const OrvexTest::CXmlTreeCounts built = Parse(texts[i], legacy);
            const CXmlTextBudget::SCounts& counts = budget.GetCounts();
            ASSERT_EQ(built.nesting, counts.nesting) << i << ": " << texts[i];
            ASSERT_EQ(built.elements, counts.elements) << i << ": " << texts[i];
            ASSERT_EQ(built.attributes, counts.attributes) << i << ": " << texts[i];
            // Blank texts the reader makes and drops are counted too.
            ASSERT_LE(built.nodes, counts.nodes) << i << ": " << texts[i];
        }
    }
    EXPECT_GT(compared, 10000);
}

// Each hostile document is refused before it is parsed, by string and by file, with its bound
// named; a document at each bound still loads, and one step past it does not.
TEST(CXmlTextBudget, HostileDocumentsAreRefusedNamingTheirBound)
{
    const std::string path = OrvexTest::TestFolder() + "/hostile.xml";
    for (const OrvexTest::CHostileXml& hostile : OrvexTest::HostileXmlDocuments())
    {
        CXmlDataObject document("Preset", 0);
        EXPECT_FALSE(document.LoadFromString(hostile.text.data(), int(hostile.text.size())))
            << hostile.name;
        EXPECT_NE(std::string::npos, std::string(document.GetRefusal()).find(hostile.bound))
            << hostile.name << ": " << document.GetRefusal();
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << hostile.text;
        }
        EXPECT_FALSE(document.LoadFile(path.c_str())) << hostile.name;
        EXPECT_NE(std::string::npos, std::string(document.GetRefusal()).find(hostile.bound))
            << hostile.name << ": " << document.GetRefusal();
        EXPECT_FALSE(document.HasItem("a")) << hostile.name;
    }

    using OrvexTest::Repeat;
    const int deep = CXmlTextBudget::MaxNesting;
    const long many = CXmlTextBudget::MaxNodes;
    const struct
    {
        const char* name;
        std::string within;
        std::string over;
        const char* bound;
    } limits[] = {
        {"nesting", Repeat("<a>", deep) + Repeat("</a>", deep),
         Repeat("<a>", deep) + "<a/>" + Repeat("</a>", deep), "256 nested elements"},
        {"attributes", "<a>" + OrvexTest::ManyAttributes(CXmlTextBudget::MaxAttributes) + "</a>",
         "<a>" + OrvexTest::ManyAttributes(CXmlTextBudget::MaxAttributes + 1) + "</a>",
         "256 attributes on one element"},
        // The root, then elements, a text and a comment: every node counts.
        {"nodes", "<a>" + Repeat("<b/>", many - 3) + "t<!---->" + "</a>",
         "<a>" + Repeat("<b/>", many - 3) + "t<!----><b/></a>",
         "250000 elements, attributes, texts and comments"},
        {"reference", "<a>&#x" + std::string(58, '0') + "41;</a>",
         "<a>&#x" + std::string(59, '0') + "41;</a>", "64 characters in a character reference"},
    };
    for (const auto& limit : limits)
    {
        CXmlDataObject document("Preset", 0);
        EXPECT_TRUE(document.LoadFromString(limit.within.data(), int(limit.within.size())))
            << limit.name << ": " << document.GetRefusal();
        EXPECT_FALSE(document.LoadFromString(limit.over.data(), int(limit.over.size())))
            << limit.name;
        EXPECT_EQ("it has more than " + std::string(limit.bound), document.GetRefusal())
            << limit.name;
    }

    // A text longer than any file the reader takes is refused as one.
    CXmlDataObject document("Preset", 0);
    const std::string huge(CXmlDataObject::MaxFileSize + 1, ' ');
    EXPECT_FALSE(document.LoadFromString(huge.data(), int(huge.size())));
    EXPECT_EQ("it has more than " + std::to_string(CXmlDataObject::MaxFileSize) + " bytes",
              std::string(document.GetRefusal()));
    EXPECT_TRUE(document.LoadFromString("<a/>", 4));
    EXPECT_STREQ("", document.GetRefusal());
}

// The deepest document within the budget loads (and goes) on a thread with a stack of 256 KB, a
// small part of what threads get (8 MB on Linux, 512 KB for secondary threads elsewhere): the
// reader's recursion stays well inside any stack, in every build.
TEST(CXmlTextBudget, TheDeepestDocumentWithinTheBudgetLoadsOnASmallStack)
{
    struct CLoad
    {
        std::string text;
        bool loaded = false;
        static void* Run(void* self)
        {
            CLoad& load = *static_cast<CLoad*>(self);
            CXmlDataObject document("Preset", 0);
            load.loaded = document.LoadFromString(load.text.data(), int(load.text.size()));
            return nullptr;
        }
    } load;
    const int deep = CXmlTextBudget::MaxNesting;
    load.text =
        OrvexTest::Repeat("<a x='1'>t", deep - 1) + "<b/>" + OrvexTest::Repeat("</a>", deep - 1);
    pthread_attr_t attributes;
    ASSERT_EQ(0, pthread_attr_init(&attributes));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, 256 * 1024));
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, &CLoad::Run, &load));
    ASSERT_EQ(0, pthread_join(thread, nullptr));
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(load.loaded);
}

// The encoding is decided once, from a byte-order mark or from the first declaration before the
// root element wherever it stands, decoded as the reader decodes it; the reader and the budget
// are then both given that decision.
TEST(CXmlTextBudget, TheEncodingIsDecidedOnceFromTheMarkOrTheFirstDeclaration)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string latin = "<r>caf\xE9</r>";
    enum EWant
    {
        eUtf8,
        eLegacy,
        eRefused
    };
    const struct
    {
        std::string text;
        EWant want;
    } cases[] = {
        {"<r/>", eUtf8},
        {"<?xml version='1.0' encoding='utf-8'?><r/>", eUtf8},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><r/>", eLegacy},
        {"<!--c--><?xml version='1.0' encoding='latin1'?><r/>", eLegacy},
        {" \n\t<?xml version='1.0' encoding='latin1'?><r/>", eLegacy},
        {"<?pi x?><?xml version='1.0' encoding='latin1'?><r/>", eLegacy},
        {"<!DOCTYPE r><?xml version='1.0' encoding='latin1'?><r/>", eLegacy},
        // '&' that starts no reference is dropped; references are decoded.
        {"<!--c--><?xml encoding='&UTF-8'?>" + latin, eRefused},
        {"<?xml encoding='&#x55;TF-8'?>" + latin, eRefused},
        {"<?xml encoding='&#85;TF&#x2D;8'?><r/>", eUtf8},
        {"<?xml encoding='&amp;UTF-8'?><r/>", eLegacy},
        {"<?xml encoding='utf&8'?><r/>", eUtf8},
        {"<?xml encoding='UTF8'?><r/>", eUtf8},
        {"<?XML ENCODING='latin1'?><r/>", eLegacy},
        // Only the first declaration, and only before the root element.
        {"<?xml encoding='utf-8'?><?xml encoding='latin1'?><r/>", eUtf8},
        {"<r/><?xml encoding='latin1'?>", eUtf8},
        {"<?xml encoding='latin1'?>" + latin, eLegacy},
        // A mark decides before any declaration.
        {mark + "<!--c--><?xml encoding='latin1'?><r/>", eUtf8},
        {mark + latin, eRefused},
        // Not UTF-8 and naming no encoding: read byte by byte, as it always was.
        {latin, eLegacy},
        {"<?xml version='1.0'?>" + latin, eLegacy},
        {"<?xml encoding=''?>" + latin, eLegacy},
    };
    for (const auto& c : cases)
    {
        bool legacy = false;
        const bool chosen = CXmlTextBudget::ChooseEncoding(c.text.c_str(), c.text.size(), legacy);
        EXPECT_EQ(c.want != eRefused, chosen) << c.text;
        if (chosen)
        {
            EXPECT_EQ(c.want == eLegacy, legacy) << c.text;
        }
        CXmlDataObject document("Preset", 0);
        EXPECT_EQ(c.want != eRefused, document.LoadFromString(c.text.data(), int(c.text.size())))
            << c.text;
    }
}

// Texts the reader reads in the decided encoding, so the budget must too: the root closes only
// where marks are skipped (UTF-8), and what follows is either read whole or not at all.
TEST(CXmlTextBudget, TheBudgetReadsWithTheDecidedEncoding)
{
    for (const OrvexTest::CHostileXml& hostile : OrvexTest::EncodingHostileXmlDocuments("r"))
    {
        bool legacy = true;
        ASSERT_TRUE(
            CXmlTextBudget::ChooseEncoding(hostile.text.c_str(), hostile.text.size(), legacy))
            << hostile.name;
        EXPECT_FALSE(legacy) << hostile.name;
        CXmlTextBudget budget;
        EXPECT_FALSE(budget.Check(hostile.text.c_str(), hostile.text.size(), legacy))
            << hostile.name;
        EXPECT_STREQ("nested elements", budget.GetExceeded()) << hostile.name;
    }
    // Within the bound, the same prologs load, and the reader built what the budget counted.
    const std::string text = "<!--c--><?xml encoding=\"&UTF-8\"?><r></r\xEF\xBB\xBF>" +
                             OrvexTest::Repeat("<a>", 3) + OrvexTest::Repeat("</a>", 3);
    CXmlTextBudget budget;
    ASSERT_TRUE(budget.Check(text.c_str(), text.size(), false));
    const OrvexTest::CXmlTreeCounts built = Parse(text, false);
    EXPECT_EQ(3, budget.GetCounts().nesting);
    EXPECT_EQ(built.nesting, budget.GetCounts().nesting);
    EXPECT_EQ(built.elements, budget.GetCounts().elements);
}

namespace
{

// Runs body on a thread with the given stack.
template <typename TBody> void OnStack(std::size_t size, TBody body)
{
    struct CRun
    {
        TBody* body;
        static void* Run(void* self)
        {
            (*static_cast<CRun*>(self)->body)();
            return nullptr;
        }
    } run{&body};
    pthread_attr_t attributes;
    ASSERT_EQ(0, pthread_attr_init(&attributes));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, size));
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, &CRun::Run, &run));
    ASSERT_EQ(0, pthread_join(thread, nullptr));
    pthread_attr_destroy(&attributes);
}

} // namespace

// The backstop's measure: the reader parses and destroys a tree as deep as a text has '<' within
// the stack allowed for that many levels (the reader itself, not the budget, on the system's
// library: a changed library that needs more fails here, not in a host). Not deeper: the
// reader's time grows with the square of the depth.
TEST(CXmlTextBudget, TheReaderRecursesWithinTheStackAllowedPerLevel)
{
    const std::size_t levels = 10000;
    const std::string text =
        OrvexTest::Repeat("<a x='1'>t", levels) + OrvexTest::Repeat("</a>", levels);
    std::size_t depth = 0;
    OnStack(levels * CXmlDataObject::ReaderStackPerLevel + 64 * 1024,
            [&]
            {
                TiXmlDocument document;
                document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
                for (const TiXmlElement* element = document.FirstChildElement(); element != nullptr;
                     element = element->FirstChildElement())
                    ++depth;
            });
    EXPECT_EQ(levels, depth);
}

// A text with more '<' than the calling thread's stack holds levels is parsed on a thread of its
// own: a flat bank-sized document loads from a thread with a small stack, and from the main one.
TEST(CXmlTextBudget, ATextWithMoreLevelsThanTheStackHoldsLoadsOnAThreadOfItsOwn)
{
    const std::string text = "<Preset>" + OrvexTest::Repeat("<a>1</a>", 100000) + "</Preset>";
    bool loaded = false;
    OnStack(256 * 1024,
            [&]
            {
                CXmlDataObject document("Preset", 0);
                loaded = document.LoadFromString(text.data(), int(text.size()));
            });
    EXPECT_TRUE(loaded);
    CXmlDataObject document("Preset", 0);
    EXPECT_TRUE(document.LoadFromString(text.data(), int(text.size())));
    EXPECT_TRUE(document.HasItem("a"));
}

// The backstop holds without a model of the reader: a tree deeper than its bound, whatever the
// budget made of the text, is destroyed where it was parsed and refused, on the calling thread
// and on a thread of its own alike, and the object is left as after any failed load. No text is
// known that the budget misreads, so the backstop's bound is set below the budget's here.
TEST(CXmlTextBudget, ATreeDeeperThanTheBackstopAllowsIsDestroyedAndRefused)
{
    struct CShallowDocument : CXmlDataObject
    {
        CShallowDocument() : CXmlDataObject("Preset", 0) { SetNestingBackstop(16); }
    };
    const auto nested = [](std::size_t depth, std::size_t siblings)
    {
        return "<Preset>" + OrvexTest::Repeat("<b>1</b>", siblings) +
               OrvexTest::Repeat("<a>", depth - 1) + OrvexTest::Repeat("</a>", depth - 1) +
               "</Preset>";
    };
    // Past 20,000 element starts a stack of 256 KB, or the main thread's, does not hold a level
    // for each.
    const struct
    {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"17 levels, parsed in place", nested(17, 0), false},
        {"16 levels, parsed in place", nested(16, 0), true},
        {"17 levels, parsed on a thread of its own", nested(17, 20000), false},
        {"16 levels, parsed on a thread of its own", nested(16, 20000), true},
    };
    for (const auto& c : cases)
    {
        for (const std::size_t stack : {std::size_t(0), std::size_t(256 * 1024)})
        {
            SCOPED_TRACE(std::string(c.name) + (stack > 0 ? ", from a small stack" : ""));
            const auto load = [&]
            {
                CShallowDocument document;
                document.WriteInt("before", 1);
                const bool loaded = document.LoadFromString(c.text.data(), int(c.text.size()));
                EXPECT_EQ(c.loads, loaded);
                int value = 0;
                if (c.loads)
                {
                    EXPECT_TRUE(document.HasItem("a"));
                    return;
                }
                EXPECT_STREQ("it has more than 16 nested elements", document.GetRefusal());
                EXPECT_FALSE(document.HasItem("before"));
                EXPECT_FALSE(document.ReadInt("before", value));
                EXPECT_FALSE(document.WriteInt("after", 1));
                const std::string next = "<Preset><x>2</x></Preset>";
                EXPECT_TRUE(document.LoadFromString(next.data(), int(next.size())));
                EXPECT_TRUE(document.ReadInt("x", value));
                EXPECT_EQ(2, value);
            };
            if (stack > 0)
                OnStack(stack, load);
            else
                load();
        }
    }
}

// The backstop's stack is counted by the places where the reader may start an element, not by
// every '<': a text of nothing but '<' (4 MB of them once reserved a stack of 2 GB) needs no
// levels. Each text's tree has no more elements than the count, and a text with more starts than
// any document the system writes is refused before it is parsed, however the rest reads.
TEST(CXmlTextBudget, TheBackstopCountsOnlyWhereAnElementMayStart)
{
    const std::size_t most = CXmlDataObject::MaxElementStarts;
    const struct
    {
        const char* name;
        std::string text;
        std::size_t starts;
    } cases[] = {
        {"only '<'", std::string(CXmlDataObject::MaxFileSize - 1, '<'), 0},
        {"markup without children", "<?xml version='1.0'?><!--<<--><!DOCTYPE r><?pi?>", 0},
        {"end tags and '<' before no name", "</a></b>< a<1<-<=<", 0},
        {"letters and '_'", "<a/><Z><_x>", 3},
        {"bytes from 127 up", "<\x7F/><\xC3\xA9/><\xEF\xBB\xBF/>", 3},
        {"a '<' at the very end", "<a/><", 1},
        {"as many starts as may be, in a comment",
         "<r><!--" + OrvexTest::Repeat("<a", most - 1) + "--></r>", most},
        {"one start more", "<r><!--" + OrvexTest::Repeat("<a", most) + "--></r>", most + 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.starts, CXmlDataObject::CountElementStarts(c.text.data(), c.text.size()));
        CXmlDataObject document("Preset", 0);
        const bool loaded = document.LoadFromString(c.text.data(), int(c.text.size()));
        if (c.starts > most)
        {
            EXPECT_FALSE(loaded);
            EXPECT_EQ("it has more than " + std::to_string(most) + " '<' that may start an element",
                      std::string(document.GetRefusal()));
            continue;
        }
        EXPECT_STREQ("", document.GetRefusal());
        TiXmlDocument tree;
        tree.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        OrvexTest::CXmlTreeCounts built;
        OrvexTest::CountXmlTree(tree, 0, built);
        EXPECT_LE(std::size_t(built.elements), c.starts);
    }
}

// The declaration the decision finds and the encoding it reads there are the reader's own: for
// prologs made at random (comments, processing instructions, white space, declarations whose
// values hold references and bare '&'), the reader, left to decide, takes the same encoding from
// its first declaration before the root.
TEST(CXmlTextBudget, TheDecisionReadsTheDeclarationAsTheReaderDoes)
{
    const char* const prolog[] = {
        "<!--c-->", "<!-- <?xml encoding='latin1'?> -->", " ",           "\n",
        "<?pi x?>", "<?pi encoding='latin1'?>",           "<!DOCTYPE r>"};
    const char* const value[] = {"UTF-8", "utf8",   "latin1", "&", "&amp;", "&#x55;",
                                 "&#85;", "&#x2D;", "-",      "8", "TF",    "&#0;",
                                 "&#x;",  "U",      "&lt;",   "'"};
    std::mt19937 random(43);
    int legacyCount = 0;
    for (int i = 0; i < 4000; ++i)
    {
        std::string text;
        for (int k = int(random() % 3); k > 0; --k)
            text += prolog[random() % (sizeof(prolog) / sizeof(prolog[0]))];
        std::string encoding;
        for (int k = 1 + int(random() % 4); k > 0; --k)
            encoding += value[random() % (sizeof(value) / sizeof(value[0]))];
        const char quote = encoding.find('\'') == std::string::npos ? '\'' : '"';
        text += std::string("<?xml version='1.0' encoding=") + quote + encoding + quote + "?>";
        if (random() % 4 == 0)
            text += "<?xml encoding='latin1'?>";
        text += "<r/>";

        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        bool readerLegacy = false;
        for (const TiXmlNode* node = document.FirstChild(); node != nullptr;
             node = node->NextSibling())
        {
            if (node->ToElement() != nullptr)
                break;
            if (const TiXmlDeclaration* declaration = node->ToDeclaration())
            {
                std::string named = declaration->Encoding();
                for (char& c : named)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                readerLegacy =
                    !named.empty() && named.rfind("utf-8", 0) != 0 && named.rfind("utf8", 0) != 0;
                break;
            }
        }
        bool legacy = false;
        ASSERT_TRUE(CXmlTextBudget::ChooseEncoding(text.c_str(), text.size(), legacy)) << text;
        EXPECT_EQ(readerLegacy, legacy) << text;
        legacyCount += legacy;
    }
    EXPECT_GT(legacyCount, 500);
    EXPECT_LT(legacyCount, 3500);
}
