// One opening of a skin (its pre-parse and parse, the skins fallen back to) spends from one
// budget: failing skins cost no more than that in all, however many follow one another.

#include "SkinEngine/CSkinParser.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine
{
namespace
{

using Testing::CSkinFolder;
using Testing::Messages;

class CCall : public Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
{
public:
    explicit CCall(std::function<bool(const Containers::IConstNamedAttributes&)> call)
        : call(std::move(call))
    {
    }
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        return call(attributes);
    }

private:
    std::function<bool(const Containers::IConstNamedAttributes&)> call;
};

long long Number(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetAttribute(name);
    return text != nullptr ? std::atoll(text) : 0;
}

// A skin window's parser, loading skins as the editor does: each load is a pre-parse, in which
// only the model's handlers run, then the parse, in which the user interface's run too. What
// the handlers received is counted: elements and their attribute text, parts of included files,
// and the pictures and 3D views the parse was let make.
struct COpeningRun
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    bool inParse = false;
    long long elements = 0;
    long long textBytes = 0;
    long long includedParts = 0;
    long long picturePixels = 0;
    long long surfaces = 0;

    COpeningRun()
    {
        parser.AddElementStartHandler("SKIN", new CCall([](const auto&) { return true; }));
        parser.AddElementStartHandler("A", new CCall(
                                               [this](const auto& attributes)
                                               {
                                                   ++elements;
                                                   const char* v = attributes.GetAttribute("v");
                                                   textBytes += v != nullptr ? std::strlen(v) : 0;
                                                   includedParts += Number(attributes, "part");
                                                   return true;
                                               }));
        // The user interface's elements: a picture, a 3D view and one that fails (a font that
        // does not load, say), in the parse only.
        parser.AddElementStartHandler(
            "P", new CCall(
                     [this](const auto& attributes)
                     {
                         const long long pixels = Number(attributes, "pixels");
                         if (!inParse)
                             return true;
                         bool readable = false;
                         const bool spent = parser.GetBudget().SpendPictureFile(
                             attributes.GetAttribute("file"), readable);
                         picturePixels += spent && readable ? pixels : 0;
                         return spent;
                     }));
        parser.AddElementStartHandler("S", new CCall(
                                               [this](const auto&)
                                               {
                                                   if (!inParse)
                                                       return true;
                                                   const bool spent =
                                                       parser.GetBudget().SpendSurface();
                                                   surfaces += spent ? 1 : 0;
                                                   return spent;
                                               }));
        parser.AddElementStartHandler("F", new CCall([this](const auto&) { return !inParse; }));
    }

    void ClearCounts() { elements = textBytes = includedParts = picturePixels = surfaces = 0; }

    bool LoadSkin(const std::string& file)
    {
        inParse = false;
        if (!parser.Parse(file.c_str()))
            return false;
        inParse = true;
        return parser.Parse(file.c_str());
    }
};

std::string Repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Every kind of what a parse spends, in a table: a skin of that kind within one parse's bounds
// loads (read twice in its opening); skins that each spend a good part of the opening's budget
// and then fail in their parse are loaded one after another in one opening until one is
// refused by the opening's bound, and what all of them spent, as the handlers received it, is
// within that bound; then the factory skin, last, loads with an opening budget of its own.
TEST(SkinOpeningBudget, FailingSkinsOfOneOpeningSpendOneBudgetOfEveryKind)
{
    CSkinFolder folder;
    // 3 MB, mostly a comment.
    folder.Write("part.xml", "<A part=\"1\"/><!--" + std::string(3 << 20, 'z') + "-->");
    // Each reserves about 1 MB of entity text (17 expansions of its 61 KB subset).
    folder.Write("entities.xml", "<!DOCTYPE A [<!ENTITY e \"" + std::string(60 * 1024, 'e') +
                                     "\">]><A part=\"1\" v=\"&e;\"/>");
    const std::string big = "<VARIABLE id=\"big\" value=\"" + std::string(60000, 'x') + "\"/>";
    // Pictures of 1 Mi pixels, counted by their headers (all a picture's file need hold here).
    const std::string header("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x04\0\0\0\x04\0", 24);
    const auto pictures = [&](const std::string& prefix, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<P file=\"" + folder.Write(prefix + std::to_string(i) + ".png", header) +
                    "\" pixels=\"1048576\"/>";
        return text;
    };
    struct Case
    {
        const char* kind;
        // The body of a skin that loads, and of one that spends and fails (n: which one).
        std::function<std::string()> loads;
        std::function<std::string(int)> fails;
        const char* bound;
        // What the failing skins spent as the handlers received it, and how much they may.
        std::function<long long(const COpeningRun&)> spent;
        long long mayHaveSpent;
    };
    const Case cases[] = {
        {"elements", [] { return Repeated("<A/>", 19000); },
         [](int) { return Repeated("<A/>", 9000); }, "more than 40000 elements in one opening",
         [](const COpeningRun& run) { return run.elements; }, CSkinOpeningBudget::MaxElements},
        {"attribute text", [&] { return big + Repeated("<A v=\"$big$\"/>", 64); },
         [&](int) { return big + Repeated("<A v=\"$big$\"/>", 30); },
         "more than 8388608 bytes of attribute text in one opening",
         [](const COpeningRun& run) { return run.textBytes; }, CSkinOpeningBudget::MaxTextBytes},
        {"skin files", [] { return Repeated("<INCLUDE file=\"part.xml\"/>", 5); },
         [](int) { return Repeated("<INCLUDE file=\"part.xml\"/>", 2); },
         "more than 33554432 bytes of skin files in one opening",
         [](const COpeningRun& run) { return run.includedParts * (3 << 20); },
         CSkinOpeningBudget::MaxIncludedBytes},
        {"entity text", [] { return Repeated("<INCLUDE file=\"entities.xml\"/>", 7); },
         [](int) { return Repeated("<INCLUDE file=\"entities.xml\"/>", 2); },
         "more than 16777216 characters of entity text in one opening", nullptr, 0},
        {"pictures", [&] { return pictures("loads", 47); },
         [&](int n) { return pictures("fails" + std::to_string(n) + "-", 20); },
         "more than 50331648 pixels of pictures in one opening",
         [](const COpeningRun& run) { return run.picturePixels; },
         CSkinOpeningBudget::MaxPicturePixels},
        {"3D views", [] { return Repeated("<S/>", 4); }, [](int) { return Repeated("<S/>", 2); },
         "more than 4 3D views in one opening", [](const COpeningRun& run) { return run.surfaces; },
         CSkinOpeningBudget::MaxSurfaces},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        COpeningRun run;
        const std::string loads = folder.Write("loads.xml", "<SKIN>" + c.loads() + "</SKIN>");
        run.parser.GetBudget().BeginOpening();
        EXPECT_TRUE(run.LoadSkin(loads)) << ::testing::PrintToString(Messages(run.log, 0));

        run.parser.GetBudget().BeginOpening();
        run.ClearCounts();
        int failed = 0;
        std::string refusal;
        while (refusal.empty() && failed < 10)
        {
            run.log.Clear();
            const std::string fails = folder.Write("fails" + std::to_string(failed) + ".xml",
                                                   "<SKIN>" + c.fails(failed) + "<F/></SKIN>");
            EXPECT_FALSE(run.LoadSkin(fails));
            ++failed;
            for (const std::string& error : Messages(run.log, 0))
                if (error.find("in one opening") != std::string::npos)
                    refusal = error;
        }
        EXPECT_GE(failed, 3) << "two skins failed in their parse before one was refused";
        EXPECT_NE(refusal.find(c.bound), std::string::npos) << refusal;
        if (c.spent)
        {
            EXPECT_LE(c.spent(run), c.mayHaveSpent);
        }

        run.log.Clear();
        run.parser.GetBudget().BeginLastFallback();
        EXPECT_TRUE(run.LoadSkin(loads)) << ::testing::PrintToString(Messages(run.log, 0));
    }
}

} // namespace
} // namespace Orvex::SkinEngine

namespace Orvex::SkinEngine
{
namespace
{

// Where the engine decodes pictures, the memory the process grew by since the opening began
// is checked too: past the opening's bound the next picture refuses the skin, naming it, however
// little the pictures' headers declared.
TEST(SkinOpeningBudget, PicturesStopOnceTheOpeningHasGrownPastItsMemory)
{
    CSkinFolder folder;
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><GROW/><P file=\"none.png\"/><P file=\"none.png\"/></SKIN>");
    for (long long bound : {16LL * 1024 * 1024, CSkinOpeningBudget::MaxMemoryGrowth})
    {
        SCOPED_TRACE(bound);
        COpeningRun run;
        std::vector<char> held;
        run.parser.AddElementStartHandler("GROW", new CCall(
                                                      [&held](const auto&)
                                                      {
                                                          // Touched, so that it is resident.
                                                          held.assign(64 * 1024 * 1024, 1);
                                                          return true;
                                                      }));
        run.parser.GetBudget().BeginOpening(CSkinOpeningBudget::MaxProcessorSeconds, bound);
        run.inParse = true;
        const bool parsed = run.parser.Parse(skin.c_str());
        const std::vector<std::string> errors = Messages(run.log, 0);
        if (bound == CSkinOpeningBudget::MaxMemoryGrowth)
        {
            EXPECT_TRUE(parsed);
            EXPECT_TRUE(errors.empty()) << errors[0];
            continue;
        }
        EXPECT_FALSE(parsed);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("(more than 16 MB of memory in one opening) (skin.xml)"),
                  std::string::npos)
            << errors[0];
    }
}

} // namespace
} // namespace Orvex::SkinEngine
