/*
 * Runs the same skin through separate parsers on two threads at once and checks that the numeric
 * locale holds throughout. The locale belongs to the whole process, so handlers sample it during
 * each parse and add to atomic counters shared by both threads. The totals are compared after both
 * threads have joined.
 */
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

// Counts the elements that arrive while the numeric locale is still the one the process set.
class CLocaleCheck : public Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
{
public:
    CLocaleCheck(const std::string& expected, std::atomic<int>* unchanged, std::atomic<int>* other)
        : expected(expected), unchanged(unchanged), other(other)
    {
    }
    bool Execute(const Containers::IConstNamedAttributes&) override
    {
        // A null second argument only queries the locale, so the check itself changes nothing.
        const char* locale = std::setlocale(LC_NUMERIC, nullptr);
        (locale != nullptr && std::string(locale) == expected ? *unchanged : *other) += 1;
        return true;
    }

private:
    std::string expected;
    std::atomic<int>* unchanged;
    std::atomic<int>* other;
};

TEST(SkinParserThreads, ParsersOnTwoThreadsShareTheLibraryAndLeaveTheLocaleAlone)
{
    Testing::CSkinFolder folder;
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><REPEAT count=\"20\"><A v=\"$index$\"/></REPEAT></SKIN>");
    // Copied into a string because a later setlocale call may overwrite the buffer it returns.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool switched = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    const std::string outside = std::setlocale(LC_ALL, nullptr);
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);

    std::atomic<int> unchanged{0}, other{0}, failures{0};
    auto run = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            // Log and parser are local to each round, so the threads share only the skin file, the
            // expected name and the counters.
            CoreUtilities::CMemMessageLog log;
            CSkinParser parser(&log);
            parser.AddElementStartHandler("A", new CLocaleCheck(numeric, &unchanged, &other));
            parser.AddElementStartHandler("SKIN", new CLocaleCheck(numeric, &unchanged, &other));
            if (!parser.Parse(skin.c_str()))
                ++failures;
        }
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    // Two threads times ten parses times 21 elements (one SKIN and twenty A from the repeat) gives
    // 420.
    EXPECT_EQ(unchanged.load(), 2 * 10 * 21);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), outside);
    if (switched)
        std::setlocale(LC_ALL, before.c_str());
}

} // namespace
} // namespace Orvex::SkinEngine
