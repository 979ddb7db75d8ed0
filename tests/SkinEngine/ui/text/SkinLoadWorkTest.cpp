// How the work of opening and closing a skin grows with its elements, counted rather than timed:
// the executable replaces operator new with a counting one (ReplacedAllocation.h), armed only
// while the skin opens and closes. A step that copies or rebuilds a list for every element added or
// removed (observers, children, layout items) shows as allocated bytes growing with the square of
// the elements.

#include "SkinEngine/CGUISkinWindow.h"
#include "SkinEngine/ui/CSkinUIBuilder.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIGridElements.h"
#include "SkinEngine/ui/SkinUITextElements.h"
#include "gui/CWidgetAdapter.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/gui/native/CocoaTestSupport.h"
#include "tests/support/ReplacedAllocation.h"

#include <CoreFoundation/CFRunLoop.h>

#include <atomic>
#include <string>

namespace
{

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long long> bytes{0};

} // namespace

void OrvexTestCountAllocation(size_t size, const void*)
{
    if (counting.load(std::memory_order_relaxed))
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    }
}

namespace Orvex::SkinEngine::Testing
{
namespace
{

class SkinLoadWork : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        GUITest::CocoaTest::SetUp();
        RegisterSkinUIBuilder();
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterGridElementHandlers);
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterTextElementHandlers);
        parent = GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
    }
    void TearDown() override
    {
        while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
        {
        }
        GUITest::CocoaTest::TearDown();
    }

    struct CWork
    {
        long allocations;
        long long bytes;
    };

    // What a skin of `texts` TEXT elements, in rows of 99, allocates to open and close.
    CWork WorkToOpenAndClose(int texts)
    {
        std::string skin = "<SKIN light_mode='false'><COLUMN>";
        for (int i = 0; i < texts; i += 99)
        {
            skin += "<ROW>";
            for (int j = i; j < texts && j < i + 99; ++j)
            {
                skin += "<TEXT value='t" + std::to_string(j) + "'/>";
            }
            skin += "</ROW>";
        }
        skin += "</COLUMN></SKIN>";
        const std::string file = folder.Write("skin" + std::to_string(texts) + ".xml", skin);
        allocations = 0;
        bytes = 0;
        counting = true;
        auto* skinWindow = new CGUISkinWindow();
        const bool opened = skinWindow->OpenSkin(parent, file.c_str(), true);
        EXPECT_TRUE(opened && skinWindow->IsSkinLoaded()) << texts << " elements";
        delete skinWindow;
        counting = false;
        return CWork{allocations, bytes};
    }

    CSkinFolder folder;
    GUI::IWidget* parent = nullptr;
};

// Eight times the elements take about eight times the work (7.7 times measured); the square
// would take 64 times. The sizes keep the test short on a loaded machine (each element costs
// about 2 ms under the sanitizers) and still show a small such fault: a copy of the list of
// views made for every view added (8 bytes a view beside about 23 KB an element) makes the
// bytes grow 22 times.
TEST_F(SkinLoadWork, GrowsInProportionToTheElements)
{
    const CWork small = WorkToOpenAndClose(1000);
    const CWork large = WorkToOpenAndClose(8000);
    ASSERT_GT(small.allocations, 1000) << "the counting operator new is not in use";
    EXPECT_LE(large.allocations, 10 * small.allocations)
        << small.allocations << " allocations for 1,000 elements, " << large.allocations
        << " for 8,000";
    EXPECT_LE(large.bytes, 10 * small.bytes)
        << small.bytes << " bytes for 1,000 elements, " << large.bytes << " for 8,000";
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
