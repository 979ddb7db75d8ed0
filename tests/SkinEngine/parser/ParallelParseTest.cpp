#include "SkinEngine/CSkinParser.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <string>
#include <thread>

namespace Orvex::SkinEngine
{
namespace
{

// Counts the elements that arrive while the numeric locale is the classic one.
class CLocaleCheck : public Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
{
public:
    CLocaleCheck(std::atomic<int>* classic, std::atomic<int>* other)
        : classic(classic), other(other)
    {
    }
    bool Execute(const Containers::IConstNamedAttributes&) override
    {
        const char* locale = std::setlocale(LC_NUMERIC, nullptr);
        (locale != nullptr && std::string(locale) == "C" ? *classic : *other) += 1;
        return true;
    }

private:
    std::atomic<int>* classic;
    std::atomic<int>* other;
};

TEST(SkinParserThreads, ParsersOnTwoThreadsShareTheLibraryAndTheLocaleSafely)
{
    Testing::CSkinFolder folder;
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><REPEAT count=\"20\"><A v=\"$index$\"/></REPEAT></SKIN>");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool switched = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    const std::string outside = std::setlocale(LC_ALL, nullptr);

    std::atomic<int> classic{0}, other{0}, failures{0};
    auto run = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            CoreUtilities::CMemMessageLog log;
            CSkinParser parser(&log);
            parser.AddElementStartHandler("A", new CLocaleCheck(&classic, &other));
            parser.AddElementStartHandler("SKIN", new CLocaleCheck(&classic, &other));
            if (!parser.Parse(skin.c_str()))
                ++failures;
        }
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(classic.load(), 2 * 10 * 21);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), outside);
    if (switched)
        std::setlocale(LC_ALL, before.c_str());
}

} // namespace
} // namespace Orvex::SkinEngine
